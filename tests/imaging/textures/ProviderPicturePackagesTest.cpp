// The canvas's package source through the package provider: a built-in picture's file, and a
// package the provider cannot give handed to the next source.

#include "imaging/textures/ProviderPicturePackages.h"

#include "data/AssetProvider.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

class Host : public engine::Component {};

// Runs a package source's coroutines from plain test code by ticking a world by hand until they
// finish.
class ProviderPicturePackagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, so that the folder setting and the provider component below start without
        // leftovers of an earlier test.
        engine::ResetProcessState();
        engine::Settings::Instance().Set("folders.persistent", (m_folder.Path() / "data").string());
        world.CreateObject("AssetProvider").AddComponent<AssetProvider>().UseSimulatedPath = true;
    }
    void TearDown() override { engine::ResetProcessState(); }

    PackageFile Load(PicturePackages& packages, std::string name, std::string file) {
        std::optional<PackageFile> out;
        // The lambda captures nothing and takes all it needs as parameters: a coroutine copies its
        // parameters into its frame, while captures stay in the lambda object.
        auto run = [](PicturePackages* source, std::string n, std::string f,
                      std::optional<PackageFile>* result) -> engine::Task<> {
            engine::Task<PackageFile> load = source->LoadPackageFile(std::move(n), std::move(f));
            *result = co_await std::move(load);
        };
        engine::TaskHandle handle = host.StartTask(run(&packages, std::move(name), std::move(file), &out));
        // The limit is wall-clock time, with a short sleep per tick, so that work outside this
        // thread gets time to finish.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!handle.IsFinished() && std::chrono::steady_clock::now() < deadline) {
            world.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // An EXPECT and an empty result, because the ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(out);
        return out ? std::move(*out) : PackageFile{};
    }
    // Through the reader a worker job would call; the frames it took to find it, in ticks.
    PackageFile Find(PicturePackages& packages, std::string name, std::string file, int* ticks = nullptr) {
        std::optional<PackageFileReader> out;
        auto run = [](PicturePackages* source, std::string n, std::string f,
                      std::optional<PackageFileReader>* result) -> engine::Task<> {
            engine::Task<PackageFileReader> found = source->FindPackageFile(std::move(n), std::move(f));
            *result = co_await std::move(found);
        };
        engine::TaskHandle handle = host.StartTask(run(&packages, std::move(name), std::move(file), &out));
        // Counts ticks without sleeping, at most 1000. Zero means that the task finished inside
        // StartTask, before any tick.
        int ticked = 0;
        for (; !handle.IsFinished() && ticked < 1000; ++ticked) world.Tick();
        if (ticks) *ticks = ticked;
        EXPECT_TRUE(out);
        return out ? (*out)() : PackageFile{};
    }

    // The order of these members matters: host is initialised from world, and destruction runs in
    // reverse, so the world goes before m_folder.
    test_support::TempFolder m_folder;
    engine::World world;
    Host& host = world.CreateObject("host").AddComponent<Host>();
};

TEST_F(ProviderPicturePackagesTest, ABuiltInPictureOpensThroughTheProvider) {
    ProviderPicturePackages packages;
    PackageFile file = Load(packages, "apple", "result.json");
    ASSERT_EQ(file.status, PackageFileStatus::Loaded) << file.error;
    EXPECT_EQ(static_cast<char>(file.bytes.front()), '{');
    // FileMissing means the package was found but has no such file; a package that cannot be had
    // gives PackageFailed, as the next test shows.
    EXPECT_EQ(Load(packages, "apple", "nothing.png").status, PackageFileStatus::FileMissing);
    // Once the manifest is in, the reader of a package at hand comes in the frame that asks.
    int ticks = -1;
    PackageFile found = Find(packages, "apple", "result.json", &ticks);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(found.status, PackageFileStatus::Loaded) << found.error;
    EXPECT_EQ(found.bytes, file.bytes);
    EXPECT_EQ(Find(packages, "apple", "nothing.png").status, PackageFileStatus::FileMissing);
}

TEST_F(ProviderPicturePackagesTest, APackageTheProviderLacksGoesToTheNextSource) {
    std::filesystem::create_directories(m_folder.Path() / "unpacked" / "extra");
    std::ofstream(m_folder.Path() / "unpacked" / "extra" / "result.json") << "{}";
    // Only this folder source knows "extra". It is passed by pointer, so it is declared before the
    // provider source and outlives it.
    FolderPicturePackages folder(m_folder.Path() / "unpacked");
    ProviderPicturePackages packages(&folder);
    EXPECT_EQ(Load(packages, "extra", "result.json").status, PackageFileStatus::Loaded);
    // With no next source the same request ends in PackageFailed, which shows that the success
    // above came from the folder.
    ProviderPicturePackages alone;
    EXPECT_EQ(Load(alone, "extra", "result.json").status, PackageFileStatus::PackageFailed);
    EXPECT_EQ(Find(packages, "extra", "result.json").status, PackageFileStatus::Loaded);
    EXPECT_EQ(Find(alone, "extra", "result.json").status, PackageFileStatus::PackageFailed);
}

}  // namespace
