#pragma once
// A fresh game for each account test: the process state reset, a data folder per run, the
// preference store of that folder, a virtual-clock world with the binding and the offline account
// on one object, a popup queue that keeps its triggers, and the real native library opened as the
// game opens it, with its list and store calls counted on the way through.

#include "data/account/KeepAccountUtils.h"
#include "data/account/OfflineAccountManager.h"

#include "core/ExceptionReports.h"
#include "ui/PopUpManager.h"

#include "engine/core/EngineServices.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/serversdk/ServerSdk.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace account_test {

struct ListCall {
    std::string key;
    std::string value;
    bool isAdd = false;
    bool operator==(const ListCall&) const = default;
};

struct Calls {
    std::vector<ListCall> lists;
    int stores = 0;
};

inline Calls& TheCalls() {
    static Calls calls;
    return calls;
}

extern "C" inline void CountingListOperation(const char* key, const char* val, std::int32_t isAdd,
                                             std::uint8_t* buffer) {
    TheCalls().lists.push_back({key, val, isAdd != 0});
    reinterpret_cast<decltype(::doOfflineOperationByList)*>(
        KeepAccountUtils::FromBuiltLibrary("doOfflineOperationByList"))(key, val, isAdd, buffer);
}

extern "C" inline void CountingOperation(std::int32_t code, std::uint8_t* buffer, std::int32_t size) {
    if (code == serversdk::kStoreRecord) ++TheCalls().stores;
    reinterpret_cast<decltype(::doOfflineOperation)*>(
        KeepAccountUtils::FromBuiltLibrary("doOfflineOperation"))(code, buffer, size);
}

class RecordingReports final : public ExceptionReports {
public:
    void ReportException(std::string_view message, LogSeverity, CustomLogType) override {
        messages.emplace_back(message);
    }
    std::vector<std::string> messages;
};

class AccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        TheCalls() = {};
        KeepAccountUtils::UseLibrary([](const char* name) -> void* {
            const std::string function = name;
            if (function == "doOfflineOperationByList")
                return reinterpret_cast<void*>(&CountingListOperation);
            if (function == "doOfflineOperation") return reinterpret_cast<void*>(&CountingOperation);
            return KeepAccountUtils::FromBuiltLibrary(name);
        });
        DrainLibrary();
        services.Provide<ExceptionReports>(reports);
        OfflineAccountManager::LoginCallback().Subscribe(this,
                                                         [this](int code) { loginCodes.push_back(code); });
        StartRun("run1");
    }
    void TearDown() override {
        OfflineAccountManager::LoginCallback().Unsubscribe(this);
        world.reset();
        services.Clear();
        prefs.reset();
        engine::ResetProcessState();
    }

    // Events an earlier test left in the process-wide library.
    static void DrainLibrary() {
        auto* getEvent =
            reinterpret_cast<decltype(::getEvent)*>(KeepAccountUtils::FromBuiltLibrary("getEvent"));
        ASSERT_NE(getEvent, nullptr) << "the native account library did not load";
        std::vector<std::uint8_t> buffer(KeepAccountUtils::len);
        while (getEvent(buffer.data(), static_cast<std::int32_t>(buffer.size())) == 1) {
        }
    }

    // A new run of the game over the data folder of that name: its own store, world and account.
    void StartRun(const std::string& folderName, const std::string& device = "device-1") {
        if (world) world.reset();
        auto& settings = engine::Settings::Instance();
        settings.Set("folders.persistent", (m_folder.Path() / folderName).string());
        settings.Set("device.id", device);
        std::filesystem::create_directories(m_folder.Path() / folderName);
        prefs = engine::PreferenceStore::Open(m_folder.Path() / folderName / "preferences.sqlite");
        services.Replace<engine::PreferenceStore>(*prefs);
        world = std::make_unique<engine::World>(engine::ClockMode::Virtual);
        engine::Object& popupObject = world->CreateObject("PopUpManager");
        popups = &popupObject.AddComponent<PopUpManager>();
        // A page kind the test never shows: triggers stay queued.
        popups->InitData({PopupConfig{PopUpType::Social, 1, "9999", 2, "UI/Popups/UISocialPopup", false}});
        services.Provide<PopupQueue>(*popups);
        engine::Object& object = world->CreateObject("OfflineAccountManager");
        object.AddComponent<KeepAccountUtils>();
        account = &object.AddComponent<OfflineAccountManager>();
        loginCodes.clear();
    }

    // Starts the account and waits for the login callback.
    void LogIn(const std::string& server = "") {
        engine::Settings::Instance().Set("account.server", server);
        const std::size_t before = loginCodes.size();
        ASSERT_TRUE(OfflineAccountManager::Init(""));
        ASSERT_TRUE(TickUntil([&] { return loginCodes.size() > before; })) << "no login result";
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
        const double end = world->Time().time + seconds;
        while (world->Time().time + 1e-6 < end) world->Tick();
    }

    [[nodiscard]] std::vector<std::string> QueuedSocialTriggers() const {
        std::vector<std::string> triggers;
        for (const PopUpTrigger& trigger :
             popups->popUpDataDict().at(PopUpType::Social)._triggerData.triggerList)
            triggers.push_back(trigger.value_or("<null>"));
        return triggers;
    }
    // The account's game data as the library holds it.
    [[nodiscard]] static std::string AccountData() {
        return KeepAccountUtils::GetInstance().LoadGameData().data;
    }

    engine::EngineServices services;
    RecordingReports reports;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<engine::World> world;
    PopUpManager* popups = nullptr;
    OfflineAccountManager* account = nullptr;
    std::vector<int> loginCodes;

private:
    test_support::TempFolder m_folder;
};

}  // namespace account_test
