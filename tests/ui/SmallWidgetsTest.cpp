/*
 * Drives the small UI widgets, mesh effects, easing curves, tap detection and the animator
 * callback through a test world whose clock moves only when a test runs frames. A typical test
 * builds objects, adds the component under test, starts it and then compares its state with exact
 * or near values at chosen game times. Times are measured from a moment read off the world clock,
 * so that moment has to be taken before the frames that count towards it. The pure calculations
 * need no world and are called directly with numbers.
 */
#include "WidgetTestSupport.h"

#include "ui/Effects.h"
#include "ui/InputHelpers.h"
#include "ui/MiniWidgets.h"
#include "ui/UIRoot.h"

#include "engine/fx/Fx.h"

#include <string>
#include <vector>

namespace ui_test {
namespace {

// RunUntil works on elapsed time, not on a frame count, and may overshoot by up to one frame. Its
// 1e-9 slack keeps rounding in the summed clock from costing an extra frame when the target falls
// exactly on one.
class SmallWidgetsTest : public WidgetTest {
protected:
    // Runs frames until `seconds` of game time have passed since `start`.
    void RunUntil(double start, double seconds) {
        while (world->Time().time - start < seconds - 1e-9) world->Tick();
    }
    // The font size of 40 is relied on elsewhere: the underline test measures "_" at 40 to work
    // out how many fit. Change both together.
    engine::Text& MakeText(const char* name, std::string text, engine::Object* parent = nullptr) {
        engine::Object& object = Make(name, parent, {0, 0}, {600, 100});
        auto& label = object.AddComponent<engine::Text>();
        label.SetText(std::move(text));
        label.SetFontSize(40);
        return label;
    }
};

TEST(MiniTimerText, WholeHoursWithTwoOrThreeDigits) {
    struct Case {
        int seconds;
        const char* text;
    };
    // 3725 is 1 h, 2 min and 5 s. 359999 is the last value with two-digit hours; one second more
    // widens the field to three digits instead of wrapping. 694800 / 3600 gives 193 hours, with no
    // split into days.
    const Case cases[] = {{3725, "01:02:05"},    {0, "00:00:00"},       {359999, "99:59:59"},
                          {360000, "100:00:00"}, {694800, "193:00:00"}, {604800, "168:00:00"}};
    for (const Case& c : cases) EXPECT_EQ(MiniTimer::TimeText(c.seconds), c.text) << c.seconds;
}

TEST_F(SmallWidgetsTest, ACountdownShowsEachSecondAndReportsTheEnd) {
    engine::Object& object = Make("Timer", nullptr, {0, 0}, {300, 100});
    // Nothing hands this label to the timer; being a child of the timer's object is what connects
    // them.
    engine::Text& label = MakeText("Label", "", &object);
    auto& timer = object.AddComponent<MiniTimer>();
    std::vector<int> ends;
    timer.timerEvent = [&ends](int count) { ends.push_back(count); };

    const double start = world->Time().time;
    // The text is written by Show itself, before a frame has run. {0} marks where the time goes,
    // and an empty format, as used below, gives the bare time.
    timer.Show(3725, "Ends in {0}");
    EXPECT_EQ(label.GetText(), "Ends in 01:02:05");
    RunUntil(start, 1.0);
    EXPECT_EQ(label.GetText(), "Ends in 01:02:04");

    timer.Show(694800, "");
    EXPECT_EQ(label.GetText(), "193:00:00");

    const double zero = world->Time().time;
    // Zero is still a value to display: it stays up for a full second, and only the step below it
    // reports the end. Hence no report after 0.5 s and one after 1 s, carrying the count reached,
    // -1.
    timer.Show(0, "");
    EXPECT_EQ(label.GetText(), "00:00:00");
    RunUntil(zero, 0.5);
    EXPECT_TRUE(ends.empty());
    RunUntil(zero, 1.0);
    EXPECT_EQ(ends, std::vector<int>{-1});

    label.SetText("kept");
    // A negative start is reported at once with its own value, and the label is left alone, which
    // is why it was given a recognisable text first.
    timer.Show(-5, "");
    EXPECT_EQ(ends, (std::vector<int>{-1, -5}));
    EXPECT_EQ(label.GetText(), "kept");

    // Stopping keeps the text and reports nothing; hiding stops the countdown too.
    timer.Show(10, "");
    timer.Stop();
    Frames(120);
    EXPECT_EQ(label.GetText(), "00:00:10");
    timer.Show(10, "");
    object.SetActive(false);
    Frames(120);
    EXPECT_FALSE(timer.IsRunning());
    // Still just the -1 and the -5 from above: neither the stop nor the hiding added a report.
    EXPECT_EQ(ends.size(), 2u);
}

TEST_F(SmallWidgetsTest, TheBarTakesAFractionOfItsParentAndTheSteppedTimerReportsQuarters) {
    engine::Object& track = Make("Track", nullptr, {0, 0}, {400, 40});
    engine::Object& barObject = Make("Bar", &track, {0, 0}, {100, 40}, true);
    auto& image = barObject.AddComponent<engine::UiImage>();
    auto& bar = barObject.AddComponent<MiniProgresser>();
    // The width comes from the parent: 0.5 of the track's 400 is 200, whatever the bar's own 100
    // was. The height is not touched.
    bar.Show(0.5f);
    EXPECT_EQ(Rt(barObject).Width(), 200.0f);
    EXPECT_EQ(Rt(barObject).Height(), 40.0f);

    bool done = false;
    // The arguments run from, to, seconds, callback. Halfway through the second the bar should be
    // near 200 of 400; the tolerance of 20 allows for the frame on which the check lands.
    bar.Show(0.0f, 1.0f, 1.0f, [&done] { done = true; });
    EXPECT_EQ(Rt(barObject).Width(), 0.0f);
    RunUntil(world->Time().time, 0.5);
    EXPECT_NEAR(Rt(barObject).Width(), 200.0f, 20.0f);
    // Stopping freezes the bar at its present width and drops the callback, so code waiting for
    // the end must not count on it after a stop.
    bar.Stop();
    const float stopped = Rt(barObject).Width();
    Frames(60);
    EXPECT_EQ(Rt(barObject).Width(), stopped);
    EXPECT_FALSE(done);

    // In this mode the value goes to the image's fill amount, not to the width.
    bar.type = ProgresserType::Fill;
    bar.Show(0.25f);
    Frames(2);
    EXPECT_EQ(image.FillAmount(), 0.25f);
    bar.SetColor(engine::Color{1, 0, 0, 1});
    Frames(2);
    EXPECT_EQ(image.GetColor(), (engine::Color{1, 0, 0, 1}));

    std::vector<std::pair<double, float>> reports;
    const double start = world->Time().time;
    // From 0 to 1 in steps of 0.25 gives four reports: 0.25, 0.5, 0.75 and 1. The starting value
    // is not reported.
    bar.StartTimer(0.0f, 1.0f, 1.0f, 0.25f,
                   [&](float value) { reports.emplace_back(world->Time().time - start, value); });
    barObject.SetActive(false);  // runs on the UI root: hiding the bar does not stop it
    // The extra 0.1 s is needed because each of the four waits can end up to a frame late, and the
    // delays add up.
    RunUntil(start, 1.1);
    ASSERT_EQ(reports.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(reports[i].second, 0.25f * static_cast<float>(i + 1));
        // Each wait is a quarter second of frames, rounded up to the frame.
        const double previous = i == 0 ? 0.0 : reports[i - 1].first;
        EXPECT_NEAR(reports[i].first - previous, 0.25, world->Time().deltaTime + 1e-6);
    }
    reports.clear();
    // With start and end equal there is nothing to step through, yet the callback still gets one
    // report with the end value, so a caller waiting for it is not left hanging.
    bar.StartTimer(1.0f, 1.0f, 1.0f, 0.25f, [&](float value) { reports.emplace_back(0.0, value); });
    Frames(60);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].second, 1.0f);
}

