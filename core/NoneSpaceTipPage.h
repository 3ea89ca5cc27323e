#pragma once
// The page that tells the player the device is out of space: UIPage.ShowPage<UINoneSpaceTip>(textId).
// FIXME: moves to ui/ with the page framework, which will answer for it; the stand-in stays until then.

class NoneSpaceTipPage {
public:
    virtual ~NoneSpaceTipPage() = default;
    virtual void ShowNoneSpaceTip(int textId) = 0;

    // The running page framework's, or the stand-in.
    [[nodiscard]] static NoneSpaceTipPage& Get();
};

// Logs the request: there is no page to show yet.
class StandInNoneSpaceTipPage final : public NoneSpaceTipPage {
public:
    void ShowNoneSpaceTip(int textId) override;
};
