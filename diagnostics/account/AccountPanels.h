#pragma once
// What both account test panels share. The native account library's answers as they may show and
// log them: like the rest of the game, they never show the login token, show the player id only
// masked, and show game data only by its size and the names of its members, never their values.
// And the library itself: the process has one, so while a panel lives the panels take its events
// and the game's offline account hears none of them (a test login never becomes the player's).

#include "data/account/AccountRecords.h"

#include <string>
#include <string_view>

namespace diagnostics {

// The login data text {"userId", "sceneId", "token"}; any other text by its size.
[[nodiscard]] std::string RedactedLoginData(std::string_view data);
// A game data text (a JSON object); any other text by its size.
[[nodiscard]] std::string RedactedGameData(std::string_view data);

// The log lines of the library's events both account panels hear.
[[nodiscard]] std::string GameDataCallbackLine(const GameDataResponse& response);
[[nodiscard]] std::string LoginCallbackLine(const GameDataResponse& response);

// Called by each panel at its creation and at its end; the account hears again after the last.
void TakeAccountLibrary();
void ReleaseAccountLibrary();

}  // namespace diagnostics
