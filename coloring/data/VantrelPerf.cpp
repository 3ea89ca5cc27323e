/*
 * Reads, extends and writes the saved fill record of one picture at a time, held in the single
 * VantrelPerf instance. getFilledIds decodes the stored text into _filledInfo, and saveFilled adds
 * to it and stores the whole record again. m_entriesText mirrors the fill list as text, so
 * whatever changes one must change the other; getFilledIds and KeepFills do so through ResetText.
 * saveFilled writes under the key it is given without comparing it with the record, so it must
 * name the picture last read.
 */
#include "coloring/data/VantrelPerf.h"

#include "core/PlayerPrefHelper.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <limits>

namespace Vantrel::Data::Perf {

namespace {

void AppendEntry(std::string& text, const VantrelPerf::FillBlock& fill) {
    // An int needs at most 11 characters, as in -2147483648. to_chars adds no terminator, hence
    // the append up to the returned pointer.
    char digits[16];
    if (!text.empty()) text += ',';
    text += R"({"_groupID":)";
    text.append(digits, std::to_chars(digits, digits + sizeof digits, fill._groupID).ptr);
    text += R"(,"_blockID":)";
    text.append(digits, std::to_chars(digits, digits + sizeof digits, fill._blockID).ptr);
    text += '}';
}

std::string Whole(bool complete, const std::string& entries) {
    std::string text;
    // The fixed text is 38 characters with false and 37 with true, so 40 leaves room for it around
    // the entries.
    text.reserve(entries.size() + 40);
    text += complete ? R"({"_complete":true,"_fillBlockIds":[)" : R"({"_complete":false,"_fillBlockIds":[)";
    text += entries;
    text += "]}";
    return text;
}

std::optional<int> IntegerOf(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        // Checked before narrowing: 4294967296 would otherwise turn into 0 and could name a real
        // block. A value such as 2.0 does not count as an integer here.
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return static_cast<int>(number);
    }
    return std::nullopt;
}

}  // namespace

VantrelPerf& VantrelPerf::Instance() {
    static VantrelPerf instance;
    return instance;
}

[[maybe_unused]] const bool kResetRegistered = engine::RegisterProcessReset(engine::ResetStage::Values, [] {
    VantrelPerf::Instance().KeepFills({});
    // KeepFills leaves the flag alone, so it is cleared separately.
    VantrelPerf::Instance()._filledInfo._complete = false;
});

std::string VantrelPerf::Encode(const FilledInfo& info) {
    std::string entries;
    for (const FillBlock& fill : info._fillBlockIds) AppendEntry(entries, fill);
    return Whole(info._complete, entries);
}

std::optional<VantrelPerf::FilledInfo> VantrelPerf::Decode(std::string_view text) {
    // With exceptions turned off, broken text gives a discarded value, which is not an object.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    FilledInfo info;
    if (const auto complete = json.find("_complete"); complete != json.end()) {
        if (!complete->is_boolean()) return std::nullopt;
        info._complete = complete->get<bool>();
    }
    const auto fills = json.find("_fillBlockIds");
    if (fills == json.end()) return info;
    if (!fills->is_array()) return std::nullopt;
    info._fillBlockIds.reserve(fills->size());
    for (const nlohmann::json& entry : *fills) {
        // One bad entry costs only itself, whereas a wrong type for a whole field rejects the
        // record.
        if (!entry.is_object()) continue;
        const auto group = entry.find("_groupID"), block = entry.find("_blockID");
        if (group == entry.end() || block == entry.end()) continue;
        const std::optional<int> groupID = IntegerOf(*group), blockID = IntegerOf(*block);
        if (groupID && blockID) info._fillBlockIds.push_back({*groupID, *blockID});
    }
    return info;
}

VantrelPerf::FilledInfo& VantrelPerf::getFilledIds(std::string_view svg) {
    const std::string text = PlayerPrefHelper::GetInstance().VectorFillRecord(svg);
    // Emptied first, so the last picture's fills cannot show through when there is no text or it
    // fails to decode.
    _filledInfo = FilledInfo{};
    if (!text.empty()) {
        if (std::optional<FilledInfo> decoded = Decode(text))
            _filledInfo = std::move(*decoded);
        else
            engine::Log::Warning(
                "svg {}: the saved progress is not a progress record; the picture opens unpainted", svg);
    }
    ResetText();
    return _filledInfo;
}

void VantrelPerf::saveFilled(std::string_view svg, int groupID, int blockID, bool complete) {
    _filledInfo._complete = complete;
    const FillBlock fill{groupID, blockID};
    _filledInfo._fillBlockIds.push_back(fill);
    AppendEntry(m_entriesText, fill);
    PlayerPrefHelper::GetInstance().SetVectorFillRecord(svg, Whole(complete, m_entriesText));
}

void VantrelPerf::KeepFills(std::vector<FillBlock> fills) {
    _filledInfo._fillBlockIds = std::move(fills);
    // Nothing is stored here; the changed list reaches the store with the next saveFilled.
    ResetText();
}

void VantrelPerf::ResetText() {
    m_entriesText.clear();
    for (const FillBlock& fill : _filledInfo._fillBlockIds) AppendEntry(m_entriesText, fill);
}

}  // namespace Vantrel::Data::Perf
