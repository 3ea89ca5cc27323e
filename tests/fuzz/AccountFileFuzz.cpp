// The native account library's stored file over arbitrary text: it reads as damaged or as an
// account, never throws, and an account it reads writes back to a file that reads as the same
// identity, revision and state.
#include "platform/serversdk/AccountFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    serversdk::InstallationKey key{};
    key.fill(7);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const serversdk::DecodedAccount decoded = serversdk::DecodeAccountFile(text, key);
    if (decoded.state != serversdk::FileState::Read) return 0;
    const serversdk::LocalAccount& account = decoded.account;
    const serversdk::DecodedAccount again =
        serversdk::DecodeAccountFile(EncodeAccountFile(account, key), key);
    if (again.state != serversdk::FileState::Read || again.account.userId != account.userId ||
        again.account.token != account.token || again.account.sceneId != account.sceneId ||
        again.account.revision != account.revision || again.account.dirty != account.dirty ||
        !again.account.gameData.is_object())
        std::abort();
    return 0;
}
