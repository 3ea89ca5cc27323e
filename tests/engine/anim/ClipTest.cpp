/*
 * Drives animation clips through a World stepped by hand in 0.25 s frames and checks what they do
 * to objects. Clips come from inline JSON or from controller files written to a temporary assets
 * folder; they are sampled directly or played by a ClipPlayer or an Animator. Their events and the
 * glow curve reach the Effects component by names registered once for the suite, and its handlers
 * append to the fixture's log, which the tests compare whole, so order, frame and number of calls
 * all count.
 */
#include "engine/anim/Animation.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/resources/Template.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

using Log = std::vector<std::string>;

class Effects : public Component {
public:
    // The frame number is part of the entry, so "BeginShowBts@1" pins the event to the first tick
    // as well as to its place in the order.
    void BeginShowBts() { log->push_back("BeginShowBts@" + Stamp()); }
    void PlayLayerFx() { log->push_back("PlayLayerFx@" + Stamp()); }
    std::string Stamp() const { return std::to_string(World::Current().Time().frameCount); }
    // Not owned. The handlers write through it unchecked, so it has to be set before a clip with
    // events plays; the ClipTest constructor does that.
    Log* log = nullptr;
    float glow = 0.0f;
};

class ClipTest : public ::testing::Test {
protected:
    // Registration is per component type, not per object, so one pass serves every test although
    // each builds its own world and Effects.
    static void SetUpTestSuite() {
        AnimationRegistry::Event<Effects>("BeginShowBts", &Effects::BeginShowBts);
        AnimationRegistry::Event<Effects>("PlayLayerFx", &Effects::PlayLayerFx);
        // This form also receives the event's data: string "half" with int 7 is logged as "half7".
        AnimationRegistry::Event<Effects>("Say", [](Effects& e, const AnimationEvent& event) {
            e.log->push_back(event.stringParameter + std::to_string(event.intParameter));
        });
        AnimationRegistry::Property<Effects>("glow", [](Effects& e, float v) { e.glow = v; });
    }
    // root and effects are made from world, which works because world is declared first. The log's
    // address is taken in the body, when all members exist.
    ClipTest() : root(world.CreateObject("root")), effects(root.AddComponent<Effects>()) {
        effects.log = &log;
        world.SetTargetFrameRate(4);  // 0.25 s frames
    }
    // A clip that does not parse is reported as a failure and replaced by an empty one, so the
    // test carries on without reading an error as a clip.
    static std::shared_ptr<const AnimationClip> Clip(const char* json) {
        auto clip = AnimationClip::FromJson(nlohmann::json::parse(json));
        EXPECT_TRUE(clip) << (clip ? "" : clip.GetError().Message());
        return std::make_shared<const AnimationClip>(clip ? *clip : AnimationClip{});
    }

    World world;
    Object& root;
    Effects& effects;
    Log log;
};

TEST_F(ClipTest, SamplesTransformActiveAndComponentPropertiesByPath) {
    Object& panel = world.CreateObject("Panel", &root);
    Object& button = world.CreateObject("Bt", &panel);
    const auto clip = Clip(R"({"name": "show", "length": 1, "curves": [
        {"path": "Panel/Bt", "property": "localPosition.x", "keys": [[0, 0, 0, 4], [1, 4, 4, 0]]},
        {"path": "Panel", "property": "localEulerAngles.z", "keys": [{"time": 0, "value": 0, "out": 90}, {"time": 1, "value": 90, "in": 90}]},
        {"path": "Panel", "property": "localScale.y", "keys": [[0, 1], [1, 3]]},
        {"path": "Panel/Bt", "property": "active", "keys": [[0, 0, 0, "step"], [0.5, 1]]},
        {"property": "Effects.glow", "keys": [[0, 0, 0, 2], [1, 2, 2, 0]]},
        {"path": "Missing", "property": "localScale.x", "keys": [[0, 1]]}
    ]})");
    // Array keys read time, value, in tangent, out tangent. The tangents here match the slopes, so
    // the curves are straight: x is 4 * 0.25 = 1, the angle 90 * 0.25 = 22.5, glow 2 * 0.25 = 0.5.
    // The step key holds the button inactive until 0.5, and the curve whose path finds no object
    // is passed over.
    clip->Sample(root, 0.25f);
    EXPECT_FLOAT_EQ(button.GetTransform().LocalPosition().x, 1.0f);
    EXPECT_NEAR(panel.GetTransform().LocalEulerAngles().z, 22.5f, 1e-4f);
    EXPECT_FALSE(button.ActiveSelf());
    EXPECT_FLOAT_EQ(effects.glow, 0.5f);
    clip->Sample(root, 1.0f);
    EXPECT_FLOAT_EQ(panel.GetTransform().LocalScale().y, 3.0f);
    EXPECT_FLOAT_EQ(panel.GetTransform().LocalScale().x, 1.0f);  // untouched axes keep their value
    EXPECT_TRUE(button.ActiveSelf());
}

