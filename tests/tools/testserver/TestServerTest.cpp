/*
 * Drives a TestServer over loopback sockets and runs the testserver program with bad arguments.
 * The fixture builds a fresh temporary folder and starts a server rooted at its www subfolder, so
 * a request that climbs out of the root has a real file to hit. Two tests send hand-written
 * requests through one socket helper and check the raw reply or the requests the server recorded.
 * The last starts the program as a separate process and checks its exit code and output, using the
 * fixture's running server to occupy a port.
 */
#include "tests/support/RunProgram.h"
#include "tools/testserver/TestServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

namespace tools {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;
using ::testing::StartsWith;

// Raw bytes over a socket: a client library would normalise the very paths under test.
std::string Exchange(int port, const std::string& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connect gives an empty reply, which then fails the caller's status line check.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return {};
    }
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply;
    char buffer[4096];
    // Reads until the peer closes (0) or an error (-1), without looking at Content-Length.
    // Requests therefore carry Connection: close; on a connection kept open, recv would go on
    // waiting after the full reply.
    for (ssize_t got; (got = ::recv(fd, buffer, sizeof(buffer), 0)) > 0;)
        reply.append(buffer, static_cast<size_t>(got));
    ::close(fd);
    return reply;
}

class TestServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string, and it holds the real folder name only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "testserver-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        m_folder = pattern;
        std::filesystem::create_directories(m_folder / "www" / "sub");
        // Sits beside www, not in it: one step above the root reaches it.
        std::ofstream(m_folder / "secret.txt") << "outside the root";
        std::ofstream(m_folder / "www" / "sub" / "page.txt") << "inside";
        auto started = TestServer::Start({.root = m_folder / "www"});
        ASSERT_TRUE(started) << started.GetError().Message();
        m_server = std::move(started).Value();
    }
    // The server goes first, so it is no longer running on the folder when that is deleted.
    void TearDown() override {
        m_server.reset();
        std::filesystem::remove_all(m_folder);
    }

    std::filesystem::path m_folder;
    std::unique_ptr<TestServer> m_server;
};

// In "/sub/../../secret.txt" the first ".." only returns to www and the second leaves it, so a
// check of the leading segment alone would miss it. "/%2e%2e/" is the same climb percent-encoded,
// and "/sub" exists but is a folder.
TEST_F(TestServerTest, ServesOnlyFilesInsideItsRoot) {
    const struct {
        const char* target;
        const char* statusLine;
    } cases[] = {
        {"/sub/page.txt", "HTTP/1.1 200"},
        {"/../secret.txt", "HTTP/1.1 404"},
        {"/sub/../../secret.txt", "HTTP/1.1 404"},
        {"/%2e%2e/secret.txt", "HTTP/1.1 404"},
        {"/sub", "HTTP/1.1 404"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string reply =
            Exchange(m_server->Port(),
                     std::string("GET ") + c.target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        EXPECT_THAT(reply, StartsWith(c.statusLine));
        EXPECT_THAT(reply, ::testing::Not(HasSubstr("outside the root")));
    }
}

TEST_F(TestServerTest, RecordsHeadersAsSentAndScriptsWinOverFiles) {
    // Scripts a path that also exists on disk with the text "inside", so the 503 and "busy" can
    // only come from the script.
    m_server->Script("/sub/page.txt", {.status = 503, .body = "busy", .headers = {{"Retry-After", "3"}}});
    const std::string reply = Exchange(m_server->Port(),
                                       "POST /sub/page.txt?x=1 HTTP/1.1\r\nHost: x\r\nzeta: 1\r\nAlpha: "
                                       "2\r\nzeta: 3\r\nContent-Length: 4\r\n"
                                       "Connection: close\r\n\r\nbody");
    EXPECT_THAT(reply, StartsWith("HTTP/1.1 503"));
    EXPECT_THAT(reply, HasSubstr("Retry-After: 3\r\n"));
    EXPECT_THAT(reply, HasSubstr("\r\n\r\nbusy"));

    // Looked up by path alone; the "?x=1" part is reported separately as the query.
    const auto requests = m_server->RequestsTo("/sub/page.txt");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].query, "x=1");
    EXPECT_EQ(requests[0].body, "body");
    // ElementsAre compares order and count as well, so sorting the headers, changing their case or
    // merging the two zeta lines would fail here.
    EXPECT_THAT(requests[0].headers,
                ElementsAre(Pair("Host", "x"), Pair("zeta", "1"), Pair("Alpha", "2"), Pair("zeta", "3"),
                            Pair("Content-Length", "4"), Pair("Connection", "close")));
}

// The program refuses what it cannot serve, with a message, before it would listen.
TEST_F(TestServerTest, TheProgramRefusesAMissingRootABadPortAndAPortInUse) {
    const std::string root = (m_folder / "www").string();
    // The fixture's server holds this port for the whole test, which makes the bind fail.
    const std::string inUse = std::to_string(m_server->Port());
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    };
    // Exit code 2 goes with arguments refused as given, 1 with well-formed ones that fail when
    // used: a port already taken, or a database path whose parent folder does not exist. 99999 is
    // above 65535, the highest port, and "80x" has a valid number only at its start.
    for (const Case& c : std::initializer_list<Case>{
             {{}, 2, "--root is required"},
             {{"--root", (m_folder / "missing").string()}, 2, "is not a folder"},
             {{"--root", (m_folder / "secret.txt").string()}, 2, "is not a folder"},
             {{"--root", root, "--port", "99999"}, 2, "--port takes a number from 0"},
             {{"--root", root, "--port", "80x"}, 2, "--port takes a number from 0"},
             {{"--root", root, "--port"}, 2, "--port takes a value"},
             {{"--root", root, "--verbose"}, 2, "unknown option --verbose"},
             {{"--root", root, "--clock", "yesterday"}, 2, "--clock takes a UTC instant"},
             {{"--root", root, "--port", inUse}, 1, "cannot bind"},
             {{"--root", root, "--resources", (m_folder / "missing").string()}, 2, "is not a folder"},
             {{"--root", root, "--database", (m_folder / "game.db").string()},
              2,
              "--database needs --resources"},
             {{"--root", root, "--resources", root, "--database", (m_folder / "no" / "game.db").string()},
              1,
              "cannot open the database"},
         }) {
        const test_support::ProgramOutcome outcome =
            test_support::RunProgram(TESTSERVER_PROGRAM, c.arguments);
        const std::string shown = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << shown << "\n" << outcome.output;
        EXPECT_THAT(outcome.output, HasSubstr(c.message)) << shown;
    }
    EXPECT_THAT(test_support::RunProgram(TESTSERVER_PROGRAM, {"--help"}).output,
                StartsWith("usage: testserver"));
}

}  // namespace
}  // namespace tools
