// The account binding's buffer reader over arbitrary bytes: the input is an event buffer (type at
// 0, record from 4) and, read from 0, a constant-data buffer. No read may leave the bytes, and any
// identity read builds a login data text that parses back as exactly its three members.
#include "data/account/AccountRecords.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> buffer(data, size);
    GameDataResponse response;
    (void)response.setData(buffer, 4);
    HttpResponse http;
    (void)http.setData(buffer, 4);
    GameConstData identity;
    if (identity.setData(buffer, 0)) {
        const std::string login = CombineJsonMethod(identity.userId, identity.sceneId, identity.token);
        const auto parsed = nlohmann::json::parse(login, nullptr, false);
        if (parsed.is_discarded() || parsed.size() != 3) std::abort();
    }
    return 0;
}
