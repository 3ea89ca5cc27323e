#pragma once
// Reads the picture cache file's text ({"cardsConfig":[...]}) into records: the catalogue is the
// largest file the game reads at start, so it goes through a SIMD JSON parser instead of a general
// document library. Strict JSON; a row that does not map (not an object, no id, a non-numeric index,
// an object or array in a field) is skipped with a log line, and text that is not JSON fails the
// whole read.

#include "core/CardVO.h"

#include "engine/core/Result.h"

#include <string_view>
#include <vector>

[[nodiscard]] engine::Result<std::vector<CardPtr>> ReadCardList(std::string_view text);
