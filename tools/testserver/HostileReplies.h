#pragma once
// Replies of a hostile server, by name, for TestServer::ScriptEveryPath (and `testserver --hostile`):
//   huge             a 1 GiB body with its length announced
//   chunked          a 1 GiB body in chunks, no length announced
//   drip             a short JSON reply, one byte every five seconds
//   silent           the request is taken and never answered
//   truncated        a JSON reply whose connection closes half-way through the announced length
//   garbage          bytes that are no text at all
//   wrong-types      JSON with every member the game and the account read of the wrong type
//   deep             JSON nested 100,000 arrays deep
//   redirect-host    307 to the same path on another host (otherOrigin)
//   redirect-scheme  301 to a file: URL (a scheme the game must never follow to)
//   gzip-bomb        256 MiB of zeros gzip-compressed to a few hundred KB, as a gzip-encoded body

#include "tools/testserver/TestServer.h"

#include "engine/core/Result.h"

#include <array>
#include <string_view>

namespace tools {

inline constexpr std::array<std::string_view, 11> kHostileModes = {
    "huge",        "chunked", "drip",          "silent",          "truncated", "garbage",
    "wrong-types", "deep",    "redirect-host", "redirect-scheme", "gzip-bomb"};

// otherOrigin ("http://host:port") is where the redirects point.
[[nodiscard]] engine::Result<ScriptedReply> HostileReply(std::string_view mode, std::string_view otherOrigin);

}  // namespace tools
