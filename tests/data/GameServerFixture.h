#pragma once
// A fresh game for each test: the process state reset, private data folders, a virtual-clock
// world with the HTTP client and the game-server client, and the stand-in game server on loopback
// with every game-server address setting pointing at it.

#include "data/HttpClientManager.h"

#include "engine/core/EngineServices.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "tests/support/TempFolder.h"
#include "tools/testserver/GameServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace datatest {

// Every answer a callback received.
struct Answers {
    std::vector<VX::HttpResponseMessage> received;
    [[nodiscard]] VX::HttpResponseCallback Callback() {
        return [this](const VX::HttpResponseMessage& message) { received.push_back(message); };
    }
};

class GameServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        auto& settings = engine::Settings::Instance();
        settings.Set("folders.persistent", (m_folder.Path() / "data").string());
        settings.Set("folders.appData", (m_folder.Path() / "app").string());
        std::filesystem::create_directories(Resources());
        auto started = tools::TestServer::Start({});
        ASSERT_TRUE(started) << started.GetError().Message();
        server = std::move(started).Value();
        auto attached = tools::GameServer::Attach(
            *server, {.resources = Resources(), .database = m_folder.Path() / "game.db"});
        ASSERT_TRUE(attached) << attached.GetError().Message();
        game = std::move(attached).Value();
        settings.Set("server.production", server->Url("/"));
        settings.Set("server.alpha", server->Url("/alpha/"));
        settings.Set("server.beta", server->Url("/beta/"));
        services.Provide(httpClient);
        engine::Object& object = world.CreateObject("HttpClientManager");
        client = &object.AddComponent<VX::HttpClientManager>();
    }
    void TearDown() override {
        if (server) server->Stop();
        services.Clear();
        engine::ResetProcessState();
    }

    [[nodiscard]] std::filesystem::path Resources() const { return m_folder.Path() / "resources"; }
    void WriteResource(const std::string& name, const std::string& text) const {
        std::ofstream(Resources() / name, std::ios::binary) << text;
    }
    // The identity of a logged-in player, copied into the client as the account layer does.
    tools::GameServer::Identity LogIn(const std::string& device = "device-1") {
        tools::GameServer::Identity identity = game->Login(device);
        client->userId = identity.userId;
        client->token = identity.token;
        client->sceneId = identity.sceneId;
        client->version = "1.2.3";
        return identity;
    }
    // Frames with a little real time between them until count answers arrived (or 10 s passed).
    void WaitFor(const Answers& answers, std::size_t count = 1) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (answers.received.size() < count && std::chrono::steady_clock::now() < deadline) {
            world.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(answers.received.size(), count);
    }
    [[nodiscard]] static nlohmann::json Parsed(const std::string& text) {
        return nlohmann::json::parse(text, nullptr, false);
    }

    std::unique_ptr<tools::TestServer> server;
    std::unique_ptr<tools::GameServer> game;
    engine::World world{engine::ClockMode::Virtual};
    engine::HttpClient httpClient{world.Hooks()};
    engine::EngineServices services;
    VX::HttpClientManager* client = nullptr;

private:
    test_support::TempFolder m_folder;
};

}  // namespace datatest
