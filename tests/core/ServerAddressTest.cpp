/*
 * Runs a table of configured addresses through SecureServerAddress: plain http is kept for the
 * loopback hosts, other http addresses become https, a missing final slash is added, and an empty
 * address stays empty.
 */
#include "core/ServerAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ServerAddressTest, PlainHttpOnlyToLoopbackAndAlwaysAFolder) {
    struct Case {
        const char* given;
        const char* used;
    };
    // The host counts as a whole: 127.0.0.1.example.com merely begins like the loopback address
    // and so gets https.
    const Case cases[] = {
        {"https://gameserver.example.com/", "https://gameserver.example.com/"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/"},
        // Paths are appended to the address: without its "/" a login would go to ":8080login".
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/"},
        {"http://localhost:8080/files", "http://localhost:8080/files/"},
        {"http://[::1]:9000", "http://[::1]:9000/"},
        {"http://gameserver.example.com", "https://gameserver.example.com/"},
        {"http://127.0.0.1.example.com/", "https://127.0.0.1.example.com/"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SecureServerAddress("server.production", c.given), c.used) << c.given;
}

}  // namespace
