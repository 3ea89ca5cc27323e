#pragma once
// The record of one remote UI texture as the game data keeps it (a JSON object of text fields),
// checked on the way in: its name and form become a file name on the device, so both are limited
// to letters, digits, '_', '.' and '-' without "..", and its version must be a whole number.

#include "engine/core/Result.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

struct TextureAssetV0 {
    std::string id;
    std::string name;
    std::string form;
    std::string path;  // folder below the resource base URI, joined to name without a separator
    std::string isValid;
    std::string version;

    // A refused record is a data error, named in the message.
    [[nodiscard]] static engine::Result<TextureAssetV0> FromJson(const nlohmann::json& row);
    [[nodiscard]] nlohmann::json ToJson() const;

    // Checked by FromJson.
    [[nodiscard]] std::int32_t Version() const;
    // Resource base URI + path + name + "." + form.
    [[nodiscard]] std::string ServerPath() const;
    // "<persistent>/TextureCache/<name>.<form>"; makes the folder on first use.
    [[nodiscard]] const std::string& LocalPath() const;

private:
    mutable std::string localPath;
};