TEST_F(SmallWidgetsTest, TheRedDotShowsItsTextAndHidesItself) {
    engine::Object& object = Make("Dot", nullptr, {0, 0}, {40, 40});
    engine::Text& label = MakeText("Count", "", &object);
    // The label is inactive before the dot is added, so the dot has to find and fill a child that
    // is switched off.
    label.GetObject()->SetActive(false);
    auto& dot = object.AddComponent<MiniRedDot>();
    dot.Show("3", true);
    EXPECT_EQ(label.GetText(), "3");
    EXPECT_TRUE(object.ActiveSelf());
    dot.Show("", false);
    EXPECT_FALSE(object.ActiveSelf());
}

// A white 100 × 100 image: one quad, BL, TL, TR, BR.
class GradientTest : public SmallWidgetsTest {
protected:
    engine::UiImage& MakeImage() {
        engine::Object& object = Make("Image", nullptr, {0, 0}, {100, 100});
        return object.AddComponent<engine::UiImage>();
    }
    // Layout runs first so that the mesh is built for the final rectangle. The mesh returned
    // already includes the changes made by effects on the same object.
    const engine::VertexHelper& Built(engine::Graphic& graphic) {
        canvas->RunLayout();
        return graphic.Mesh();
    }
};

TEST_F(GradientTest, ColorGradientRunsFromTheElementColourAtTheBottomToItsColourAtTheTop) {
    engine::Text& text = MakeText("Title", "Paint");
    auto& gradient = text.GetObject()->AddComponent<ColorGradient>();
    // The centre highlight is on by default, as the next test relies on, so the plain two-ended
    // gradient has to switch it off.
    gradient.isMid = false;
    gradient.color = engine::Color{1, 0, 0, 1};
    const engine::VertexHelper& mesh = Built(text);
    ASSERT_GT(mesh.CurrentVertCount(), 0);
    // The gradient spans the whole text, so the extremes are searched over the vertices of all
    // glyphs. Exact comparison is fine below because lo and hi are copies of vertex positions.
    // Vertices in between get a mix and are not checked.
    float lo = mesh.Vertices().front().position.y, hi = lo;
    for (const engine::UIVertex& v : mesh.Vertices()) {
        lo = std::min(lo, v.position.y);
        hi = std::max(hi, v.position.y);
    }
    for (const engine::UIVertex& v : mesh.Vertices()) {
        if (v.position.y == lo) {
            EXPECT_EQ(v.color, engine::Color32::White());
        }
        if (v.position.y == hi) {
            EXPECT_EQ(v.color, (engine::Color32{255, 0, 0, 255}));
        }
    }
}

