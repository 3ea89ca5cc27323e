#pragma once
// What the page framework asks of subsystems built in later folders: the achievements' popup hook,
// the popup queue, the picture action popups. Each is a small interface found through the service
// owner; until its owner provides it, a placeholder answers "nothing to show".

#include <functional>
#include <string>

// FruitionDataManager.PopupFruitions: after every page show, queue the reached achievements.
// answered by rewards/: AchievementPopups
class AchievementPopups {
public:
    virtual ~AchievementPopups() = default;
    virtual void PopupFruitions() = 0;
    [[nodiscard]] static AchievementPopups& Get();
};

// The popup queue (PopUpManager): evaluated one frame after every show, and closed first by the
// back key while it shows a popup.
class PopupQueue {
public:
    virtual ~PopupQueue() = default;
    virtual void Exceute() = 0;
    // The class name of the popup on screen; empty when none is up.
    [[nodiscard]] virtual std::string PopUpUIName() const = 0;
    // The back key on the shown popup: each popup class has its own close (the queue knows them).
    virtual void CloseByBackKey() = 0;
    [[nodiscard]] static PopupQueue& Get();
};

// The picture action popups ("UIPictureSelection", "UIPictureSelectionTheme") that the restart and
// delete confirmations call back into; the library's page classes implement it.
class PictureActionPopup {
public:
    virtual ~PictureActionPopup() = default;
    virtual void ResatrtPicture(std::function<void()> done) = 0;
    virtual void DeletePicture(std::function<void()> done) = 0;
};

// A page whose back-key handling its own folder defines (painting, activity, store and completion
// pages). Returns whether the page leaves the z-order list, or that the key is not its own (a
// fixed-layer page showing nothing of its own then): the page below it takes the key.
class BackKeyTarget {
public:
    virtual ~BackKeyTarget() = default;
    enum class Outcome { Removed, Stays, ExitDialog, PassDown };
    virtual Outcome OnBackKey() = 0;
};

class NoAchievementPopups final : public AchievementPopups {
public:
    void PopupFruitions() override {}
};

class EmptyPopupQueue final : public PopupQueue {
public:
    void Exceute() override {}
    [[nodiscard]] std::string PopUpUIName() const override { return {}; }
    void CloseByBackKey() override {}
};
