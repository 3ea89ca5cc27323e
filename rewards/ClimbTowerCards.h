#pragma once
// What the warehouse asks of the climb tower, which is not built yet: whether the tower granted a
// picture (ClimbTowerActivityManager.IsCardLocked). The rewards module provides the stand-in; the
// tower replaces it when it lands.

#include <string_view>

class ClimbTowerCards {
public:
    virtual ~ClimbTowerCards() = default;
    // The tower's list of granted pictures holds the id.
    [[nodiscard]] virtual bool IsCardLocked(std::string_view cardId) = 0;

    // The provided answer, else the stand-in.
    [[nodiscard]] static ClimbTowerCards& Get();
};

// No tower has run: nothing was granted.
class NoClimbTowerCards final : public ClimbTowerCards {
public:
    [[nodiscard]] bool IsCardLocked(std::string_view) override { return false; }
};