TEST_F(GradientTest, TheCentreHighlightSplitsEveryQuad) {
    engine::UiImage& image = MakeImage();
    auto& gradient = image.GetObject()->AddComponent<ColorGradient>();
    gradient.color = engine::Color{0, 0, 1, 1};
    // The mesh is built by hand and passed straight to the effect, which gives known positions.
    // Two quads are needed to show that the second one's indices are shifted.
    engine::VertexHelper mesh;
    mesh.AddQuad({0, 0, 10, 10}, engine::Color32::White(), {0, 0, 1, 1});
    mesh.AddQuad({20, 0, 10, 10}, engine::Color32::White(), {0, 0, 1, 1});
    gradient.ModifyMesh(mesh);
    // Each quad grows from 4 to 6 vertices and from 2 to 4 triangles, so two quads give 12
    // vertices and 24 indices. Without the added middle pair, corner colours alone could not
    // produce a different colour in the centre.
    ASSERT_EQ(mesh.CurrentVertCount(), 12);
    EXPECT_EQ(mesh.CurrentIndexCount(), 24);
    // Per quad A, B, M, C, D, N: M halfway along the top, N along the bottom, both blue.
    EXPECT_EQ(mesh.Vertex(2).position, (engine::Vector3{5, 10, 0}));
    EXPECT_EQ(mesh.Vertex(5).position, (engine::Vector3{5, 0, 0}));
    // Vertex 8 is the second quad's M: 6 vertices precede that quad, and M is at offset 2. Its x
    // is 20 + 10 / 2 = 25.
    EXPECT_EQ(mesh.Vertex(8).position, (engine::Vector3{25, 10, 0}));
    EXPECT_EQ(mesh.Vertex(2).color, (engine::Color32{0, 0, 255, 255}));
    EXPECT_EQ(mesh.Vertex(0).color, engine::Color32::White());
    EXPECT_EQ(mesh.Indices()[12], 6);  // the second quad's indices are offset by 6
    // The triangles are ABM and AMN for the left half, then MCD and MDN for the right. Both halves
    // share the edge from M to N.
    EXPECT_EQ((std::vector<int>(mesh.Indices().begin(), mesh.Indices().begin() + 12)),
              (std::vector<int>{0, 1, 2, 0, 2, 5, 2, 3, 4, 2, 4, 5}));
}

