#pragma once
// The diagnostics scene as the game builds it, in a virtual-clock world of its own over a fresh
// data folder: the shipped scene file, its buttons pressed through their click events, the
// library's event poller the data module makes in the game, and the console's lines.

#include "diagnostics/DiagnosticsConsole.h"
#include "diagnostics/Module.h"
#include "diagnostics/TestAction.h"

#include "data/account/KeepAccountUtils.h"
#include "platform/serversdk/ServerSdk.h"

#include "engine/core/EngineServices.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Ui.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace diagnostics_test {

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        engine::Settings::Instance().Set("folders.persistent", m_folder.Path().string());
        engine::RegisterUiTypes();
        DiagnosticsModule().registerTypes();
        world = std::make_unique<engine::World>(engine::ClockMode::Virtual);
    }
    // The objects first (their destroy hooks may reach a service), then the services that hook
    // into the world, then the world.
    void TearDown() override {
        world->DestroyAllObjects();
        services.Clear();
        world.reset();
        engine::ResetProcessState();
    }

    // The shipped scene's root object, built and started (its Awake and Start have run).
    engine::Object& BuildScene() {
        const auto scene = engine::Resources::LoadJson("Scenes/diagnostics");
        EXPECT_TRUE(scene && scene->contains("objects"));
        auto built = engine::Templates::Build(*world, (*scene)["objects"][0]);
        EXPECT_TRUE(built) << built.GetError().Message();
        root = *built;
        world->Tick();
        return *root;
    }
    // The account library's poller, as the data module adds it in the game; earlier tests' events
    // of the process-wide library are drained first.
    void AddLibraryPoller() {
        auto* getEvent =
            reinterpret_cast<decltype(::getEvent)*>(KeepAccountUtils::FromBuiltLibrary("getEvent"));
        ASSERT_NE(getEvent, nullptr) << "the native account library did not load";
        std::vector<std::uint8_t> buffer(KeepAccountUtils::len);
        while (getEvent(buffer.data(), static_cast<std::int32_t>(buffer.size())) == 1) {
        }
        world->CreateObject("OfflineAccountManager").AddComponent<KeepAccountUtils>();
    }

    [[nodiscard]] engine::Object& Node(const std::string& path) const {
        engine::Object* node = root->FindChild(path);
        EXPECT_NE(node, nullptr) << path;
        return *node;
    }
    // A click on the button, through the listeners its scene wired.
    void Press(const std::string& path) {
        auto* button = Node(path).GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->onClick.Invoke();
        world->Tick();
    }
    [[nodiscard]] std::string TextOf(const std::string& path) const {
        auto* text = Node(path).GetComponent<engine::Text>();
        return text ? text->GetText() : "<no text>";
    }
    [[nodiscard]] bool Shown(const std::string& path) const { return Node(path).ActiveInHierarchy(); }
    [[nodiscard]] static bool Logged(const std::string& fragment) {
        const auto lines = DiagnosticsConsole::RecentLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
    }

    // Frames of the virtual clock, a little real time apart, until done() or 10 s of real time.
    bool TickUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            world->Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void TickSeconds(double seconds) {
        const double end = world->Time().realtimeSinceStartup + seconds;
        while (world->Time().realtimeSinceStartup + 1e-6 < end) world->Tick();
    }

    engine::EngineServices services;
    std::unique_ptr<engine::World> world;
    engine::Object* root = nullptr;

private:
    test_support::TempFolder m_folder;
};

}  // namespace diagnostics_test
