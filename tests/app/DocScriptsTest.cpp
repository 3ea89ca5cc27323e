// Every documented session that no other test plays: each docs/**/*.script is run headless as its
// header's run line says (the data and output folders made temporary), or with the quiet defaults
// when it has none, and must end as a finished script does, every screenshot written. A script
// that a test of its own names is left to that test.

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The scripts under docs/ whose file name no test source mentions (this one aside).
std::vector<fs::path> UntestedScripts() {
    const fs::path root = SOURCE_ROOT;
    std::string testSources;
    for (const auto& entry : fs::recursive_directory_iterator(root / "tests")) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || path.filename() == "DocScriptsTest.cpp") continue;
        const std::string extension = path.extension().string();
        if (extension == ".cpp" || extension == ".h" || extension == ".txt" || extension == ".cmake")
            testSources += ReadText(path);
    }
    std::vector<fs::path> scripts;
    for (const auto& entry : fs::recursive_directory_iterator(root / "docs")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".script") continue;
        if (testSources.find(entry.path().filename().string()) == std::string::npos)
            scripts.push_back(entry.path());
    }
    std::ranges::sort(scripts);
    return scripts;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The arguments of the header's run line ("# build/.../app/game ...", continued by a trailing
// backslash), without the program; none when the header has no such line.
std::vector<std::string> RunLineArguments(const fs::path& script) {
    std::ifstream in(script);
    std::vector<std::string> arguments;
    bool inRunLine = false;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] != '#') break;
        std::vector<std::string> words = Words(line.substr(1));
        if (!inRunLine) {
            const auto game = std::ranges::find_if(
                words, [](const std::string& word) { return word.ends_with("app/game"); });
            if (game == words.end()) continue;
            words.erase(words.begin(), game + 1);
            inRunLine = true;
        }
        const bool continued = !words.empty() && words.back() == "\\";
        if (continued) words.pop_back();
        arguments.insert(arguments.end(), words.begin(), words.end());
        if (!continued) break;
    }
    return arguments;
}

// The run line's arguments with the script, data and output folders put where the test says, and
// the headless virtual-clock run a test needs.
std::vector<std::string> SessionArguments(const fs::path& script, const fs::path& data, const fs::path& out) {
    std::vector<std::string> given = RunLineArguments(script);
    if (given.empty())
        given = {"--headless", "--virtual-clock", "--set", "consent=yes", "--set", "start.tutorial=false"};
    std::vector<std::string> arguments = {"--script",    script.string(), "--data-dir",
                                          data.string(), "--output",      out.string()};
    std::set<std::string> flags;
    for (std::size_t i = 0; i < given.size(); ++i) {
        const std::string& word = given[i];
        if (word == "--script" || word == "--data-dir" || word == "--output") {
            ++i;  // replaced above
            continue;
        }
        flags.insert(word);
        arguments.push_back(word);
    }
    for (const char* needed : {"--headless", "--virtual-clock"})
        if (!flags.contains(needed)) arguments.push_back(needed);
    return arguments;
}

// The screenshot names the script asks for.
std::vector<std::string> Screenshots(const fs::path& script) {
    std::ifstream in(script);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        const std::vector<std::string> words = Words(line);
        if (words.size() == 2 && words[0] == "screenshot") names.push_back(words[1]);
    }
    return names;
}

std::string TestName(const testing::TestParamInfo<fs::path>& info) {
    std::string name = fs::relative(info.param, fs::path(SOURCE_ROOT) / "docs").replace_extension().string();
    std::ranges::replace_if(
        name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

class DocScriptsTest : public testing::TestWithParam<fs::path> {};

TEST_P(DocScriptsTest, PlaysToItsEndWithEveryScreenshot) {
    const fs::path& script = GetParam();
    test_support::TempFolder temp;
    const fs::path data = temp.Path() / "data";
    const fs::path out = temp.Path() / "out";
    fs::create_directories(out);
    const test_support::ProgramOutcome outcome =
        test_support::RunProgram(GAME_PROGRAM, SessionArguments(script, data, out));
    ASSERT_EQ(outcome.exitCode, 0) << script << "\n" << outcome.output;
    for (const std::string& shot : Screenshots(script))
        EXPECT_TRUE(fs::exists(out / shot)) << script << ": " << shot;
}

TEST(DocScriptsRunLine, TheHeaderGivesTheArgumentsAndTheTestItsFolders) {
    test_support::TempFolder temp;
    const fs::path script = temp.Path() / "a.script";
    std::ofstream(script) << "# Run:\n# build/release/app/game --headless --set a=b --data-dir DATA \\\n"
                             "#     --script docs/a.script --output OUT\n# more words\ndown 0 1 2\n";
    const std::vector<std::string> arguments = SessionArguments(script, "/d", "/o");
    const std::vector<std::string> expected = {
        "--script", script.string(), "--data-dir", "/d",  "--output",
        "/o",       "--headless",    "--set",      "a=b", "--virtual-clock"};
    EXPECT_EQ(arguments, expected);
}

INSTANTIATE_TEST_SUITE_P(Docs, DocScriptsTest, testing::ValuesIn(UntestedScripts()), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DocScriptsTest);

}  // namespace