TEST_F(GradientTest, GradientReplacesTheColoursAlongItsAxis) {
    engine::UiImage& image = MakeImage();
    // Green appears in neither gradient colour, so any trace of it would show that the effect
    // tinted the image instead of replacing its colour.
    image.SetColor(engine::Color{0, 1, 0, 1});
    auto& gradient = image.GetObject()->AddComponent<Gradient>();
    // Horizontally, bottomColor belongs to the left end and topColor to the right.
    gradient.dir = Gradient::Dir::Horizontal;
    gradient.topColor = {255, 255, 0, 255};
    gradient.bottomColor = {0, 0, 255, 255};
    const engine::VertexHelper& mesh = Built(image);
    ASSERT_EQ(mesh.CurrentVertCount(), 6);  // the triangle list
    for (const engine::UIVertex& v : mesh.Vertices())
        EXPECT_EQ(v.color, v.position.x < 0 ? gradient.bottomColor : gradient.topColor);

    // A mesh with no extent along the axis takes the bottom colour instead of an undefined mix.
    engine::VertexHelper flat;
    // All three points have x = 0 while their y differs, so only the extent along the chosen axis
    // is zero.
    flat.AddVert({0, 0, 0}, engine::Color32::White(), {});
    flat.AddVert({0, 5, 0}, engine::Color32::White(), {});
    flat.AddVert({0, 9, 0}, engine::Color32::White(), {});
    flat.AddTriangle(0, 1, 2);
    gradient.ModifyMesh(flat);
    EXPECT_EQ(flat.Vertex(1).color, gradient.bottomColor);
}

// Both ties are needed: 12.5 to 12 alone would also fit rounding halves down, and 13.5 to 14 alone
// would fit rounding them up. A unit width of 0 gives 0 repeats instead of a division by zero.
TEST(UnderlineCount, NearestWholeNumberHalvesToEven) {
    EXPECT_EQ(Underline::RepeatCount(100, 8), 12);  // 12.5
    EXPECT_EQ(Underline::RepeatCount(100, 9), 11);
    EXPECT_EQ(Underline::RepeatCount(108, 8), 14);  // 13.5
    EXPECT_EQ(Underline::RepeatCount(100, 0), 0);
}

TEST_F(SmallWidgetsTest, TheUnderlineCoversTheTextOneFrameLater) {
    engine::Text& text = MakeText("Link", "Watch a video");
    auto& underline = text.GetObject()->AddComponent<Underline>();
    underline.AddUnderline();
    EXPECT_EQ(text.GetObject()->FindChild("Underline"), nullptr);
    Frames(1);
    engine::Object* line = text.GetObject()->FindChild("Underline");
    ASSERT_NE(line, nullptr);
    auto* lineText = line->GetComponent<engine::Text>();
    // The count is worked out from the text's preferred width, not from the 600 units of its
    // rectangle, so the line is as long as the words.
    const int expected = Underline::RepeatCount(text.PreferredWidth(), engine::Text::Measure("_", 40).x);
    EXPECT_EQ(lineText->GetText(), std::string(static_cast<std::size_t>(expected), '_'));
    EXPECT_FALSE(lineText->RaycastTarget());
    EXPECT_EQ(Rt(*line).AnchorMax(), (engine::Vector2{1, 1}));
    // The line must not keep a working Underline of its own. One that is still attached passes
    // only if its destruction is already queued.
    EXPECT_EQ(
        line->GetComponent<Underline>() == nullptr || line->GetComponent<Underline>()->IsDestroyPending(),
        true);

    // Again: one underline, not two.
    underline.AddUnderline();
    Frames(2);
    // Counted child by child, since FindChild returns a single object and would not reveal a
    // duplicate.
    int count = 0;
    for (std::size_t i = 0; i < text.GetObject()->ChildCount(); ++i)
        count += text.GetObject()->GetChild(i)->Name() == "Underline" ? 1 : 0;
    EXPECT_EQ(count, 1);
}

