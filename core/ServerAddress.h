#pragma once
// Server addresses come from settings, so a run can point the game at a stand-in server. Plain HTTP
// is accepted only for the loopback host: anywhere else the identity headers and the player's data
// would cross the network readable by anyone on the way. The scheme and host are the URL parser's
// (engine/net/Url.h), never read from the text by hand.

#include <string>
#include <string_view>

// The address as given when it is HTTPS or plain HTTP to loopback; any other plain-HTTP address
// is answered in its HTTPS form, with a warning naming the setting. A missing trailing "/" is added.
// An address that does not parse as a URL with a host is answered empty (no server), with a warning.
[[nodiscard]] std::string SecureServerAddress(std::string_view settingKey, std::string_view address);
