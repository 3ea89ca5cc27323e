// Builds the binary language table from its CSV source, so translators never edit bytes.
// Usage: languagetable SOURCE.csv OUTPUT.bytes [--check]; --check compares instead of writing.

#include "ui/LanguageTable.h"

#include "engine/io/Io.h"

#include <cstdio>
#include <string_view>

// Reads, parses and encodes the CSV completely before the output path is used, so a bad source
// leaves an existing table as it was. Returns 2 for wrong usage, 1 when reading, parsing,
// encoding, comparing or writing fails, and 0 on success.
int main(int argc, char** argv) {
    // The flag counts only as the third argument, after both paths; any other third word ends in
    // the usage message.
    const bool check = argc == 4 && std::string_view(argv[3]) == "--check";
    if (argc != 3 && !check) {
        std::fprintf(stderr, "usage: languagetable SOURCE.csv OUTPUT.bytes [--check]\n");
        return 2;
    }
    auto text = engine::io::ReadText(argv[1]);
    if (!text) {
        std::fprintf(stderr, "languagetable: %s\n", text.GetError().Message().c_str());
        return 1;
    }
    auto records = LocalModels::ParseLanguageCsv(text.Value());
    if (!records) {
        std::fprintf(stderr, "languagetable: %s: %s\n", argv[1], records.GetError().Message().c_str());
        return 1;
    }
    auto bytes = LocalModels::EncodeLanguageTable(records.Value());
    if (!bytes) {
        std::fprintf(stderr, "languagetable: %s\n", bytes.GetError().Message().c_str());
        return 1;
    }
    if (check) {
        auto committed = engine::io::ReadBytes(argv[2]);
        // An output that can't be read counts as a mismatch. The comparison is byte for byte, so a
        // change in the encoder shows up here even when the CSV is unchanged.
        if (!committed || committed.Value() != bytes.Value()) {
            std::fprintf(stderr, "languagetable: %s is not what %s builds; run scripts/make-language-table\n",
                         argv[2], argv[1]);
            return 1;
        }
        return 0;
    }
    if (engine::Status written = engine::io::WriteBytes(argv[2], bytes.Value()); !written) {
        std::fprintf(stderr, "languagetable: %s\n", written.GetError().Message().c_str());
        return 1;
    }
    std::printf("languagetable: %zu texts into %s\n", records.Value().size(), argv[2]);
    return 0;
}