TEST_F(SmallWidgetsTest, BreathingLoopsAndStopsAtScaleOne) {
    engine::Object& object = Make("Button", nullptr, {0, 0}, {100, 100});
    auto& breathing = object.AddComponent<BreathingAnimation>();
    // The 0.5 s is the time for one direction: up to 1.2 at 0.5 s and back to 1 at 1.0 s.
    breathing.DoBreathing(1.2f, 0.5f);
    const double start = world->Time().time;
    RunUntil(start, 0.5);
    EXPECT_NEAR(object.GetTransform().LocalScale().x, 1.2f, 0.01f);
    RunUntil(start, 1.0);
    EXPECT_NEAR(object.GetTransform().LocalScale().x, 1.0f, 0.01f);
    // Moves into the next cycle, away from scale one, so that the kill has something to reset. The
    // ten frames after it show that no tween is still writing the scale.
    Frames(10);
    breathing.KillBreathing();
    EXPECT_EQ(object.GetTransform().LocalScale(), engine::Vector3::One());
    Frames(10);
    EXPECT_EQ(object.GetTransform().LocalScale(), engine::Vector3::One());
}

TEST_F(SmallWidgetsTest, TheEffectPlayerLayersEveryParticleSystemBelowIt) {
    engine::Object& effect = world->CreateObject("Effect");
    engine::Object& child = world->CreateObject("Sparks", &effect);
    auto& particles = child.AddComponent<engine::ParticleSystem>();
    // The checks follow without a frame in between, so layers, sorting order and position are set
    // while the component is being added. The child and its particle system are therefore created
    // first.
    auto& player = effect.AddComponent<UIEffectPlayer>();
    (void)player;
    EXPECT_EQ(effect.Layer(), 5);
    EXPECT_EQ(child.Layer(), 5);
    EXPECT_EQ(particles.SortingOrder(), 200);
    ASSERT_NE(effect.GetComponent<engine::RectTransform>(), nullptr);
    EXPECT_EQ(effect.GetComponent<engine::RectTransform>()->AnchoredPosition(), (engine::Vector2{130, 160}));
}

TEST_F(SmallWidgetsTest, TheTapHintStartsOnTheSecondSpriteEachTimeItIsEnabled) {
    services.Create<engine::UiSpriteLoader>(engine::UiSpriteLoader{[](std::string_view path) {
        auto sprite = std::make_shared<engine::UiSprite>();
        sprite->name = std::string(path);
        return engine::SpriteRef(sprite);
    }});
    engine::Object& object = Make("Hint", nullptr, {0, 0}, {100, 100});
    auto& image = object.AddComponent<engine::UiImage>();
    object.AddComponent<GuideClick>();
    Frames(1);
    ASSERT_TRUE(image.GetSprite());
    EXPECT_EQ(image.GetSprite()->name, "Textures/Guide/click1");
    RunUntil(world->Time().time, 0.4);  // the first switch, after 0.3 s
    EXPECT_EQ(image.GetSprite()->name, "Textures/Guide/click");
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(image.GetSprite()->name, "Textures/Guide/click1");
    // The second round starts from click1, not click. A component that merely swapped sprites on
    // enabling would pass the first round and fail this one.
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(image.GetSprite()->name, "Textures/Guide/click1");
}

TEST(VisibilityCheckerTest, StrictBoundsOfAnOrthographicView) {
    // Size 5 is half the height, and aspect 0.5 makes half the width 2.5. So 2.4 and 4.9 are
    // inside, while points exactly on an edge, 2.5 or -5, are outside. Depth plays no part here.
    EXPECT_TRUE(VisibilityChecker::InView({2.4f, 4.9f, 7}, {0, 0, -10}, 5, 0.5f));
    EXPECT_FALSE(VisibilityChecker::InView({2.5f, 0, 0}, {0, 0, -10}, 5, 0.5f));
    EXPECT_FALSE(VisibilityChecker::InView({0, -5, 0}, {0, 0, -10}, 5, 0.5f));
    EXPECT_FALSE(VisibilityChecker::GetInstance().CheckInView({0, 0, 0}, nullptr));
}

