#pragma once
// The pictures the player has painted: OfflineAccountManager.paintedIdsList, most recent first.
// data's module provides the offline account's; the stand-in serves core alone (tools, tests).

#include <string>
#include <vector>

// answered by data/: PaintedIdsSource
class PaintedIdsSource {
public:
    virtual ~PaintedIdsSource() = default;
    [[nodiscard]] virtual std::vector<std::string> PaintedIds() = 0;

    // The running offline account's, or the stand-in.
    [[nodiscard]] static PaintedIdsSource& Get();
};

// The list it is given (none by default).
class InMemoryPaintedIds final : public PaintedIdsSource {
public:
    [[nodiscard]] std::vector<std::string> PaintedIds() override { return paintedIds; }
    std::vector<std::string> paintedIds;
};
