#include "UiTestSupport.h"

#include <cmath>

namespace engine::test {
namespace {

// A 400 × 400 vertical scroll view centred on the screen (screen 300..700 × 800..1200) with a
// 1200-high content of 12 rows of buttons.
class ScrollRectTest : public UiFixture {
protected:
    template <typename S = ScrollRect>
    S& MakeScrollView(Object* parent, Vector2 position, bool horizontal, Vector2 contentSize) {
        Object& view = Make("ScrollView", parent, position, {400, 400});
        view.AddComponent<UiImage>();
        auto& scroll = view.AddComponent<S>();
        Object& viewport = Make("Viewport", &view, {}, {});
        Rt(viewport).SetAnchorMin({0, 0});
        Rt(viewport).SetAnchorMax({1, 1});
        Rt(viewport).SetSizeDelta({0, 0});
        viewport.AddComponent<RectMask2D>();
        Object& content = Make("Content", &viewport, {}, contentSize);
        Rt(content).SetAnchorMin({0, 1});
        Rt(content).SetAnchorMax({0, 1});
        Rt(content).SetPivot({0, 1});
        Rt(content).SetAnchoredPosition({0, 0});
        scroll.SetContent(&Rt(content));
        scroll.SetViewport(&Rt(viewport));
        scroll.SetHorizontal(horizontal);
        scroll.SetVertical(!horizontal);
        return scroll;
    }
    float ContentY(ScrollRect& scroll) { return scroll.Content()->AnchoredPosition().y; }
};

TEST_F(ScrollRectTest, ADragScrollsAndCancelsTheButtonClick) {
    ScrollRect& scroll = MakeScrollView(nullptr, {0, 0}, false, {400, 1200});
    int clicks = 0;
    Object& row = Make("Row", scroll.Content()->GetObject(), {200, -100}, {400, 200});
    Rt(row).SetAnchorMin({0, 1});
    Rt(row).SetAnchorMax({0, 1});
    Rt(row).SetAnchoredPosition({200, -100});
    row.AddComponent<UiImage>();
    row.AddComponent<Button>().onClick.AddListener([&clicks] { ++clicks; });
    Frames(1);
    // A tap clicks.
    Drag({500, 1100}, {500, 1100}, 1);
    EXPECT_EQ(clicks, 1);
    // Pressing on the button and dragging up 100 pixels: the first 10 start the drag, which the
    // scroll view takes from the button.
    Drag({500, 1100}, {500, 1200}, 10);
    EXPECT_FALSE(scroll.IsDragging());
    // 90 pixels followed the finger; the release velocity carries it a little further.
    EXPECT_GE(ContentY(scroll), 90.0f);
    EXPECT_LT(ContentY(scroll), 200.0f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollRectTest, OverscrollSettlesElasticallyOrIsClamped) {
    ScrollRect& scroll = MakeScrollView(nullptr, {0, 0}, false, {400, 1200});
    Frames(1);
    // Pull down past the top: rubber-banded, less than the finger moved.
    Down({500, 1000});
    for (int i = 1; i <= 10; ++i) MoveTo({500, 1000.0f - 20 * i});
    const float pulled = ContentY(scroll);
    EXPECT_LT(pulled, -20.0f);
    EXPECT_GT(pulled, -190.0f);
    Up();
    Frames(60);
    EXPECT_NEAR(ContentY(scroll), 0.0f, 0.5f);
    EXPECT_EQ(scroll.Velocity(), (Vector2{}));

    // Switched to clamped at run time: the content never leaves its bounds.
    scroll.SetMovementType(ScrollRect::MovementType::Clamped);
    Drag({500, 1000}, {500, 800}, 10);
    EXPECT_NEAR(ContentY(scroll), 0.0f, 0.01f);
    Drag({500, 800}, {500, 1800}, 10);
    Frames(30);
    EXPECT_FLOAT_EQ(ContentY(scroll), 800.0f);
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 0.0f);
    scroll.SetVerticalNormalizedPosition(1.0f);
    EXPECT_NEAR(ContentY(scroll), 0.0f, 0.01f);
}

TEST_F(ScrollRectTest, AFlickKeepsInertiaAndDecelerates) {
    ScrollRect& scroll = MakeScrollView(nullptr, {0, 0}, false, {400, 6000});
    std::vector<Vector2> values;
    scroll.onValueChanged.AddListener([&values](Vector2 v) { values.push_back(v); });
    Frames(1);
    Drag({500, 850}, {500, 1150}, 5);  // 60 px per frame at 30 frames per second
    const float released = ContentY(scroll);
    const float speed = scroll.Velocity().y;
    EXPECT_GT(speed, 1000.0f);
    Frames(10);
    const float later = ContentY(scroll);
    EXPECT_GT(later, released + 100.0f);
    EXPECT_LT(scroll.Velocity().y, speed);
    Frames(200);
    EXPECT_EQ(scroll.Velocity().y, 0.0f);
    EXPECT_FALSE(values.empty());

    // Velocity is writable: a subclass rescaling the fling, or a caller stopping it.
    scroll.SetVelocity({0, 3000});
    Frames(1);
    EXPECT_GT(ContentY(scroll), later);
    scroll.StopMovement();
    const float stopped = ContentY(scroll);
    Frames(3);
    EXPECT_FLOAT_EQ(ContentY(scroll), stopped);
}

// An inner list that hands drags across its own axis to its ancestors, as a pager's pages do.
class RoutingScroll final : public ScrollRect {
public:
    void OnBeginDrag(const PointerEventData& data) override {
        const Vector2 d = data.position - data.pressPosition;
        routing = std::fabs(d.x) > std::fabs(d.y);
        if (routing)
            UiEvents::ExecuteOnAncestors<BeginDragHandler>(*GetObject(),
                                                           [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
        else
            ScrollRect::OnBeginDrag(data);
    }
    void OnDrag(const PointerEventData& data) override {
        if (routing)
            UiEvents::ExecuteOnAncestors<DragHandler>(*GetObject(), [&](DragHandler& h) { h.OnDrag(data); });
        else
            ScrollRect::OnDrag(data);
    }
    void OnEndDrag(const PointerEventData& data) override {
        if (routing)
            UiEvents::ExecuteOnAncestors<EndDragHandler>(*GetObject(),
                                                         [&](EndDragHandler& h) { h.OnEndDrag(data); });
        else
            ScrollRect::OnEndDrag(data);
        routing = false;
    }
    bool routing = false;
};

// Rescales the vertical fling at drag end, then ends the drag as the base does.
class FastFling final : public ScrollRect {
public:
    void OnEndDrag(const PointerEventData& data) override {
        SetVelocity({Velocity().x, Velocity().y * 2.6f});
        ScrollRect::OnEndDrag(data);
    }
};

TEST_F(ScrollRectTest, AFlingRescaledAtDragEndCarriesFurther) {
    ScrollRect& plain = MakeScrollView(nullptr, {-250, 0}, false, {400, 20000});
    auto& fast = MakeScrollView<FastFling>(nullptr, {250, 0}, false, {400, 20000});
    Frames(1);
    Drag({250, 850}, {250, 1050}, 5);
    Drag({750, 850}, {750, 1050}, 5);
    Frames(120);
    const float plainTravel = ContentY(plain), fastTravel = ContentY(fast);
    EXPECT_GT(plainTravel, 200.0f);
    // The drag itself moves both alike; the fling after it goes 2.6 times as far.
    EXPECT_GT(fastTravel, plainTravel * 1.8f);
}

// Skips the base end-drag: the view stays in its dragging state.
class SkippingEnd final : public ScrollRect {
public:
    void OnEndDrag(const PointerEventData&) override {}
};

TEST_F(ScrollRectTest, AChildDragIsForwardedToTheAncestorScrollView) {
    ScrollRect& pager = MakeScrollView(nullptr, {0, 0}, true, {1200, 400});
    auto& page = MakeScrollView<RoutingScroll>(pager.Content()->GetObject(), {200, -200}, false, {400, 2000});
    RectTransform& pageRect = *page.GetObject()->GetComponent<RectTransform>();
    pageRect.SetAnchorMin({0, 1});
    pageRect.SetAnchorMax({0, 1});
    pageRect.SetAnchoredPosition({200, -200});
    Frames(1);
    // Horizontal: the pager moves, the page does not.
    Down({600, 1000});
    for (int i = 1; i <= 5; ++i) MoveTo({600.0f - 30 * i, 1000});
    EXPECT_TRUE(page.routing);
    EXPECT_TRUE(pager.IsDragging());
    EXPECT_FALSE(page.IsDragging());
    Up();
    EXPECT_LT(pager.Content()->AnchoredPosition().x, -115.0f);
    EXPECT_FLOAT_EQ(ContentY(page), 0.0f);
    EXPECT_FALSE(pager.IsDragging());
    // Vertical: the page scrolls itself.
    pager.StopMovement();
    Frames(2);
    Drag({500, 900}, {500, 1100}, 5);
    EXPECT_GT(ContentY(page), 150.0f);
}

TEST_F(ScrollRectTest, OnlyTheBaseEndDragEndsDragging) {
    auto& scroll = MakeScrollView<SkippingEnd>(nullptr, {0, 0}, false, {400, 1200});
    Frames(1);
    Drag({500, 1000}, {500, 900}, 5);
    EXPECT_TRUE(scroll.IsDragging());
    const float y = ContentY(scroll);
    Frames(30);
    EXPECT_FLOAT_EQ(ContentY(scroll), y);  // no elastic return while "dragging"
}

TEST_F(ScrollRectTest, ACopyRefersToItsOwnContentAndGraphics) {
    ScrollRect& original = MakeScrollView(nullptr, {0, 0}, false, {400, 1200});
    Object& badge = Make("Badge", original.GetObject(), {0, 0}, {50, 50});
    auto& badgeImage = badge.AddComponent<UiImage>();
    auto& button = original.GetObject()->AddComponent<Button>();
    button.SetTargetGraphic(&badgeImage);
    Object& outside = Make("Outside", nullptr, {0, 0}, {10, 10});
    auto& outsideImage = outside.AddComponent<UiImage>();
    auto& toggle = original.GetObject()->AddComponent<Toggle>();
    toggle.SetGraphic(&outsideImage);

    Object& copy = world.Instantiate(*original.GetObject(), canvasObject);
    auto* copied = copy.GetComponent<ScrollRect>();
    EXPECT_EQ(copied->Content()->GetObject(), copy.FindChild("Viewport/Content"));
    EXPECT_EQ(copied->Viewport()->GetObject(), copy.FindChild("Viewport"));
    EXPECT_EQ(copy.GetComponent<Button>()->TargetGraphic(), copy.FindChild("Badge")->GetComponent<UiImage>());
    // A target outside the copied tree is shared.
    EXPECT_EQ(copy.GetComponent<Toggle>()->GetGraphic(), &outsideImage);
    // The original is untouched.
    EXPECT_EQ(original.Content()->GetObject(), original.GetObject()->FindChild("Viewport/Content"));
    EXPECT_EQ(button.TargetGraphic(), &badgeImage);
}

}  // namespace
}  // namespace engine::test