TEST(InterpolationUtilTest, Curves) {
    using namespace InterpolationUtil;
    EXPECT_FLOAT_EQ(moveInQuad(0.5f, 0, 1, 1), 0.0625f);
    EXPECT_FLOAT_EQ(moveOutQuad(0.5f, 0, 1, 1), 0.75f);
    EXPECT_FLOAT_EQ(moveOutCirc(0, 2, 1, 3), 5.0f);
    EXPECT_FLOAT_EQ(moveOutCirc(1, 2, 1, 3), 2.0f);
    // The argument order is time, start, duration, change, with duration before change: 2 + 8 * 1
    // / 4 = 4. Swapping the last two would give 2.5.
    EXPECT_FLOAT_EQ(moveInLinear(1, 2, 4, 8), 4.0f);
    EXPECT_FLOAT_EQ(moveInCirc(1, 2, 1, 3), 5.0f);
    // Fifth power: 32 * 0.5^5 = 1, and the outward curve gives the remainder, 32 - 1 = 31.
    EXPECT_FLOAT_EQ(moveInQuint(0.5f, 0, 1, 32), 1.0f);
    EXPECT_FLOAT_EQ(moveOutQuint(0.5f, 0, 1, 32), 31.0f);
}

TEST_F(SmallWidgetsTest, ASecondQuickTapRaisesOnlyTheDoubleTap) {
    auto& controller = world->CreateObject("Input").AddComponent<InputController>();
    controller.SetInput(&input);
    std::vector<std::string> taps;
    controller.OnSingleTap.Subscribe(&taps, [&taps] { taps.push_back("single"); });
    controller.OnDoubleTap.Subscribe(&taps, [&taps] { taps.push_back("double"); });
    // The second press comes two frames after the first release and lands 2 and 1 pixels away,
    // close enough in time and place to pair up. The single tap is not held back to wait for a
    // possible second one.
    Run("down 0 300 300\nwait frames 2\nup 0\nwait frames 2\ndown 0 302 301\nwait frames 2\nup 0\n");
    EXPECT_EQ(taps, (std::vector<std::string>{"single", "double"}));
}

TEST_F(SmallWidgetsTest, TheAnimatorCallbackCompletesOnceAfterItsTimeAndRemovesItsParent) {
    int completes = 0;
    // The event belongs to the class, not to an instance, so a handler can be attached before the
    // component exists.
    AnimatorCallback::AnimationCompleteEvent.Subscribe(&completes, [&completes] { ++completes; });
    engine::Object& page = world->CreateObject("TutorialEnd");
    world->CreateObject("Anim", &page).AddComponent<AnimatorCallback>();
    const float step = world->Time().deltaTime;
    int frames = 0;
    // The limit of 1000 frames makes a callback that never comes fail the test instead of hanging
    // it.
    while (completes == 0 && frames < 1000) {
        Frames(1);
        ++frames;
    }
    // The first frame whose sum exceeds 3.2 s.
    float sum = 0.0f;
    // Added up in float, frame by frame, because dividing 3.2 by the step could round differently
    // and be one frame off.
    int expected = 0;
    while (sum <= 3.2f) {
        sum += step;
        ++expected;
    }
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(world->FindObject("TutorialEnd"), nullptr);
    EXPECT_EQ(completes, 1);
}

TEST_F(SmallWidgetsTest, WithoutAHandlerTheParentIsStillRemoved) {
    engine::Object& page = world->CreateObject("TutorialEnd");
    auto& callback = world->CreateObject("Anim", &page).AddComponent<AnimatorCallback>();
    // Shortened before the first frame runs, so the whole wait uses the new time. Removing the
    // parent takes the callback's own object with it.
    callback.totalTime = 0.1f;
    Frames(10);
    EXPECT_EQ(world->FindObject("TutorialEnd"), nullptr);
}

}  // namespace
}  // namespace ui_test
