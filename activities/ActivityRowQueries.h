#pragma once
// What the warehouse says of an activity row's rewards: all of them owned, and all of those that
// belong to a theme owned (pictures without a theme, and pictures the catalogue lacks, do not
// count there).

#include "data/ActivityRows.h"

// pic_id1, pic_id2 and pic_id3 are owned.
[[nodiscard]] bool IsGotAll(const AccumulationData& row);
// Every bonus item is owned (a Card item by its picture), theme groups aside: they grant nothing
// of their own. True without items.
[[nodiscard]] bool IsGotAll(const FlopData& row);
[[nodiscard]] bool IsGotAllTheme(const AccumulationData& row);
[[nodiscard]] bool IsGotAllTheme(const FlopData& row);
