#pragma once
// The card of theme pictures, on the theme page and in the library grids wherever a picture's
// record names a theme: its own badges (the activity that holds the picture, a lock, the token
// price of an expired activity picture, the completed badge on My Work) and its own tap routing
// (an owned picture paints or opens the theme popup; one not owned leads to its activity, to a
// token purchase, or opens because its theme is open). UIPictureSelectionTheme is that popup:
// the action popup framed for square or portrait pictures, with continue and restart that follow
// the theme's unlock kind.

#include "library/ContentItemPicture.h"
#include "library/UIPictureSelection.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace engine {
class UiImage;
}

class ThemePicture final : public ContentItemPicture {
public:
    static constexpr std::string_view _themeCardItemPath =
        "UI/Prefabs/Activity/AccumulationActivity/List_ThemeCardItem";
    static constexpr std::string_view _themeSquareCardItemPath =
        "UI/Prefabs/Activity/AccumulationActivity/List_ThemeSquareCardItem";
    static constexpr int kNotOpenText = 116;

    engine::Handle<engine::UiImage> subImg;
    engine::Handle<engine::Object> subLR;

    void Init() override;
    void ScrollCellIndex(const std::string& cardID) override { InitData(cardID, EContentType::ThemePage); }
    void ScrollCellReturn() override;
    void InitData(const std::string& cardID, EContentType type) override;
    void OnClick() override;
    bool ItemBtnClick() override;

    [[nodiscard]] std::string_view AccListCardItemPath() const;
    // The badge sprite shown, empty when none; the token price shown, empty when none.
    [[nodiscard]] std::string BadgeSprite() const;
    [[nodiscard]] std::string PriceShown() const;

private:
    void ShowBadge(std::string_view sprite);
    void OpenPopupOrPaint(bool done);

    std::string m_badge;
};

class UIPictureSelectionTheme final : public UIPictureSelection {
public:
    static constexpr engine::Vector2 _squarePos{0.0f, 130.0f};
    static constexpr engine::Vector2 _squareSize{1020.0f, 1020.0f};
    static constexpr engine::Vector2 _squareBottomPos{0.0f, -114.0f};
    static constexpr engine::Vector2 _rectanglePos{0.0f, 0.0f};
    static constexpr engine::Vector2 _rectangleSize{860.0f, 1865.0f};
    static constexpr engine::Vector2 _rectangleBottomPos{0.0f, 270.0f};

    UIPictureSelectionTheme();

    void Refresh() override;
    void InitSize();
    void OnContinueBtClick() override;
    void OnRestartBtClick() override;
    void OnDeleteBtClick() override;
    void CleanData(bool isRestart) override;

private:
    // Continue and restart go on with the player's own picture or one its theme lets anyone paint;
    // else a climb tower picture opens the tower and a token theme's picture is offered for sale.
    bool MayGoOn();
};

// The picture action popup of a finished picture: the theme form for a theme picture, the plain
// form for any other.
void ShowPictureActions(const CardVO& card);