TEST_F(ClipTest, EventsFireOncePerPassAlsoWhenOneFrameJumpsPastTwo) {
    auto& player = root.AddComponent<ClipPlayer>();
    player.AddClip(Clip(R"({"name": "complete", "length": 1, "events": [
        {"time": 0.1, "function": "BeginShowBts"}, {"time": 0.2, "function": "PlayLayerFx"},
        {"time": 0.5, "function": "Say", "string": "half", "int": 7}]})"));
    std::vector<std::string> ended;
    player.SetEndCallback([&ended](const std::string& name) { ended.push_back(name); });
    ASSERT_TRUE(player.Play("complete"));
    // An unknown name is refused without disturbing the clip already playing, as the events below
    // show.
    EXPECT_FALSE(player.Play("nope"));
    // Six frames are 1.5 s, beyond the 1 s length, so a second end callback or a repeated event
    // would show up.
    for (int i = 0; i < 6; ++i) world.Tick();
    // Frame 1 advances 0.25 s: past 0.1 and 0.2 at once, in time order.
    EXPECT_EQ(log, (Log{"BeginShowBts@1", "PlayLayerFx@1", "half7"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"complete"}));
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(ClipTest, LoopingClipRepeatsItsEventsEveryPassAndNeverEnds) {
    auto& player = root.AddComponent<ClipPlayer>();
    player.AddClip(Clip(R"({"name": "waggle", "length": 0.3, "loop": true,
        "curves": [{"property": "localPosition.y", "keys": [[0, 0, 0, 10], [0.3, 3, 10, 0]]}],
        "events": [{"time": 0, "function": "BeginShowBts"}, {"time": 0.3, "function": "PlayLayerFx"}]})"));
    bool endCalled = false;
    player.SetEndCallback([&endCalled](const std::string&) { endCalled = true; });
    player.Play("waggle");
    // 0.25, 0.5 (wrap), 0.75 (wrap at 0.6), 1.0 (wrap at 0.9): 3 passes completed.
    for (int i = 0; i < 4; ++i) world.Tick();
    // At a wrap the finished pass comes first: frame 2 goes from 0.25 to 0.5, fires the event at
    // 0.3, then the one at 0 of the next pass.
    EXPECT_EQ(log, (Log{"BeginShowBts@1", "PlayLayerFx@2", "BeginShowBts@2", "PlayLayerFx@3",
                        "BeginShowBts@3", "PlayLayerFx@4", "BeginShowBts@4"}));
    EXPECT_FALSE(endCalled);
    EXPECT_TRUE(player.IsPlaying("waggle"));
    // 1.0 s less three passes of 0.3 s leaves 0.1 s.
    EXPECT_NEAR(player.Time(), 0.1f, 1e-4f);
    EXPECT_NEAR(root.GetTransform().LocalPosition().y, 1.0f, 1e-3f);  // linear-tangent curve at 0.1
    player.Stop();
    world.Tick();
    EXPECT_EQ(log.size(), 7u);
}

TEST_F(ClipTest, EventThatStopsTheClipEndsTheStep) {
    auto& player = root.AddComponent<ClipPlayer>();
    player.AddClip(Clip(R"({"name": "a", "length": 1, "events": [
        {"time": 0.05, "function": "Halt"}, {"time": 0.1, "function": "BeginShowBts"}]})"));
    // Both events fall inside the first 0.25 s frame, so the stop happens between them and the
    // second must be dropped. The handler gets the player itself, since events are delivered to
    // the registered component type.
    AnimationRegistry::Event<ClipPlayer>("Halt", [this](ClipPlayer& p, const AnimationEvent&) {
        log.push_back("halt");
        p.Stop();
    });
    player.Play("a");
    world.Tick();
    // A further frame shows that the dropped event is not delivered late.
    world.Tick();
    EXPECT_EQ(log, (Log{"halt"}));
}

// Points the process-wide assets setting at a folder of its own for the object's lifetime, so it
// must exist before a controller is loaded. The process id in the name keeps parallel test runs
// apart.
class TempAssets {
public:
    TempAssets()
        : m_folder(std::filesystem::temp_directory_path() / ("anim-test-" + std::to_string(::getpid()))) {
        // The UI subfolder is made up front because an output stream does not create directories.
        std::filesystem::create_directories(m_folder / "animations" / "UI");
        Settings::Instance().Set("folders.assets", m_folder.string());
    }
    ~TempAssets() {
        Settings::Instance().Remove("folders.assets");
        std::filesystem::remove_all(m_folder);
    }
    void Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // load reads it.
        std::ofstream(m_folder / "animations" / (name + ".json")) << text;
    }

