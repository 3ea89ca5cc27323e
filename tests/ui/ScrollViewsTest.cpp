/*
 * Plays scripted finger input against the scroll views and checks where their content, flags and
 * events end up. The plain fixture builds a single view with its content, while the nested one
 * puts two vertical lists inside a horizontal pager, so a drag on a list may be handed up to it. A
 * drag reaches the test as a page number through the pager's end-drag event, whose answer accepts
 * or refuses the change, or through the carousel interface. Scripts run across frames, so a finger
 * left down at the end of one Run still holds its view in the next.
 */
#include "WidgetTestSupport.h"

#include "ui/ScrollViews.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace ui_test {
namespace {

class ScrollViewsTest : public WidgetTest {
protected:
    // A scroll view whose content ("Container") is a direct child, anchored at its top left.
    template <typename S>
    S& MakeView(const char* name, engine::Object* parent, engine::Vector2 position, engine::Vector2 size,
                bool horizontal, engine::Vector2 contentSize, bool topLeft = false) {
        engine::Object& view = Make(name, parent, position, size, topLeft);
        view.AddComponent<engine::UiImage>();
        auto& scroll = view.AddComponent<S>();
        engine::Object& content = Make("Container", &view, {0, 0}, contentSize, true);
        scroll.SetContent(&Rt(content));
        // One flag sets both axes, so a view made here scrolls along exactly one of them.
        scroll.SetHorizontal(horizontal);
        scroll.SetVertical(!horizontal);
        return scroll;
    }
    static float ContentX(engine::ScrollRect& view) { return view.Content()->AnchoredPosition().x; }
    static float ContentY(engine::ScrollRect& view) { return view.Content()->AnchoredPosition().y; }

