#pragma once
// The theme achievement page's rows: two circular medals a row. A medal shows the theme's medal
// under its line art, whose radial fill shrinks as the share of the theme's pictures completed
// grows, a progress ring with a marker turning with it, the name on a plate and "count/target"; a
// complete theme wears the reached look (gold ring, red plate, finished background, gold effect).
// A medal that progressed since the player last saw it animates from the old state to the new one;
// a newly reached one also takes its queued popup and its red-dot entry away. A tap on an unfinished
// medal opens the theme's page, on a finished one the achievement popup.

#include "rewards/FruitionData.h"

#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/scroller/Scroller.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

// What a single-achievement cell shows (name, progress, medal) and its tap road.
class BaseFruitionCell : public engine::CellView {
public:
    std::string id;
    engine::Handle<engine::Text> nameText;
    int completedNum = 0;
    float progress = 0.0f;
    engine::Handle<engine::Text> textProgress;
    engine::Handle<engine::RawImage> imgIcon;
    engine::Handle<engine::UiImage> imgIconMask;  // the line art, radial fill 1 - progress
    FruitionDataPtr fruitData;
    engine::Handle<engine::Button> btnFruitionCell;

    virtual void InitData(const FruitionDataPtr& data);
    virtual void InitCommonData();
    virtual void OnClickCell();
    // The theme record of the id in the catalogue's theme table, or nothing.
    [[nodiscard]] static std::optional<nlohmann::json> GetTargetThemem(const std::string& themeId);

protected:
    void Awake() override;
    void OnDisable() override;
};

class ThemeFruitionCell final : public BaseFruitionCell {
public:
    static constexpr float kAnimSeconds = 1.0f;
    static constexpr float kAnimDelaySeconds = 0.5f;

    engine::Handle<engine::UiImage> imgCircleFill, imgProgress, imgBg, imgRing, imgCircleEffect, imgName,
        imgCircle;
    engine::Handle<engine::Object> effectsWave, effectsGold;

    void InitData(const FruitionDataPtr& data) override;
    void OnClickCell() override { BaseFruitionCell::OnClickCell(); }
    void UpdateState(float shown);
    void ShowBaseData(float shown, bool isHasAnim, std::function<void(float)> action = {});
    [[nodiscard]] engine::Task<> UpdateShow(float target);
    // The marker's angle about the ring's centre, in degrees (for the views' tests).
    [[nodiscard]] float MarkerAngle() const;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void RequestMedal(bool lineArt);
    void SetMarkerAngle(float degrees);
};

// A row of the theme list: two achievement ids a row.
class FruitionVarCellView : public engine::CellView {
public:
    virtual void SetDataBase(const std::string& fruition1, const std::string& fruition2);
};

class ThemeFruition2 : public FruitionVarCellView {
public:
    engine::Handle<ThemeFruitionCell> themeFruition1, themeFruition2, themeFruition3;
    std::string fruition1, fruition2;

    void SetDataBase(const std::string& f1, const std::string& f2) override { SetData(f1, f2); }
    virtual void SetData(const std::string& f1, const std::string& f2);
    virtual void HandleFruitionShow(const std::string& f1, const std::string& f2);

protected:
    [[nodiscard]] engine::Handle<ThemeFruitionCell> MedalCell(std::string_view name);
};

// The tablet layout's row: it finds a third medal cell and leaves it as its template has it.
class ThemeFruition3 final : public ThemeFruition2 {
public:
    void SetData(const std::string& f1, const std::string& f2) override;
};
