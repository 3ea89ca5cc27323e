#pragma once
// A headless session of the game playing one input script past the tutorial, and what its log and
// screenshots say.

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

#include "engine/image/Image.h"
#include "engine/io/Io.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

inline int Count(const std::string& text, const std::string& fragment) {
    int count = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++count;
    return count;
}

// Pixels within 24 of (r, g, b) in a rectangle of a 540 x 960 screenshot (rows from the top); -1
// when the file is missing or of another size.
inline int PixelsNear(const std::filesystem::path& shot, int left, int top, int right, int bottom, int r,
                      int g, int b) {
    auto bytes = engine::io::ReadBytes(shot);
    if (!bytes) return -1;
    auto image = engine::DecodePng(*bytes);
    if (!image || image->width != 540 || image->height != 960) return -1;
    int near = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const std::uint8_t* p = image->PixelAt(x, image->height - 1 - y);
            if (std::abs(p[0] - r) <= 24 && std::abs(p[1] - g) <= 24 && std::abs(p[2] - b) <= 24) ++near;
        }
    return near;
}

struct HeadlessSession {
    ProgramOutcome outcome;
    std::filesystem::path shots;
};

// The game with its data in temp/data and its screenshots in temp/shots, consent given, past the
// tutorial, with the further settings ("key=value").
inline HeadlessSession PlayHeadless(const std::string& game, const TempFolder& temp,
                                    const std::string& script, std::vector<std::string> settings) {
    HeadlessSession session{{}, temp.Path() / "shots"};
    std::filesystem::create_directories(session.shots);
    std::vector<std::string> arguments = {
        "--headless", "--virtual-clock",      "--data-dir", (temp.Path() / "data").string(),
        "--output",   session.shots.string(), "--script",   script,
        "--set",      "consent=yes",          "--set",      "start.tutorial=false"};
    for (std::string& setting : settings) {
        arguments.push_back("--set");
        arguments.push_back(std::move(setting));
    }
    session.outcome = RunProgram(game, std::move(arguments));
    return session;
}

}  // namespace test_support
