// The language table reader on arbitrary bytes: it never reads outside the buffer, and whatever it
// reads cleanly encodes back to a table that reads the same.

#include "ui/LanguageTable.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const LocalModels::LanguageTableRead read = LocalModels::ReadLanguageTable({data, size});
    if (!read.status) return 0;
    auto bytes = LocalModels::EncodeLanguageTable(read.beans);
    if (!bytes) return 0;
    const LocalModels::LanguageTableRead again = LocalModels::ReadLanguageTable(bytes.Value());
    if (!again.status || again.beans.size() != read.beans.size()) std::abort();
    for (std::size_t i = 0; i < read.beans.size(); ++i)
        if (again.beans[i].id != read.beans[i].id || again.beans[i].texts != read.beans[i].texts)
            std::abort();
    return 0;
}
