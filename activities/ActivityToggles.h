#pragma once
// The strip of day (or level) toggles above an activity's detail panel, and the step mark of a
// progress bar. The strip is a single-selection list over a horizontal recycling scroller: exactly
// one cell is on, and a tap on another selects it and tells the panel which row to show. The
// selection lives in the cells' data (isOn) and in the controller's current data and view; the
// scroller recycles views, and every bind gives a view the look of its new data.

#include "core/CommonUtil.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scroller/Scroller.h"
#include "engine/ui/Ui.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ScrollToggleCellData {
    virtual ~ScrollToggleCellData() = default;
    float cellSize = 0.0f;
    bool isOn = false;
};

enum class ActivityToggleType { Open_Normal = 0, Open_GotAll = 1, NotOpen = 2 };

// One row of an activity: a day (labelled by its month and day) or a rookie level ("Lv.n").
struct ActivityToggleCellData final : ScrollToggleCellData {
    std::string id;
    std::int64_t dt = 0;  // the row's start, a normal day's
    ActivityToggleType type = ActivityToggleType::Open_Normal;
    bool isActive = false;  // today's row, or the level being played
    bool isRookie = false;
    std::string level = "1";
};

using ToggleDataPtr = std::shared_ptr<ScrollToggleCellData>;

class ScrollToggleCellView : public engine::CellView {
public:
    ScrollToggleCellView() = default;
    // A copy is bound to nothing and answers no one.
    ScrollToggleCellView(const ScrollToggleCellView& other) : engine::CellView(other) {}

    ToggleDataPtr _data;
    std::function<void(const ToggleDataPtr&, ScrollToggleCellView&)> OnSelected;

    void SetData(ToggleDataPtr data);
    virtual void Show(bool isSelected) { (void)isSelected; }
    virtual void OnClick();
};

class ActivityToggleCellView final : public ScrollToggleCellView {
public:
    ActivityToggleCellView() = default;
    // The look's parts are found again in the copy.
    ActivityToggleCellView(const ActivityToggleCellView& other)
        : ScrollToggleCellView(other), normalColor(other.normalColor), activeColor(other.activeColor) {}

    engine::Color normalColor = CommonUtil::GetColor("#7A7390");
    engine::Color activeColor = CommonUtil::GetColor("#FF7A59");

    void Show(bool isSelected) override;
    // A future day does not open; a rookie level does, whatever its state.
    void OnClick() override;
    // "Lv.2" for a rookie level, "7.3" for a day starting on 3 July.
    [[nodiscard]] static std::string Label(const ActivityToggleCellData& data);

protected:
    void Awake() override;

private:
    [[nodiscard]] const ActivityToggleCellData* Data() const;

    engine::Handle<engine::Object> off;
    engine::Handle<engine::Object> on;
    engine::Handle<engine::UiImage> offPoint_Open_Normal;
    engine::Handle<engine::UiImage> offPoint_Open_GotAll;
    engine::Handle<engine::UiImage> offPoint_NotOpen;
    engine::Handle<engine::Text> offText;
    engine::Handle<engine::Text> onText;
};

// The delegate of the list scroller on its own object.
class ScrollToggleController final : public engine::Component, public engine::ScrollerDataSource {
public:
    ScrollToggleController() = default;
    ScrollToggleController(const ScrollToggleController& other) : engine::Component(other) {}

    // Raised with the cell's data on each new selection.
    engine::Event<const ToggleDataPtr&> OnToggleSelected;

    // A new list from its start; no cell is selected until one whose data is on is drawn.
    void LoadData(std::vector<ToggleDataPtr> data, ScrollToggleCellView& cellViewPrefab);
    void OnCellViewSelected(const ToggleDataPtr& data, ScrollToggleCellView& view);

    [[nodiscard]] engine::Scroller* scroller() const { return m_scroller.Get(); }
    [[nodiscard]] const std::vector<ToggleDataPtr>& Data() const { return _data; }
    [[nodiscard]] const ToggleDataPtr& CurrentData() const { return _currentData; }

    int GetNumberOfCells(engine::Scroller& list) override;
    float GetCellViewSize(engine::Scroller& list, int dataIndex) override;
    engine::CellView* GetCellView(engine::Scroller& list, int dataIndex, int cellIndex) override;

protected:
    void Awake() override;

private:
    engine::Handle<engine::Scroller> m_scroller;
    engine::Handle<ScrollToggleCellView> _cellViewPrefab;
    std::vector<ToggleDataPtr> _data;
    ToggleDataPtr _currentData;
    engine::Handle<ScrollToggleCellView> _currentView;
};

// A step mark along a progress bar: its label (child "Text") and its reached colour (child
// "Color").
class ProgresserStep final : public engine::Component {
public:
    ProgresserStep() = default;
    ProgresserStep(const ProgresserStep& other) : engine::Component(other) {}

    void InitData(const std::string& text, bool isColor);
    void ResetTransform();

protected:
    void Awake() override;

private:
    engine::Handle<engine::Text> _text;
    engine::Handle<engine::Object> _color;
};

// The width of a strip showing at most showLimit cells of 204 units, 10 apart, with 10 on each side.
[[nodiscard]] float ToggleStripWidth(int dataCount, int showLimit);

void RegisterToggleTypes();
