// The geometry cache decoder on arbitrary files: a record that passes the check converts and
// classifies without reading past any array; anything else is refused.
#include "coloring/cache/SvgConvertUtil.h"
#include "coloring/parse/SvgParser.h"
#include "tests/fuzz/FuzzSupport.h"

#include <google/protobuf/stubs/logging.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::Quiet();
    // The decoder logs every key that is not UTF-8; refusing it is all that matters here.
    static const bool silenced = [] {
        google::protobuf::SetLogHandler(nullptr);
        return true;
    }();
    (void)silenced;
    SvgConvert::SvgConvert record;
    if (!record.ParseFromArray(data, static_cast<int>(size))) return 0;
    if (!SvgConvert::SvgConvertUtil::Check(record)) return 0;
    auto parser = std::make_shared<Vantrel::Data::ExtendSvgParser>();
    (void)parser->ParseGeoms(record.data());
    for (const auto& block : parser->_blockGeoms)
        for (std::uint16_t index : block.geomery.indices)
            if (index >= block.geomery.vertices.size()) __builtin_trap();
    return 0;
}
