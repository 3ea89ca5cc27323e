#pragma once
// Lays out a folder that a TestServer serves as the resource server, from the game's own shipped
// assets, so the content the game carries built-in can also arrive "from the server":
//   <env>/Android/manifest.json, <env>/Android/<id>.zip   the picture packages and their manifest
//   <env>/Thumbnails/<id>_colthu.png                        each picture's thumbnail
//   <env>/DataConfig/<table>.json                           the built-in data tables
//   gamedata/<resource>.json, Cards_custom.json             the stand-in game server's resources
//   gamedata/mails.json                                      the welcome mail every player receives
// for each environment folder "alpha", "beta" and "production".

#include "engine/core/Result.h"

#include <filesystem>

namespace tools {

// assets: the game's assets folder (pictures/ and Base/JsonData/ are read). Files already in out
// are replaced.
[[nodiscard]] engine::Status LayResourceFolder(const std::filesystem::path& assets,
                                               const std::filesystem::path& out);

}  // namespace tools
