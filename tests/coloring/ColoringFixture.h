#pragma once
// A private data folder, a frame loop, a worker pool and an HTTP client for the colouring's tests,
// and a parse run to its end the way the loader runs it.

#include "tests/core/CoreFilesFixture.h"
#include "tests/engine/svg/SvgTestSupport.h"

#include "coloring/parse/SvgParser.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/threads/WorkerPool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace coloringtest {

class Host : public engine::Component {};

// The SVG fixtures of tests/data/svg.
inline std::string Fixture(const std::string& name) { return svgtest::ReadFixture(name); }

class ColoringTest : public coretest::CoreFilesTest {
protected:
    void SetUp() override {
        CoreFilesTest::SetUp();
        serviceOwner.Provide(pool);
        serviceOwner.Provide(client);
    }

    // Frames with a little real time between them until done() holds (or 20 s passed).
    bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            world.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // A finished parse of the picture id with this document text.
    std::shared_ptr<Vantrel::Data::AbsSvgParser> ParsePicture(const std::string& id,
                                                              std::optional<std::string> svg) {
        Vantrel::Data::SvgInfo info;
        info._id = id;
        info._svgAsset = std::move(svg);
        auto parser = Vantrel::Data::SvgParserFactory::Parser(info);
        engine::TaskHandle task = host.StartTask(parser->Parse(info));
        EXPECT_TRUE(RunUntil([&] { return !task.IsRunning(); })) << "the parse never ended";
        return parser;
    }

    // The import path writes the cache after it has published; wait for the file.
    void WaitForFile(const std::string& path) {
        EXPECT_TRUE(RunUntil([&] { return engine::io::IsFile(path); })) << path;
        // The rename is the last step: once the file exists it is whole.
    }

    engine::World world{engine::ClockMode::Virtual};
    engine::HttpClient client{world.Hooks()};
    engine::WorkerPool pool{2};
    Host& host = world.CreateObject("Host").AddComponent<Host>();
};

}  // namespace coloringtest
