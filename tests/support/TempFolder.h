/*
 * Makes a uniquely named directory on construction and deletes it with its contents on
 * destruction; it can't be copied, since two owners would delete the same folder.
 */
#pragma once
// A fresh folder per test under the system temp folder, removed afterwards.

#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>
#include <unistd.h>

namespace test_support {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "game_test_XXXXXX").string();
        // mkdtemp replaces the X's in place, so m_path is taken from the pattern afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        m_path = pattern;
    }
    ~TempFolder() {
        std::error_code code;
        std::filesystem::remove_all(m_path, code);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace test_support