private:
    std::filesystem::path m_folder;
};

TEST_F(ClipTest, AnimatorLoadsAControllerByNameAndFollowsItsStates) {
    TempAssets assets;
    assets.Write("UI/UIComplete", R"({
        "clips": [
            {"name": "intro", "length": 0.5, "events": [{"time": 0.5, "function": "BeginShowBts"}],
             "curves": [{"property": "localScale.x", "keys": [[0, 0], [0.5, 1]]}]},
            {"name": "idle", "length": 1, "loop": true}
        ],
        "states": [{"name": "Intro", "clip": "intro", "next": "Idle"}, {"name": "Idle", "clip": "idle"}],
        "defaultState": "Intro"
    })");
    auto& animator = root.AddComponent<Animator>();
    Log ends;
    animator.SetStateEndCallback([&ends](const std::string& state) { ends.push_back(state); });
    ASSERT_TRUE(animator.LoadController("UI/UIComplete"));
    // Loading already enters the default state and applies its first key, hence scale 0 before any
    // tick.
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Intro");
    EXPECT_FLOAT_EQ(root.GetTransform().LocalScale().x, 0.0f);
    world.Tick();
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-5f);
    world.Tick();
    EXPECT_EQ(log, (Log{"BeginShowBts@2"}));  // an event at the very end still fires
    // The second tick reaches 0.5 s, the end of the clip: the event fires, the end is reported,
    // the last key's scale stays and the animator moves on to Idle, all in one frame.
    EXPECT_EQ(ends, (Log{"Intro"}));
    EXPECT_FLOAT_EQ(root.GetTransform().LocalScale().x, 1.0f);
    const AnimatorStateInfo idle = animator.GetCurrentAnimatorStateInfo();
    EXPECT_EQ(idle.name, "Idle");
    EXPECT_TRUE(idle.loop);
    for (int i = 0; i < 6; ++i) world.Tick();
    // For a looping state the normalized time keeps counting passes: 6 * 0.25 s over a length of 1
    // s gives 1.5, not 0.5.
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime, 1.5f, 1e-4f);

    // Reactivation restarts the default state.
    root.SetActive(false);
    root.SetActive(true);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().name, "Intro");
}

TEST_F(ClipTest, TemplatesCarryPlayersWithTheirControllers) {
    TempAssets assets;
    // This controller lists no states, yet the Animator below still plays its clip.
    assets.Write("light", R"({"clips": [{"name": "light_waggle02", "length": 1, "loop": true,
        "curves": [{"property": "localEulerAngles.z", "keys": [[0, 0, 0, 40], [1, 40, 40, 0]]}]}]})");
    RegisterAnimationTemplateTypes();
    auto built = Templates::Build(world, Json::parse(R"({"name": "TipItem", "children": [
        {"name": "light_ani", "components": [{"type": "ClipPlayer", "controller": "light",
            "defaultClip": "light_waggle02", "playAutomatically": true}]},
        {"name": "card", "components": [{"type": "Animator", "controller": "light", "speed": 2}]}]})"));
    ASSERT_TRUE(built) << built.GetError().Message();
    auto* player = (*built)->FindChild("light_ani")->GetComponent<ClipPlayer>();
    EXPECT_TRUE(player->IsPlaying("light_waggle02"));
    auto* animator = (*built)->FindChild("card")->GetComponent<Animator>();
    world.Tick();
    // Speed 2 doubles the step: 0.25 s * 2 over a 1 s clip is 0.5. The ClipPlayer runs at normal
    // speed, so its angle is 40 * 0.25 = 10.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-5f);
    EXPECT_NEAR((*built)->FindChild("light_ani")->GetTransform().LocalEulerAngles().z, 10.0f, 1e-3f);
    // A controller that cannot be loaded fails the whole build.
    EXPECT_FALSE(Templates::Build(
        world, Json::parse(R"({"components": [{"type": "Animator", "controller": "none"}]})")));
}

TEST_F(ClipTest, BadControllersAndNamesAreRefused) {
    TempAssets assets;
    assets.Write("broken", R"({"clips": [{"name": "a"}], "states": [{"name": "S", "clip": "missing"}]})");
    assets.Write("notjson", "{");
    auto& animator = root.AddComponent<Animator>();
    // In turn: a state whose clip is not listed, malformed JSON, no such file, a path climbing out
    // of the folder and an absolute path.
    for (const char* name : {"broken", "notjson", "absent", "../escape", "/etc/passwd"}) {
        const Status status = animator.LoadController(name);
        EXPECT_FALSE(status) << name;
    }
    // S is named in the broken controller, so this shows that a refused load leaves no playable
    // state behind.
    EXPECT_FALSE(animator.Play("S"));
}

}  // namespace
}  // namespace engine
