#pragma once
// The closing page of the first-run tutorial picture: the finished picture shrinks, a light
// sweeps over it, a butterfly comes out, then the main menu opens.

#include "ui/UIPage.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Ui.h"

class FlowLight;

class UIGuideEnd final : public UIPage {
public:
    static constexpr engine::Vector3 endScale{0.5f, 0.5f, 1.0f};
    static constexpr std::string_view kButterflyTemplate = "Effect/ButterFlyCamera";
    // Without the butterfly's template its end comes after this time.
    static constexpr float kButterflySeconds = 1.5f;

    UIGuideEnd();
    ~UIGuideEnd() override;
    void Awake(engine::Object& view) override;
    void Refresh() override;
    void Hide() override;

    void FlowLightEndEvent();
    void AnimationCompleteEvent();

private:
    void Unsubscribe();

    engine::Handle<engine::RawImage> finalImg;
    engine::Handle<engine::RawImage> bfImg;
    engine::Handle<FlowLight> flowLight;
    engine::Handle<engine::Object> bfCamera;
    bool m_subscribed = false;
};
