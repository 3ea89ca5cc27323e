#pragma once
// The tabs of a test scene. Each tab is a button and the nodes it shows; a click on it shows its
// nodes, hides every other tab's and tints the buttons, so one panel (with its world objects) runs
// at a time. The first tab shows at start.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <vector>

class TestPanels final : public engine::Component {
public:
    struct Tab {
        engine::Handle<engine::Object> button;
        std::vector<engine::Handle<engine::Object>> nodes;
    };

    static void RegisterType();

    std::vector<Tab> tabs;
    engine::Color selectedColor = engine::Color::White();
    engine::Color idleColor = engine::Color::White();

    void Show(std::size_t index);
    [[nodiscard]] std::size_t Shown() const { return m_shown; }

protected:
    void Start() override;

private:
    std::size_t m_shown = 0;
};
