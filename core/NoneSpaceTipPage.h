#pragma once
// The page that tells the player the device is out of space: UIPage.ShowPage<UINoneSpaceTip>(textId).
// ui's module answers for it with the page; the stand-in answers where ui is not running (core's
// own tests and tools).

// answered by ui/: NoneSpaceTipPage
class NoneSpaceTipPage {
public:
    virtual ~NoneSpaceTipPage() = default;
    virtual void ShowNoneSpaceTip(int textId) = 0;

    // The running page framework's, or the stand-in.
    [[nodiscard]] static NoneSpaceTipPage& Get();
};

// Logs the request: there is no page framework to show it.
class StandInNoneSpaceTipPage final : public NoneSpaceTipPage {
public:
    void ShowNoneSpaceTip(int textId) override;
};
