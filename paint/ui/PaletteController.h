#pragma once
// The palette strip of the painting page: one round cell per colour of the open picture that is
// not complete yet, in a horizontal recycling list. Tapping a cell selects its colour on the canvas;
// a colour that becomes complete plays its cell's exit animation, flashes the badge in the top bar
// and leaves the row, and the selection moves on when auto-advance is on. The strip is also the
// canvas's way to the completion page.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scroller/Scroller.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Ui.h"
#include "paint/canvas/CardMaskController.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

class PaletteController;

// One palette colour.
struct ColorCellViewData {
    int cellID = 0;  // palette id - 1; the cell shows cellID + 1
    engine::Color color;
    bool finish = false;
    bool selected = false;

    void InitDatas(int id, engine::Color colour) {
        cellID = id;
        color = colour;
    }
    void SetFinishTag(bool value) { finish = value; }
    void SetSelectedTag(bool value) { selected = value; }
};
using ColorCellDataPtr = std::shared_ptr<ColorCellViewData>;

// The number colour over a swatch: grey on a light colour (grayscale above 0.6), else white.
[[nodiscard]] engine::Color CellNumberColor(engine::Color swatch);

// One cell of the row. Its images are the template's children, found by name on each copy.
class ColorCellView final : public engine::CellView {
public:
    static inline engine::Event<> OnClickImg;

    ColorCellDataPtr thisData;
    engine::Handle<engine::UiImage> selectedImg;  // "SelectedTag": the selection ring
    engine::Handle<engine::UiImage> selectedImg2;
    engine::Handle<engine::UiImage> finishImg;
    engine::Handle<engine::UiImage> finishBorderImg;
    engine::Handle<engine::UiImage> colorImg;  // the colour disc
    engine::Handle<engine::UiImage> colorImgWhite;
    engine::Handle<engine::UiImage> shadowImg;
    engine::Handle<engine::UiImage> progressImg;  // the ring filled to the colour's progress
    engine::Handle<engine::Text> cellText;
    int colorID = 0;
    // Set by the strip when it hands the cell out.
    PaletteController* owner = nullptr;

    void SetData(ColorCellDataPtr data);
    void OnClick();
    void SetColorSelected(bool selected);
    void InitShowState(bool finish);
    // Starts the exit animation of a finished colour.
    void ChangeShowState();
    void ReleaseColorCell();
    // The exit animation is running (the cell has left the row's layout).
    [[nodiscard]] bool IsLeaving() const { return m_leaving; }

    static constexpr float kExitSeconds = 0.5f;

protected:
    void Awake() override;

private:
    void Bind();
    engine::Task<> ChangeState();
    const engine::Object* m_boundTo = nullptr;
    bool m_leaving = false;
};

// The badge in the top bar ("TopBar/CurrentCellView") that flashes a finished colour.
class ColorCellCompletedTip final : public engine::Component {
public:
    ColorCellDataPtr viewData;
    engine::Handle<engine::UiImage> colorImg;
    engine::Handle<engine::UiImage> completedImgBg;
    engine::Handle<engine::UiImage> finishTagImg;  // the tick
    engine::Handle<engine::UiImage> finishBorderImg;
    engine::Handle<engine::Text> cellIndexText;
    int colorId = 0;
    float animTime = 0.5f;
    engine::Color clearColor{1.0f, 1.0f, 1.0f, 0.0f};
    bool isShowAnimEnd = false;

    void SetData(ColorCellDataPtr data);
    void ChangeState(bool isCompleted);

protected:
    void Awake() override;

private:
    void Bind();
    engine::Task<> ShowAnim(bool isCompleted);
    void KillTweens();
};

class PaletteController final : public engine::Component,
                                public engine::ScrollerDataSource,
                                public CanvasPalette {
public:
    // The strip of the page on screen; null when none is.
    [[nodiscard]] static PaletteController* Instance();

    engine::Handle<engine::Scroller> hScroller;
    engine::Handle<ColorCellView> cellViewTemplate;
    engine::Ease hScrollerTweenType = engine::Ease::Linear;
    float hScrollerTweenTime = 0.3f;
    engine::Handle<engine::Object> border;  // the strip's top edge, kept clear by camera drags
    bool useSpacing = true;
    std::vector<engine::Handle<ColorCellView>> cellList;
    std::vector<ColorCellDataPtr> _data;   // the unfinished colours in palette order
    std::map<int, float> palatteProgress;  // by palette id (1-based)
    engine::Handle<CardMaskController> cmc;
    ColorCellDataPtr curColorBlockData;
    ColorCellDataPtr colorBlockDataFlag;
    engine::Handle<ColorCellCompletedTip> colorBlockFlag;
    static constexpr float colorCellSize = 161.0f;
    int curOrder = 0;

    [[nodiscard]] const std::vector<ColorCellDataPtr>& Data() const { return _data; }

    // ---- what the canvas calls ----
    void SetPaletteProgress(const std::map<int, float>& progress) override;
    void CreatePalette(const ArtRawData& artData) override;
    // The canvas's first selection once its mask and region sets exist (the "false" form).
    void SetDefaultSelectedBlock(int position) override { SetDefaultSelectedBlock(position != 0); }
    void SetDefaultSelectedBlock(bool flag);
    void SetProgressOfPalatte(int palatteId, float progress) override;
    // Completion: hides the painting page and opens the completion page with the picture.
    static void FinishFilled(const CardVO& picture);

    // ---- the recycling list ----
    int GetNumberOfCells(engine::Scroller& scroller) override;
    float GetCellViewSize(engine::Scroller& scroller, int dataIndex) override;
    engine::CellView* GetCellView(engine::Scroller& scroller, int dataIndex, int cellIndex) override;
    void RecycleCell(engine::CellView& cell);

    // ---- selection and lookups ----
    void ChangeSelectedColorBlock(const ColorCellDataPtr& data, int index);
    void SetCurrentSelectedBlock(ColorCellDataPtr data);
    void SetColorCellViewDataFlag(ColorCellDataPtr data);
    // The canvas's selected palette id (0 none), or -1 without a canvas.
    [[nodiscard]] int GetCurrentHighLightColor();
    CardMaskController* GetRefrenceOfCardMaskController();
    void DeleteData(const ColorCellDataPtr& data);
    [[nodiscard]] ColorCellView* GetColorCellByCellId(int cellId) const;
    [[nodiscard]] ColorCellView* GetColorCellByData(const ColorCellDataPtr& data) const;
    [[nodiscard]] ColorCellDataPtr GetColorCellDataByIndex(int index) const;
    [[nodiscard]] ColorCellDataPtr GetColorCellDataByCellId(int cellId) const;
    [[nodiscard]] int GetPaletteLength() const { return static_cast<int>(_data.size()); }
    [[nodiscard]] float GetPaletteProgress(int index) const;
    void MoveToCertainColorBlock(int dataIndex, float scrollerOffset, float cellOffset);
    // The progress a cell's ring shows (0 for an unknown colour).
    [[nodiscard]] float ProgressOfCell(int cellID) const;
    // The screen y of the strip's top edge (its border, else its own rectangle); touches that
    // start below it belong to the strip, not to the picture's camera.
    [[nodiscard]] std::optional<float> BorderScreenY() const;

    // Cells of the row to one side of the view on wide screens and phones.
    static constexpr int kWideVisibleCells = 12;
    static constexpr int kPhoneVisibleCells = 7;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Task<> RefreshData(ColorCellDataPtr data);
    void RefreshCellList();
    void FindBadge();
};
