#pragma once
// The colouring state of one open vector picture: it loads the picture, replays the saved fills,
// builds the list of colours, picks the first colour, and turns every fill into colour-bar updates
// and two events: a colour finished (groupFilled) and the whole picture finished (PaintSuccessed).
// The painting page registers it in the manager registry; the colour bar acts only while it is
// registered.
//
// ColorBarControl is the selection logic behind the palette strip: the selected colour, the first
// colour, the per-colour progress, and the next colour once one is finished. The strip itself
// (ColorBarView) shows what it decides.

#include "coloring/board/BlockStatus.h"
#include "coloring/data/ColoringProgressData.h"
#include "coloring/data/PaintInfo.h"

#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Vantrel::Control {

class ColorBarControl;

// What the colour-bar logic tells the palette strip, by group id.
class ColorBarView {
public:
    virtual ~ColorBarView() = default;
    virtual void TrySetItemProgress(int groupID) = 0;
    // The strip lists the unfinished colours of the control's MeterialList.
    virtual void SetColorBarCtrl(ColorBarControl* control) = 0;
    virtual void TrySetItemSelected(int groupID, bool selected) = 0;
    // Starts the finished colour's animation, at whose end the strip calls RemoveItem.
    virtual void TrySetItemCompleted(int groupID) = 0;
    // Removes the entry; the strip then selects FindNextItem's answer.
    virtual void DeleteItemData(const Data::MaterialInfo& data) = 0;
};

// Handlers without arguments, by subscriber key. Copyable: the picture's completion keeps the
// handlers PaintSuccessed had when the load completed.
class Handlers {
public:
    void Subscribe(const void* key, std::function<void()> handler) {
        m_entries.emplace_back(key, std::move(handler));
    }
    void Unsubscribe(const void* key);
    void Raise() const;
    [[nodiscard]] bool Empty() const { return m_entries.empty(); }

private:
    std::vector<std::pair<const void*, std::function<void()>>> m_entries;
};

class ColorBarControl {
public:
    // Does nothing without a registered Coloring.
    void init(ColorBarView* colorBtnManager, Data::ColoringProgressData* coloringProgressData);
    // The first colour that is not complete becomes the one to select once the board is built.
    void GetFirstItem();
    void ExcuteFirstSelect();
    // Does nothing without a registered Coloring.
    void select(int groupID);
    void setGroupPercent(int groupID);
    void setComplete(int groupID);
    // The nearest unfinished colour after index, else the nearest before it, else -1.
    [[nodiscard]] int FindNextItem(int index) const;
    void RemoveItem(const Data::MaterialInfo& data);
    [[nodiscard]] Data::MaterialInfo* GetCurrentMaterialInfo() const;
    [[nodiscard]] Data::ColoringProgressData* GetColoringProgressData() const {
        return _coloringProgressData;
    }
    [[nodiscard]] int LastIndex() const { return _lastIndex; }
    [[nodiscard]] int FirstSelected() const { return _firstSeleted; }

private:
    ColorBarView* _colorBtnManager = nullptr;
    Data::ColoringProgressData* _coloringProgressData = nullptr;
    int _lastIndex = -1;
    int _firstSeleted = -1;
};

class Coloring : public engine::Component {
public:
    // Receives the fills of the picture's blocks.
    class BlockChange final : public IBlockChange {
    public:
        BlockChange(BlocksStatusControl& blockStatusControl, Data::ColoringProgressData& coloringProgressData,
                    std::function<void(int)> blockFilledCallback)
            : _blockStatusControl(blockStatusControl),
              _coloringProgressData(coloringProgressData),
              _blockFilledCallback(std::move(blockFilledCallback)) {}
        void onUnFill(int, int) override {}
        void onReadyFill(int groupID, int blockID) override;
        void onFilled(int groupID, int blockID) override;

    private:
        BlocksStatusControl& _blockStatusControl;
        Data::ColoringProgressData& _coloringProgressData;
        std::function<void(int)> _blockFilledCallback;
    };

    // Starts the load and returns at once. Without a descriptor (the document was missing), or
    // when the picture cannot be painted, LoadFailed is raised with the reason instead of the
    // load completion; otherwise loadFinish runs once the fills are replayed and the palette built.
    void init(std::optional<Data::SvgInfo> svgInfo, ColorBarView* colorBtnManager,
              std::function<void()> loadFinish, std::function<void(int blockID)> blockFilledCallback);

    [[nodiscard]] PaintInfo& getPaintInfo() { return _materialData.getPaintInfo(); }
    [[nodiscard]] Data::ColoringProgressData& getColoringProgressData() { return _coloringProgressData; }
    [[nodiscard]] BlocksStatusControl& getBlocksStatusControl() { return _blockStatusControl; }
    [[nodiscard]] ColorBarControl& colorBarControl() { return _colorBarControl; }
    // Empty until the load completes; entry g is group g.
    [[nodiscard]] std::vector<Data::MaterialInfo>& MeterialList() { return *m_meterialList; }
    [[nodiscard]] bool IsLoaded() const { return m_meterialList != &m_noEntries; }

    Handlers PaintSuccessed;
    Handlers groupFilled;
    std::function<void(const std::string& reason)> LoadFailed;

protected:
    void OnDisable() override { StopAllTasks(); }

private:
    [[nodiscard]] engine::Task<> Load(std::optional<Data::SvgInfo> svgInfo, ColorBarView* colorBtnManager,
                                      std::function<void()> loadFinish,
                                      std::function<void(int)> blockFilledCallback);
    void LoadCompletion(const std::string& svgID, ColorBarView* colorBtnManager,
                        std::function<void(int)> blockFilledCallback);

    BlocksStatusControl _blockStatusControl;
    ColorBarControl _colorBarControl;
    Data::MaterialData _materialData;
    Data::ColoringProgressData _coloringProgressData;
    std::vector<Data::MaterialInfo> m_noEntries;
    std::vector<Data::MaterialInfo>* m_meterialList = &m_noEntries;
};

}  // namespace Vantrel::Control