    // Press at x, move 10 pixels left to start the drag there, then `dx` further, and lift.
    static std::string HorizontalDrag(float x, float dx, int finger = 0) {
        // The first step of 10 is spent on starting the drag, so dx counts from x - 10.
        // HorizontalDrag(700, -250) presses at 700, starts at 690 and lifts at 440.
        return fmt::format(
            "down {0} {1} 1000\nwait frames 1\nmove {0} {2} 1000\nwait frames 1\n"
            "move {0} {3} 1000\nwait frames 1\nup {0}\n",
            finger, x, x - 10, x - 10 + dx);
    }
};

// A positive d means forward. The distance must be greater than the threshold: 200 on page 2 stays
// at 2, 250 gives 3. At the ends any outward distance counts, so -30 on page 0 gives -1 and 30 on
// page 4 of 5 gives 5. Those results lie outside the page range on purpose, and the receiver has
// to check them.
TEST(PagingTarget, ShortDragsStayExceptAtTheEnds) {
    struct Case {
        float d;
        int current, count, expected;
    };
    const Case cases[] = {
        {150, 2, 5, 2},  {250, 2, 5, 3}, {-250, 2, 5, 1}, {200, 2, 5, 2}, {-200, 2, 5, 2},
        {-30, 0, 5, -1}, {30, 4, 5, 5},  {30, 0, 5, 0},   {-30, 4, 5, 4}, {0, 0, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PagingTarget(c.d, c.current, c.count, 200), c.expected)
            << "d " << c.d << " on page " << c.current << " of " << c.count;
}

TEST_F(ScrollViewsTest, ScriptedDragsPageByDistanceAndTheEndsAreAnsweredFalse) {
    auto& pager = MakeView<ScrollRectPage>("Pager", nullptr, {0, 0}, {1000, 800}, true, {5000, 800});
    pager.typeCount = 5;
    std::vector<int> targets;
    pager.endDragEvent.Subscribe(&targets, [&](int target, std::function<void(bool)> answer) {
        targets.push_back(target);
        // Accepts only real pages, so the -1 and 5 named at the two ends are refused.
        answer(target >= 0 && target < pager.typeCount);
    });
    struct Case {
        int page;
        float dx;  // finger movement after the drag started; negative: left
        int expected;
    };
    const Case cases[] = {{2, -150, 2}, {2, -250, 3}, {2, 250, 1}, {0, 50, -1}, {4, -50, 5}};
    for (const Case& c : cases) {
        // The handler answers but never stores the new page, so each case sets its starting page
        // itself.
        pager.curTypeId = c.page;
        targets.clear();
        Run(HorizontalDrag(700, c.dx));
        // Comparing the whole list also catches an event raised twice or not at all for one drag.
        ASSERT_EQ(targets, std::vector<int>{c.expected}) << "page " << c.page << ", dx " << c.dx;
        EXPECT_FALSE(pager.IsDragging());
        EXPECT_EQ(pager.sliderDir, SliderDir::None);
    }
    // A drag past the first page is answered false: the view springs back by itself.
    Rt(*pager.Content()->GetObject()).SetAnchoredPosition({0, 0});
    pager.curTypeId = 0;
    targets.clear();
    Run(HorizontalDrag(700, 300));
    EXPECT_EQ(targets, std::vector<int>{-1});
    // Read straight after the lift: the content is still pulled to the right, so the return to 0
    // below is the view's own movement.
    EXPECT_GT(ContentX(pager), 100.0f);
    Frames(120);
    EXPECT_NEAR(ContentX(pager), 0.0f, 0.5f);
}

TEST_F(ScrollViewsTest, AnAcceptedPageChangeLeavesNoFlingToTheView) {
    auto& pager = MakeView<ScrollRectPage>("Pager", nullptr, {0, 0}, {1000, 800}, true, {5000, 800});
    pager.typeCount = 5;
    pager.curTypeId = 2;
    pager.endDragEvent.Subscribe(&pager, [](int, std::function<void(bool)> answer) { answer(true); });
    // Page 2 of pages 1000 wide puts the content at -2000, which leaves room on both sides, so the
    // edge spring plays no part in the velocity.
    Rt(*pager.Content()->GetObject()).SetAnchoredPosition({-2000, 0});
    Frames(1);
    Run(HorizontalDrag(700, -300));
    EXPECT_FALSE(pager.IsDragging());
    EXPECT_EQ(pager.Velocity(), (engine::Vector2{}));
}

// Screen y grows upwards here: going from 1000 to 1030 reads as Up. The direction comes from the
// latest step alone, not from the whole path since the press.
TEST_F(ScrollViewsTest, TheDragDirectionFollowsEachStep) {
    auto& pager = MakeView<ScrollRectPage>("Pager", nullptr, {0, 0}, {1000, 800}, true, {5000, 800});
    Run("down 0 700 1000\nwait frames 1\nmove 0 680 1000\nwait frames 1\n");
    EXPECT_EQ(pager.sliderDir, SliderDir::Left);
    Run("move 0 680 1030\nwait frames 1\n");
    EXPECT_EQ(pager.sliderDir, SliderDir::Up);
    Run("move 0 700 1010\nwait frames 1\n");  // equal |dx| and |dy|: unchanged
    EXPECT_EQ(pager.sliderDir, SliderDir::Up);
    Run("up 0\n");
    EXPECT_EQ(pager.sliderDir, SliderDir::None);
}

// Records the requested targets and drops the callback. The index stays 0 after a request, so
// consecutive drags in a test all start from the first banner.
class FakeCarousel final : public BannerCarousel {
public:
    bool TopbannerCanMove() const override { return canMove; }
    int CurIndex() const override { return index; }
    int BannerCount() const override { return count; }
    void ChangeDataAndView(int target, std::function<void()>) override { changes.push_back(target); }
    bool canMove = true;
    int index = 0;
    int count = 3;
    std::vector<int> changes;
};

TEST_F(ScrollViewsTest, TheBannerPagesWithItsOwnThresholdOnlyWhileTheCarouselMayMove) {
    auto& banner = MakeView<ScrollRectTopBanner>("Banner", nullptr, {0, 0}, {1000, 400}, true, {3000, 400});
    FakeCarousel carousel;
    banner.carousel = &carousel;
    Run(HorizontalDrag(700, 40));   // short drag right on the first banner: names -1
    Run(HorizontalDrag(700, -60));  // beyond 50 to the left
    EXPECT_EQ(carousel.changes, (std::vector<int>{-1, 1}));
    EXPECT_FALSE(banner.IsDragging());

    // With the carousel locked, the drag must neither request a banner nor shift the content, even
    // at 300 pixels, far beyond the threshold of 50.
    carousel.canMove = false;
    carousel.changes.clear();
    const float before = ContentX(banner);
    Run(HorizontalDrag(700, -300));
    EXPECT_TRUE(carousel.changes.empty());
    EXPECT_EQ(ContentX(banner), before);
}

// A horizontal pager over two vertical list pages, 400 wide each: page 0 at screen x 0..400,
// page 1 at 400..800, both from y 600 to 1400.
class NestedTest : public ScrollViewsTest {
protected:
    void SetUp() override {
        ScrollViewsTest::SetUp();
        pager = &MakeView<ScrollRectPage>("Pager", nullptr, {0, 0}, {1000, 800}, true, {2000, 800});
        pager->typeCount = 2;
        // Refuses each change, so a test sees which page was asked for while the pager stays on
        // its first page.
        pager->endDragEvent.Subscribe(pager, [this](int target, std::function<void(bool)> answer) {
            pagerTargets.push_back(target);
            answer(false);
        });
        engine::Object* container = pager->Content()->GetObject();
        for (int i = 0; i < 2; ++i)
            pages[i] = &MakeView<ScrollRectNested>(i == 0 ? "Page0" : "Page1", container,
                                                   {400.0f * static_cast<float>(i), 0}, {400, 800}, false,
                                                   {400, 2400}, true);
        Frames(1);
    }
    ScrollRectPage* pager = nullptr;
    ScrollRectNested* pages[2] = {};
    std::vector<int> pagerTargets;
};

TEST_F(NestedTest, StartFindsThePagerAndSetsTheSharedOffset) {
    EXPECT_EQ(pages[0]->srre(), pager);
    EXPECT_EQ(LibraryPagerOffset::childOffsetY, 400.0f);
}

// Finger 0 moves 15 pixels sideways on page 0, which hands its drag to the pager. While that
// lasts, a vertical drag by finger 1 on page 1 must be ignored, or two fingers would move nested
// views at once.
TEST_F(NestedTest, ASecondFingerCannotDragAnotherPageWhileOneRoutesToThePager) {
    Run("down 0 200 1000\nwait frames 1\nmove 0 185 1000\nwait frames 1\n");  // horizontal on a vertical list
    EXPECT_TRUE(pages[0]->routeToParent());
    EXPECT_TRUE(pages[0]->scrollRectEvent());
    EXPECT_TRUE(pager->IsParentEvent());
    EXPECT_TRUE(pager->IsDragging());

    const float page1Y = ContentY(*pages[1]);
    Run("down 1 600 1000\nwait frames 1\nmove 1 600 1020\nwait frames 1\nmove 1 600 1100\nwait frames 1\n");
    EXPECT_FALSE(pages[1]->scrollRectEvent());
    EXPECT_FALSE(pages[1]->IsDragging());
    EXPECT_EQ(ContentY(*pages[1]), page1Y);

    const float pagerX = ContentX(*pager);
    Run("move 0 100 1000\nwait frames 1\n");
    EXPECT_LT(ContentX(*pager), pagerX);  // the routed steps move the pager
    Run("up 0\nwait frames 1\nup 1\n");
    // Finger 0 went from 200 to 100, a forward drag of 100 pixels. That is too short to turn the
    // page, so the pager names page 0 again.
    EXPECT_EQ(pagerTargets, std::vector<int>{0});
    EXPECT_FALSE(pager->IsParentEvent());
    EXPECT_FALSE(pages[0]->scrollRectEvent());

    // Both idle again: the second page now drags itself.
    Run("down 1 600 1000\nwait frames 1\nmove 1 600 1020\nwait frames 1\nmove 1 600 1100\nwait frames 1\nup "
        "1\n");
    EXPECT_GT(ContentY(*pages[1]), page1Y);
}

// The opposite order: page 0 already scrolls itself when page 1 starts routing. Lifting finger 0
// must end page 0's own drag without clearing the pager's parent flag, which belongs to page 1
// until finger 1 lifts.
TEST_F(NestedTest, APageThatDraggedItselfEndsItsDragWhileAnotherRoutes) {
    // Page 0 scrolls itself; then page 1 routes a horizontal drag to the pager.
    Run("down 0 200 1000\nwait frames 1\nmove 0 200 1020\nwait frames 1\n");
    EXPECT_FALSE(pages[0]->routeToParent());
    EXPECT_TRUE(pages[0]->IsDragging());
    Run("down 1 600 1000\nwait frames 1\nmove 1 585 1000\nwait frames 1\n");
    EXPECT_TRUE(pages[1]->routeToParent());
    EXPECT_TRUE(pager->IsParentEvent());

    Run("up 0\n");
    EXPECT_FALSE(pages[0]->scrollRectEvent());
    EXPECT_FALSE(pages[0]->IsDragging());
    EXPECT_TRUE(pager->IsParentEvent());  // still page 1's
    Run("up 1\n");
    EXPECT_FALSE(pager->IsParentEvent());

    const float before = ContentY(*pages[0]);
    // Lets page 0 come to rest first, so the later rise in its position comes from the new drag
    // and not from leftover movement.
    Frames(120);
    const float settled = ContentY(*pages[0]);
    Run("down 0 200 900\nwait frames 1\nmove 0 200 920\nwait frames 1\nmove 0 200 1000\nwait frames 1\nup "
        "0\n");
    EXPECT_GT(ContentY(*pages[0]), settled);
    (void)before;
}

// A step of 10 across and 10 up is a tie, and a tie is not routed: only a mainly horizontal start
// goes to the pager.
TEST_F(NestedTest, ADiagonalStartStaysWithThePage) {
    Run("down 0 200 1000\nwait frames 1\nmove 0 210 1010\nwait frames 1\n");
    EXPECT_FALSE(pages[0]->routeToParent());
    EXPECT_TRUE(pages[0]->IsDragging());
    EXPECT_FALSE(pager->IsParentEvent());
    Run("up 0\n");
}

TEST_F(NestedTest, TheOffsetDecaysToZeroIn44FramesAfterALastStepOf10) {
    Run("down 0 200 900\nwait frames 1\nmove 0 200 915\nwait frames 1\nmove 0 200 925\nwait frames 1\n");
    // The offset is the last step alone, 925 - 915 = 10, not the 25 pixels since the press.
    EXPECT_EQ(pages[0]->offset, 10.0f);
    EXPECT_EQ(pages[0]->sliderDir, SliderDir::Up);
    // Loaded and stepped by hand so the frames can be counted: one for the lift, 43 more with the
    // offset still above 0.1, then one that sets it to exactly 0 and clears the direction with it.
    ASSERT_TRUE(script->Load("up 0\n"));
    Frames(1);  // the lift: the decay starts and makes its first test at once
    Frames(43);
    EXPECT_GT(pages[0]->offset, 0.1f);
    EXPECT_EQ(pages[0]->sliderDir, SliderDir::Up);
    Frames(1);
    EXPECT_EQ(pages[0]->offset, 0.0f);
    EXPECT_EQ(pages[0]->sliderDir, SliderDir::None);
}

// Two views side by side get the same drag from different fingers, and both lift in one script, so
// the flings run over the same 60 frames.
TEST_F(ScrollViewsTest, TheVerticalFlingIsFasterAndTheDragFlagsFollowTheFinger) {
    auto& plain = MakeView<engine::ScrollRect>("Plain", nullptr, {-250, 0}, {400, 800}, false, {400, 4000});
    auto& fast = MakeView<BaseScrollRect>("Fast", nullptr, {250, 0}, {400, 800}, false, {400, 4000});
    Frames(1);
    Run("down 0 250 800\nwait frames 1\nmove 0 250 820\nwait frames 1\nmove 0 250 860\nwait frames 1\n");
    Run("down 1 750 800\nwait frames 1\nmove 1 750 820\nwait frames 1\nmove 1 750 860\nwait frames 1\n");
    EXPECT_TRUE(fast.IsMove());
    Run("up 0\nup 1\n");
    EXPECT_FALSE(fast.IsMove());
    // Without a moving plain view the comparison below would prove nothing, since any positive
    // position is more than twice 0.
    ASSERT_GT(plain.Velocity().y, 0.0f);
    Frames(60);
    // Same drag, 2.6 times the start speed: much further.
    EXPECT_GT(ContentY(fast), ContentY(plain) * 2.0f);
}

}  // namespace
}  // namespace ui_test
