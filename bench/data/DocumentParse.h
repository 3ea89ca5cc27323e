#pragma once
// A general-purpose DOM parse of the picture cache file (rapidjson), the start bench's baseline. It
// sits in a file of its own because the packaged header only builds with clang when template bodies
// are checked at instantiation (bench/data/CMakeLists.txt).

#include <cstddef>
#include <string>

struct DocumentRows {
    bool parsed = false;
    std::size_t rows = 0;  // the length of "cardsConfig"
    std::string lastId;    // the last row's "id", to check the parse against the engine's
};

// Reads the file and parses it into a document; the document is dropped on return.
[[nodiscard]] DocumentRows ParseDocumentFile(const std::string& path);
