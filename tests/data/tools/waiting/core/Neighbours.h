#pragma once
#include <functional>

// Answered, and its row agrees.
// answered by ui/: TextTable
class TextTable {};

// A hook the ui sets.
struct Loader {
    // answered by ui/: Loader::factory
    static inline std::function<void()> factory;
};

// Its owner is not built yet.
// waiting for rewards/: Achievements
class Achievements {};

// Refused: no row.
// waiting for rewards/: Tokens
class Tokens {};

// Refused: the ui answers it already.
// waiting for ui/: Popups
class Popups {};

// Refused: marked answered, but the ui does not provide it.
// answered by ui/: Clock
class Clock {};

// Refused: the row names another owner.
// answered by ui/: Pages
class Pages {};

// Refused: the marker sits on another declaration.
// waiting for rewards/: Medals
class Trophies {};

// Refused: not the fixed form.
// waiting for rewards/ Banners
class Banners {};
