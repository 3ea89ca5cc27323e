#pragma once
// Reads the picture cache file's text ({"cardsConfig":[...]}) into records: the catalogue is the
// largest file the game reads at start, so a SIMD JSON parser indexes it and the records are filled
// in one walk over the text, with no document built in between. Strict JSON; a row that does not
// map (not an object, no id, a non-numeric index, an object or array in a field) is skipped with a
// log line, and text that is not JSON fails the whole read.

#include "core/CardVO.h"

#include "engine/core/Result.h"

#include <string>
#include <string_view>
#include <vector>

[[nodiscard]] engine::Result<std::vector<CardPtr>> ReadCardList(std::string_view text);
// The same for a file, read straight into the parser's padded buffer: the text is not copied again.
[[nodiscard]] engine::Result<std::vector<CardPtr>> ReadCardListFile(const std::string& path);
