/*
 * Runs HttpClient against a TestServer on this machine and checks its answers, errors, limits,
 * file downloads, redirects and cancellation. A test scripts the server, sends a request and then
 * drives the frame hooks with RunFrame or RunUntil, because answers are handed out during frames
 * and not inside the call that sends. The result arrives through the callback and also stays in
 * the HttpHandle. Each test has its own folder, holding the server's root and the download target.
 * Settings are shared by the whole process, so tests that change one remove it again.
 */
#include "engine/net/HttpClient.h"
#include "engine/net/LocalFiles.h"

#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "tools/testserver/TestServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Pair;

constexpr std::uint64_t kMiB = 1024 * 1024;

// mkdtemp fills in the X characters and creates the folder. An empty path reports failure, which
// SetUp turns into a failed test.
std::filesystem::path MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "net-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, so a missing file and an empty one
    // look the same here.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, std::string_view content) {
    // Opening this way cuts an existing file to nothing first. The temporary stream is closed at
    // the end of the statement, so the content is written out before the next line runs.
    std::ofstream(path, std::ios::binary) << content;
}

std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    // Directory order is not fixed, so the names are sorted. Hidden files are listed too, which is
    // how tests notice a temporary file beside a target.
    std::sort(names.begin(), names.end());
    return names;
}

// Memory of this process now in RAM, taken from the VmRSS line in kB: "VmRSS: 2048 kB" gives 2048
// * 1024 = 2097152. stoull skips the blanks in front and stops at the unit. The result is 0 when
// the line cannot be found.
std::uint64_t ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
    return 0;
}

// A self-signed certificate for 127.0.0.1, which no trust store vouches for.
bool WriteSelfSignedCertificate(const std::filesystem::path& certPath, const std::filesystem::path& keyPath) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    bool written = false;
    if (key && cert) {
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from now for 3600 seconds, so expiry is not the reason for a refusal during the
        // test.
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name, which together with signing by its own key makes
        // the certificate self-signed.
        X509_set_issuer_name(cert, name);
        FILE* certFile = std::fopen(certPath.c_str(), "w");
        FILE* keyFile = std::fopen(keyPath.c_str(), "w");
        // The signature covers the fields set above, so signing comes after them. The chain stops
        // at the first failure, and both files are known to be open before anything is written to
        // them.
        written = X509_sign(cert, key, EVP_sha256()) > 0 && certFile && keyFile &&
                  PEM_write_X509(certFile, cert) &&
                  PEM_write_PrivateKey(keyFile, key, nullptr, nullptr, 0, nullptr, nullptr);
        if (certFile) std::fclose(certFile);
        if (keyFile) std::fclose(keyFile);
    }
    // Both free functions accept null, so this also cleans up when creating the key or the
    // certificate failed.
    X509_free(cert);
    EVP_PKEY_free(key);
    return written;
}

// Answers each request's callback into a counter, so tests can check "exactly once".
struct Answers {
    int calls = 0;
    HttpResponse last;
    // The callback keeps a pointer to this object, which therefore has to stay at its address for
    // as long as the request may still answer.
    HttpCallback Record() {
        return [this](const HttpResponse& response) {
            ++calls;
            last = response;
        };
    }
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An override left in the shared settings would decide whether requests go out at all, so
        // it is removed both before and after a test.
        Settings::Instance().Remove("net.reachability");
        m_folder = MakeTempFolder();
        ASSERT_FALSE(m_folder.empty());
        std::filesystem::create_directory(WebRoot());
        std::filesystem::create_directory(Downloads());
        auto started = tools::TestServer::Start({.root = WebRoot()});
        ASSERT_TRUE(started) << started.GetError().Message();
        m_server = std::move(started).Value();
    }

    void TearDown() override {
        // The server goes first, so that it is no longer serving from the folder when the folder
        // is deleted.
        m_server.reset();
        Settings::Instance().Remove("net.reachability");
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    [[nodiscard]] std::filesystem::path WebRoot() const { return m_folder / "www"; }
    [[nodiscard]] std::filesystem::path Downloads() const { return m_folder / "downloads"; }
    tools::TestServer& Server() { return *m_server; }

    // One whole frame: each phase in the order of its number. Count has to stay the last
    // enumerator for the loop to cover them all.
    void RunFrame() {
        for (int phase = 0; phase < static_cast<int>(FramePhase::Count); ++phase)
            m_hooks.Run(static_cast<FramePhase>(phase));
    }

    // Runs frames until done() holds; false after the limit.
    bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
        // steady_clock is used because changes to the system time do not move it.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // The condition is tested before the first frame, so no frame runs if it already holds.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            RunFrame();
            // The short pause leaves processor time to the server and the workers instead of
            // spinning.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    bool RunUntilDone(const HttpHandle& handle) {
        return RunUntil([&handle] { return handle.IsDone(); });
    }

    HttpRequest DownloadRequest(std::string_view path, const std::filesystem::path& target) {
        HttpRequest request;
        // Each server has its own port, so addresses are always built through Url().
        request.url = Server().Url(path);
        request.download = DownloadHandler::File;
        request.filePath = target;
        return request;
    }

    FrameHooks m_hooks;
    // Declared after m_hooks, which its constructor takes, so the hooks are built before the
    // client and destroyed after it.
    HttpClient m_client{m_hooks};

private:
    std::filesystem::path m_folder;
    std::unique_ptr<tools::TestServer> m_server;
};

TEST_F(HttpClientTest, AnswersOnceInALaterFrameWithStatusAndBody) {
    Server().Script("/ok", {.status = 200, .body = "hello"});
    Server().Script("/missing", {.status = 404, .body = "no such thing"});
    Server().Script("/broken", {.status = 500, .body = "{\"code\":-1}"});
    // An HTTP error status still counts as an answer: its code and body are delivered in the same
    // way as those of a success.
    const struct {
        const char* path;
        HttpResult result;
        long status;
        const char* body;
    } cases[] = {
        {"/ok", HttpResult::Success, 200, "hello"},
        {"/missing", HttpResult::HttpError, 404, "no such thing"},
        {"/broken", HttpResult::HttpError, 500, "{\"code\":-1}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Answers answers;
        HttpHandle handle = m_client.Get(Server().Url(c.path), answers.Record());
        // Sending neither finishes the request nor calls back, even to a server on the same
        // machine.
        EXPECT_FALSE(handle.IsDone());
        EXPECT_EQ(answers.calls, 0);
        ASSERT_TRUE(RunUntilDone(handle));
        // More frames after the answer would bring out a second callback.
        for (int i = 0; i < 5; ++i) RunFrame();

        EXPECT_EQ(answers.calls, 1);
        EXPECT_EQ(answers.last.result, c.result);
        EXPECT_EQ(answers.last.statusCode, c.status);
        EXPECT_EQ(answers.last.Text(), c.body);
        EXPECT_EQ(handle.Response().Text(), c.body);
        // The error text is empty for a success and filled for anything else, HTTP errors
        // included.
        EXPECT_EQ(answers.last.error.empty(), c.result == HttpResult::Success) << answers.last.error;
    }
    EXPECT_EQ(m_client.PendingCount(), 0u);
}

TEST_F(HttpClientTest, EvenAnInstantAnswerWaitsForTheNextFrame) {
    Answers answers;
    HttpHandle handle;
    // Sent from inside an Input hook that runs after the client's own pump; refused before leaving.
    const FrameHooks::Id sender = m_hooks.Add(FramePhase::Input, [&] {
        // An empty handle tests false, so the hook sends just once however often it runs.
        if (!handle) handle = m_client.Get("ftp://127.0.0.1/x", answers.Record());
    });
    RunFrame();
    m_hooks.Remove(sender);
    // The refusal was known during the frame that sent the request, yet the answer has to wait for
    // the next one. Callers can thus rely on the callback not running before they have the handle.
    EXPECT_EQ(answers.calls, 0);
    EXPECT_FALSE(handle.IsDone());
    RunFrame();
    EXPECT_EQ(answers.calls, 1);
    EXPECT_TRUE(answers.last.IsNetworkError());
}

TEST_F(HttpClientTest, LocalFileUrlsAreRefusedAndLocalLoadsHaveTheirOwnCall) {
    WriteFile(WebRoot() / "local.txt", "on disk");
    const std::string local = (WebRoot() / "local.txt").string();
    // Four ways to name the same file: a lower-case scheme, an upper-case one, one without
    // slashes, and a bare path.
    for (const std::string& url : {"file://" + local, "FILE://" + local, "file:" + local, local}) {
        SCOPED_TRACE(url);
        // Both handlers are tried, because a File download could otherwise leave copy.txt in the
        // folder that is checked to be empty below.
        for (const DownloadHandler handler : {DownloadHandler::Memory, DownloadHandler::File}) {
            HttpRequest request;
            request.url = url;
            request.download = handler;
            request.filePath = Downloads() / "copy.txt";
            HttpHandle handle = m_client.Send(request);
            ASSERT_TRUE(RunUntilDone(handle));
            EXPECT_TRUE(handle.Response().IsNetworkError());
            EXPECT_THAT(handle.Response().error, HasSubstr("http and https only"));
            EXPECT_THAT(handle.Response().body, IsEmpty());
        }
    }
    EXPECT_THAT(FileNames(Downloads()), IsEmpty());

    WorkerPool pool(1);
    Job<io::Bytes> bytes = LoadLocalBytes(pool, WebRoot() / "local.txt");
    // "on disk" has 7 bytes, so a limit of 3 refuses it.
    Job<io::Bytes> tooLarge = LoadLocalBytes(pool, WebRoot() / "local.txt", 3);
    Job<io::Bytes> missing = LoadLocalBytes(pool, WebRoot() / "absent.txt");
    // The jobs run on the pool's worker; this loop waits until all three are ready, since Take()
    // is for finished jobs.
    ASSERT_TRUE(RunUntil([&] { return bytes.IsReady() && tooLarge.IsReady() && missing.IsReady(); }));
    auto read = bytes.Take();
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(read->begin(), read->end()), "on disk");
    EXPECT_THAT(tooLarge.Take().GetError().Message(), HasSubstr("larger than 3 bytes"));
    EXPECT_FALSE(missing.Take());

    Result<std::vector<std::uint8_t>> png = EncodePng(Image::Create(4, 3, PixelFormat::RGB24));
    ASSERT_TRUE(png);
    WriteFile(WebRoot() / "local.png", std::string(png->begin(), png->end()));
    DecodeOptions tight;
    // The picture has 4 * 3 = 12 pixels, one more than this budget.
    tight.maxPixels = 11;
    Job<Image> image = LoadLocalImage(pool, WebRoot() / "local.png");
    Job<Image> overBudget = LoadLocalImage(pool, WebRoot() / "local.png", tight);
    // The text file can be read but is not an image, so this failure comes from decoding and not
    // from loading.
    Job<Image> notImage = LoadLocalImage(pool, WebRoot() / "local.txt");
    ASSERT_TRUE(RunUntil([&] { return image.IsReady() && overBudget.IsReady() && notImage.IsReady(); }));
    auto decoded = image.Take();
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 4);
    EXPECT_THAT(overBudget.Take().GetError().Message(), HasSubstr("too large"));
    EXPECT_THAT(notImage.Take().GetError().Message(), HasSubstr("cannot decode"));
}

TEST_F(HttpClientTest, TransportFailuresAreNetworkErrors) {
    // The reply comes after 5 s, while the request to this path gives up after 300 ms.
    Server().Script("/slow", {.body = "late", .delay = std::chrono::seconds(5)});
    // The server breaks off after 400 of the 1000 bytes, so the client sees the connection end
    // before the body is complete.
    Server().Script("/cut", {.body = std::string(1000, 'x'), .truncateAt = 400});
    Server().Script("/dropped", {.dropConnection = true});
    // A redirect must not become a way to read local files, which the client refuses when asked
    // directly.
    Server().Route("GET", "/to-local-file", [](const tools::RecordedRequest&, httplib::Response& response) {
        response.status = 302;
        response.set_header("Location", "file:///etc/hostname");
    });

    // A bound socket that never listens refuses connections, and keeps its port from being reused.
    const int closedSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one; getsockname below reads back which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(closedSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    socklen_t length = sizeof(address);
    ::getsockname(closedSocket, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";

    // Each failure has its own text, matched by a fragment. "onnect" fits the word with a capital
    // or a small first letter.
    const struct {
        std::string url;
        std::chrono::milliseconds timeout;
        const char* errorFragment;
    } cases[] = {
        {Server().Url("/slow"), std::chrono::milliseconds(300), "timed out"},
        {refusedUrl, {}, "onnect"},
        {Server().Url("/cut"), {}, "transfer closed"},
        {Server().Url("/dropped"), {}, "Empty reply"},
        {Server().Url("/to-local-file"), {}, "redirect"},
    };
    // All in flight at once: nothing waits behind the slow one.
    std::vector<Answers> answers(std::size(cases));
    std::vector<HttpHandle> handles;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        HttpRequest request;
        request.url = cases[i].url;
        request.timeout = cases[i].timeout;
        // The vector of answers got its full size at the start, so the elements whose addresses
        // the callbacks hold do not move.
        handles.push_back(m_client.Send(request, answers[i].Record()));
    }
    ASSERT_TRUE(RunUntil([&] { return m_client.PendingCount() == 0; }));
    ::close(closedSocket);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].url);
        // A failure calls back exactly once, as a success does.
        EXPECT_EQ(answers[i].calls, 1);
        EXPECT_EQ(answers[i].last.result, HttpResult::NetworkError);
        EXPECT_THAT(answers[i].last.error, HasSubstr(cases[i].errorFragment));
    }
}

TEST_F(HttpClientTest, AnswersComeInCompletionOrderWithoutAQueue) {
    Server().Script("/slow", {.body = "slow", .delay = std::chrono::milliseconds(700)});
    Server().Script("/fast", {.body = "fast"});
    std::vector<std::string> order;
    // The handles are kept until the end because a request is dropped when its last handle goes
    // away.
    std::vector<HttpHandle> handles;
    const auto record = [&order](const HttpResponse& response) { order.emplace_back(response.Text()); };
    for (int i = 0; i < 8; ++i) handles.push_back(m_client.Get(Server().Url("/slow"), record));
    handles.push_back(m_client.Get(Server().Url("/fast"), record));

    // Side by side the slow replies need about 0.7 s. One after another they would take 8 * 0.7 =
    // 5.6 s and miss the limit of 5 s.
    ASSERT_TRUE(RunUntil([&] { return m_client.PendingCount() == 0; }, std::chrono::seconds(5)));
    ASSERT_EQ(order.size(), 9u);
    // Sent last but answered first, so answers follow completion and not the order of sending.
    EXPECT_EQ(order.front(), "fast");
    // Eight delayed requests served side by side, not one after another.
    EXPECT_EQ(Server().RequestsTo("/slow").size(), 8u);
}

TEST_F(HttpClientTest, SendsMethodBodyAndHeadersExactlyInOrder) {
    Server().Script("/echo", {.body = "{}"});
    HttpRequest request;
    request.method = "POST";
    request.url = Server().Url("/echo?a=1&b=%20");
    // Two names that differ just in case and a header with an empty value are easily merged or
    // dropped on the way. The server must get all six, in this order.
    request.headers = {{"Content-Type", "application/json"},
                       {"userid", "u-7"},
                       {"X-Dup", "first"},
                       {"scene", ""},
                       {"x-dup", "second"},
                       {"token", "t"}};
    // The body holds a non-ASCII character as UTF-8, and its bytes have to arrive unchanged.
    request.body = "{\"picId\":\"\xC3\xA9\"}";
    HttpHandle handle = m_client.Send(request);
    ASSERT_TRUE(RunUntilDone(handle));
    ASSERT_TRUE(handle.Response().IsSuccess()) << handle.Response().error;

    const auto received = Server().RequestsTo("/echo");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    // The query goes out as written: "%20" is neither decoded nor escaped a second time.
    EXPECT_EQ(received[0].query, "a=1&b=%20");
    EXPECT_EQ(received[0].body, request.body);
    // The transport's own framing headers aside, exactly what was asked for, nothing added.
    tools::HeaderList own = received[0].headers;
    std::erase_if(own, [](const auto& header) {
        return header.first == "Host" || header.first == "Accept" || header.first == "Content-Length";
    });
    // Comparing whole lists checks names, values, order and duplicates at once, and shows any
    // header the client added by itself.
    EXPECT_EQ(own, request.headers);
}

// A redirect carries the request's headers (an identity) and, on 307, its body: only to the same
// origin. Another port is another origin, as another host or scheme would be.
TEST_F(HttpClientTest, RedirectsAreFollowedOnlyToTheSameOrigin) {
    // A second server on its own port stands for the foreign origin and records whatever reaches
    // it.
    auto started = tools::TestServer::Start({});
    ASSERT_TRUE(started) << started.GetError().Message();
    const std::unique_ptr<tools::TestServer> other = std::move(started).Value();
    // 307 asks the client to repeat the same method and body at the new address, so following it
    // would hand both over.
    Server().Script("/elsewhere", {.status = 307, .headers = {{"Location", other->Url("/steal")}}});
    Server().Script(
        "/plain",
        {.status = 302,
         .headers = {{"Location", "http://localhost:" + std::to_string(other->Port()) + "/steal"}}});
    Server().Script("/here", {.status = 302, .headers = {{"Location", "/final"}}});
    Server().Script("/final", {.body = "arrived"});
    other->Script("/steal", {.body = "stolen"});

    for (const char* path : {"/elsewhere", "/plain"}) {
        SCOPED_TRACE(path);
        HttpRequest request;
        request.method = "POST";
        request.url = Server().Url(path);
        request.headers = {{"token", "secret"}};
        request.body = "{}";
        HttpHandle handle = m_client.Send(request);
        ASSERT_TRUE(RunUntilDone(handle));
        // A refused redirect is a network error and not a 302 answer, so a caller cannot take it
        // for a reply from the server.
        EXPECT_TRUE(handle.Response().IsNetworkError());
        EXPECT_THAT(handle.Response().error, HasSubstr("redirect"));
    }
    // This is the real proof: the other server did not see even one request, so neither the token
    // nor the body left.
    EXPECT_TRUE(other->Requests().empty());

    HttpRequest same;
    same.url = Server().Url("/here");
    HttpHandle followed = m_client.Send(same);
    ASSERT_TRUE(RunUntilDone(followed));
    EXPECT_EQ(followed.Response().Text(), "arrived");

    // With following turned off the 302 itself is the answer, and the caller decides what to do
    // with it.
    same.followRedirects = false;
    HttpHandle kept = m_client.Send(same);
    ASSERT_TRUE(RunUntilDone(kept));
    EXPECT_EQ(kept.Response().statusCode, 302);
    // Still 1, from the followed request before; the last one did not go on to /final.
    EXPECT_EQ(Server().RequestsTo("/final").size(), 1u);
}

TEST_F(HttpClientTest, EmptyBodyPostSendsNoBody) {
    Server().Script("/login", {.body = "{}"});
    HttpRequest request;
    request.method = "POST";
    request.url = Server().Url("/login");
    HttpHandle handle = m_client.Send(request);
    ASSERT_TRUE(RunUntilDone(handle));
    const auto received = Server().RequestsTo("/login");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_THAT(received[0].body, IsEmpty());
    // A length of 0 is stated openly, so the server need not guess whether a body follows.
    EXPECT_THAT(received[0].headers, ::testing::Contains(Pair("Content-Length", "0")));
    // Without a body there is nothing to describe, and the client must not make up a type.
    EXPECT_THAT(received[0].headers, ::testing::Not(::testing::Contains(Pair("Content-Type", ::testing::_))));
}

TEST_F(HttpClientTest, HeaderWithLineBreakIsRefusedUnsent) {
    Server().Script("/echo", {.body = "{}"});
    HttpRequest request;
    request.url = Server().Url("/echo");
    // Sent as it is, the line break would end this header and turn the rest of the value into a
    // header of its own.
    request.headers = {{"token", "abc\r\nX-Injected: 1"}};
    Answers answers;
    HttpHandle handle = m_client.Send(request, answers.Record());
    EXPECT_EQ(answers.calls, 0);
    // One frame is enough, since the request is refused before it reaches the network.
    RunFrame();
    EXPECT_EQ(answers.calls, 1);
    EXPECT_TRUE(answers.last.IsNetworkError());
    // The message names the offending header, so the caller can find it among several.
    EXPECT_THAT(answers.last.error, HasSubstr("token"));
    EXPECT_THAT(Server().Requests(), IsEmpty());
}

TEST_F(HttpClientTest, UnreachableNetworkFailsFastInTheNextFrame) {
    Server().Script("/ok", {.body = "hello"});
    std::vector<Reachability> changes;
    m_client.ReachabilityChanged.Subscribe(&changes,
                                           [&changes](Reachability now) { changes.push_back(now); });

    SetReachability(Reachability::None);
    EXPECT_EQ(CurrentReachability(), Reachability::None);
    // Setting the state changes what CurrentReachability() reports at once, but subscribers hear
    // of it in the next frame.
    EXPECT_THAT(changes, IsEmpty());
    Answers answers;
    HttpHandle handle = m_client.Get(Server().Url("/ok"), answers.Record());
    EXPECT_FALSE(handle.IsDone());
    EXPECT_EQ(answers.calls, 0);
    RunFrame();
    // The same frame delivers both the change and the answer to the request sent before it.
    EXPECT_THAT(changes, ElementsAre(Reachability::None));
    EXPECT_EQ(answers.calls, 1);
    EXPECT_TRUE(answers.last.IsNetworkError());
    EXPECT_THAT(answers.last.error, HasSubstr("not reachable"));
    // The server is up and would have answered, so an empty list shows that the client did not
    // even try.
    EXPECT_THAT(Server().Requests(), IsEmpty());

    // Switched through the settings table directly, as the headless runner does.
    ASSERT_TRUE(Settings::Instance().ApplyOverride("net.reachability=CarrierData"));
    // Two frames, because a change must be reported once and not again in each frame while the new
    // state lasts.
    RunFrame();
    RunFrame();
    EXPECT_THAT(changes, ElementsAre(Reachability::None, Reachability::CarrierData));
    handle = m_client.Get(Server().Url("/ok"), answers.Record());
    ASSERT_TRUE(RunUntilDone(handle));
    EXPECT_TRUE(handle.Response().IsSuccess());
}

TEST_F(HttpClientTest, AbortedRequestNeverCallsBack) {
    Server().Script("/slow", {.body = "late", .delay = std::chrono::milliseconds(300)});
    Answers aborted;
    Answers released;
    HttpHandle first = m_client.Get(Server().Url("/slow"), aborted.Record());
    {
        // This handle is the only one to its request. Leaving the block destroys it, which cancels
        // the request just as Abort() does below.
        HttpHandle second = m_client.Get(Server().Url("/slow"), released.Record());
        RunFrame();
    }
    first.Abort();
    // An aborted request is finished at once, with an error in its response but without a
    // callback.
    EXPECT_TRUE(first.IsDone());
    EXPECT_THAT(first.Response().error, HasSubstr("aborted"));
    EXPECT_EQ(m_client.PendingCount(), 0u);
    for (int i = 0; i < 50; ++i) RunFrame();
    // 400 ms is longer than the server's delay of 300 ms, so a late reply would have arrived by
    // now and the frames below would deliver it.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    for (int i = 0; i < 5; ++i) RunFrame();
    EXPECT_EQ(aborted.calls, 0);
    EXPECT_EQ(released.calls, 0);
}

TEST_F(HttpClientTest, FileDownloadReplacesTargetOnlyOnSuccess) {
    WriteFile(WebRoot() / "picture.png", "new bytes");
    Server().Script("/gone.png", {.status = 404, .body = "not here"});
    Server().Script("/cut.png", {.body = std::string(5000, 'y'), .truncateAt = 1000});
    // Of the three outcomes, just a complete reply with a good status may touch the target. An
    // error page and a body cut at 1000 of 5000 bytes both leave the old file as it was.
    const struct {
        const char* path;
        HttpResult result;
        const char* targetAfter;
    } cases[] = {
        {"/picture.png", HttpResult::Success, "new bytes"},
        {"/gone.png", HttpResult::HttpError, "old bytes"},
        {"/cut.png", HttpResult::NetworkError, "old bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::filesystem::path target = Downloads() / "target.png";
        // The old content is written anew for each case, because the first one replaces it.
        WriteFile(target, "old bytes");
        HttpHandle handle = m_client.Send(DownloadRequest(c.path, target));
        ASSERT_TRUE(RunUntilDone(handle));
        EXPECT_EQ(handle.Response().result, c.result) << handle.Response().error;
        EXPECT_EQ(ReadFile(target), c.targetAfter);
        // No temporary file left beside the target.
        EXPECT_THAT(FileNames(Downloads()), ElementsAre("target.png"));
    }
}

TEST_F(HttpClientTest, ErrorPageOfAFileDownloadIsKeptInMemory) {
    Server().Script("/gone.png", {.status = 404, .body = "not here"});
    HttpHandle handle = m_client.Send(DownloadRequest("/gone.png", Downloads() / "gone.png"));
    ASSERT_TRUE(RunUntilDone(handle));
    EXPECT_TRUE(handle.Response().IsHttpError());
    // The error page is available to the caller as text, though the request asked for a file.
    EXPECT_EQ(handle.Response().Text(), "not here");
    EXPECT_THAT(FileNames(Downloads()), IsEmpty());
}

TEST_F(HttpClientTest, LargeDownloadStreamsToFileWithFlatMemory) {
    // 200 MiB is far above the 32 MiB of growth allowed below, so a body collected in memory would
    // fail the check.
    constexpr std::uint64_t kSize = 200 * kMiB;
    Server().Script("/big.bin", {.generatedBytes = kSize});
    const std::filesystem::path target = Downloads() / "big.bin";
    const std::uint64_t before = ResidentBytes();
    std::uint64_t peak = before;
    HttpHandle handle = m_client.Send(DownloadRequest("/big.bin", target));
    ASSERT_TRUE(RunUntil(
        [&] {
            // Memory is measured before each frame, so a rise in the middle of the download is
            // seen and not just the state at the end.
            peak = std::max(peak, ResidentBytes());
            return handle.IsDone();
        },
        std::chrono::seconds(120)));
    ASSERT_TRUE(handle.Response().IsSuccess()) << handle.Response().error;
    EXPECT_EQ(handle.ReceivedBytes(), kSize);
    // peak starts at before and can only grow, so the unsigned difference cannot wrap around.
    EXPECT_LT(peak - before, 32 * kMiB);

    ASSERT_EQ(std::filesystem::file_size(target), kSize);
    std::ifstream in(target, std::ios::binary);
    // The first and the last byte plus two places in between, at odd positions, to catch a chunk
    // that was lost, repeated or written at the wrong offset.
    for (const std::uint64_t offset : {std::uint64_t{0}, std::uint64_t{12345678}, kSize / 2 + 7, kSize - 1}) {
        in.seekg(static_cast<std::streamoff>(offset));
        EXPECT_EQ(static_cast<std::uint8_t>(in.get()), tools::GeneratedByte(offset)) << offset;
    }
}

TEST_F(HttpClientTest, CancelMidDownloadLeavesNoFile) {
    // The pause between chunks keeps the download going long enough to be stopped half way.
    Server().Script("/big.bin", {.generatedBytes = 64 * kMiB, .chunkDelay = std::chrono::milliseconds(20)});
    Answers answers;
    HttpHandle handle = m_client.Send(DownloadRequest("/big.bin", Downloads() / "big.bin"), answers.Record());
    ASSERT_TRUE(RunUntil([&] { return handle.ReceivedBytes() > 0; }));
    EXPECT_FALSE(FileNames(Downloads()).empty());  // the partial temporary file exists until the cancel
    handle.Abort();
    // Checked before another frame runs: Abort() itself removes the temporary file.
    EXPECT_THAT(FileNames(Downloads()), IsEmpty());
    // Further frames must neither call back nor bring the file back.
    for (int i = 0; i < 10; ++i) RunFrame();
    EXPECT_EQ(answers.calls, 0);
    EXPECT_THAT(FileNames(Downloads()), IsEmpty());
}

TEST_F(HttpClientTest, DownloadLargerThanTheDiskAllowsFailsAndCleansUp) {
    Server().Script("/big.bin", {.generatedBytes = 8 * kMiB});
    // A file-size limit stands in for a full disk: writes past it fail as they would on one.
    rlimit original{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &original), 0);
    // Without this the signal sent on passing the limit would end the whole test program.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = original;
    // 1 MiB against a download of 8 MiB, so writing fails after part of it has been stored. The
    // hard limit is left alone, which allows the old value to be restored.
    limited.rlim_cur = 1 * kMiB;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);

    HttpHandle handle = m_client.Send(DownloadRequest("/big.bin", Downloads() / "big.bin"));
    // The outcome is kept and asserted later: a failed ASSERT here would return while the limit
    // still holds for the process.
    const bool finished = RunUntilDone(handle);
    ::setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_TRUE(finished);
    EXPECT_TRUE(handle.Response().IsNetworkError());
    EXPECT_THAT(handle.Response().error, HasSubstr("cannot write"));
    EXPECT_THAT(FileNames(Downloads()), IsEmpty());
}

TEST_F(HttpClientTest, EveryKindOfRequestHasADefaultTimeLimit) {
    Server().Script("/silent", {.body = "late", .delay = std::chrono::seconds(5)});
    // One setting for each kind of request, all far below the 5 s that the server waits.
    Settings::Instance().Set("net.replyTimeoutMs", 300);
    Settings::Instance().Set("net.imageTimeoutMs", 300);
    Settings::Instance().Set("net.fileTimeoutMs", 300);
    std::vector<HttpHandle> handles;
    for (const DownloadHandler handler :
         {DownloadHandler::Memory, DownloadHandler::Image, DownloadHandler::File}) {
        // The helper sets the target file as well; the next line then chooses the handler to be
        // tested.
        HttpRequest request = DownloadRequest("/silent", Downloads() / "silent.txt");
        request.download = handler;  // no timeout of its own
        handles.push_back(m_client.Send(request));
    }
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunUntil([&] { return m_client.PendingCount() == 0; }));
    // Ending within 4 s, before the server's reply at 5 s, shows that the limits were what ended
    // the requests.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    for (const HttpHandle& handle : handles) EXPECT_THAT(handle.Response().error, HasSubstr("timed out"));
    for (const char* key : {"net.replyTimeoutMs", "net.imageTimeoutMs", "net.fileTimeoutMs"})
        Settings::Instance().Remove(key);
}

TEST_F(HttpClientTest, RepliesLargerThanTheirLimitAreCutOffWhileStreaming) {
    // This reply and the chunked one below are 64 MiB each, against a limit of 1 MiB.
    Server().Script("/big.bin", {.generatedBytes = 64 * kMiB});
    Server().Route("GET", "/unsized", [](const tools::RecordedRequest&, httplib::Response& response) {
        // Chunked, so no length warns the client in advance.
        response.set_chunked_content_provider(
            "application/octet-stream",
            [sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                const std::string chunk(64 * 1024, 'x');
                // The captured counter lives on between calls. With 64 KiB a call it takes 1024
                // calls to reach 64 MiB, unless the client breaks off before.
                if (sent >= 64 * kMiB) {
                    sink.done();
                    return true;
                }
                sent += chunk.size();
                // A failed write returns false, which makes the server stop producing once the
                // client has gone.
                return sink.write(chunk.data(), chunk.size());
            });
    });
    Settings::Instance().Set("net.maxReplyBytes", static_cast<std::int64_t>(1 * kMiB));
    const std::uint64_t before = ResidentBytes();
    for (const char* path : {"/big.bin", "/unsized"}) {
        SCOPED_TRACE(path);
        HttpHandle handle = m_client.Get(Server().Url(path));
        ASSERT_TRUE(RunUntilDone(handle));
        EXPECT_TRUE(handle.Response().IsNetworkError());
        // Bytes past the limit are not even counted as received, so the transfer stops while it
        // runs and not after the whole body has come.
        EXPECT_LE(handle.ReceivedBytes(), 1 * kMiB);
        EXPECT_LE(handle.Response().body.size(), 1 * kMiB);
    }
    EXPECT_LT(ResidentBytes() - std::min(before, ResidentBytes()), 32 * kMiB);
    Settings::Instance().Remove("net.maxReplyBytes");

    // A request's own limit wins over the setting, for files as well.
    HttpRequest request = DownloadRequest("/big.bin", Downloads() / "big.bin");
    // 2 MiB of the 64 are allowed, so the download fails part way and its temporary file has to go
    // too.
    request.maxBodyBytes = 2 * kMiB;
    HttpHandle file = m_client.Send(request);
    ASSERT_TRUE(RunUntilDone(file));
    EXPECT_TRUE(file.Response().IsNetworkError());
    EXPECT_THAT(FileNames(Downloads()), IsEmpty());
}

TEST_F(HttpClientTest, ImagesOverThePixelBudgetAreRefusedBeforeDecoding) {
    Result<std::vector<std::uint8_t>> png = EncodePng(Image::Create(64, 64, PixelFormat::RGB24));
    ASSERT_TRUE(png);
    WriteFile(WebRoot() / "wide.png", std::string(png->begin(), png->end()));
    // The picture has 64 * 64 = 4096 pixels and the budget is 64 * 63 = 4032, one row too few.
    Settings::Instance().Set("net.maxImagePixels", 64 * 63);
    HttpRequest request;
    request.url = Server().Url("/wide.png");
    request.download = DownloadHandler::Image;
    HttpHandle handle = m_client.Send(request);
    ASSERT_TRUE(RunUntilDone(handle));
    Settings::Instance().Remove("net.maxImagePixels");
    EXPECT_TRUE(handle.Response().IsNetworkError());
    EXPECT_THAT(handle.Response().error, HasSubstr("too large"));
    // No half-made picture is handed out along with the error.
    EXPECT_TRUE(handle.Response().image.IsEmpty());
}

TEST_F(HttpClientTest, ImageRequestDecodesOffTheFrameLoopAndKeepsTheBytes) {
    Image picture = Image::Create(3, 2, PixelFormat::RGBA32);
    // The marked pixel is in the last column and row of a picture that is not square, so a flip or
    // swapped axes would move it.
    picture.PixelAt(2, 1)[0] = 200;
    picture.PixelAt(2, 1)[3] = 255;
    Result<std::vector<std::uint8_t>> png = EncodePng(picture);
    ASSERT_TRUE(png);
    const std::string pngText(png->begin(), png->end());
    WriteFile(WebRoot() / "thumb.png", pngText);
    WriteFile(WebRoot() / "broken.png", "certainly not a picture");

    const struct {
        std::string url;
        bool decodes;
    } cases[] = {
        {Server().Url("/thumb.png"), true},
        {Server().Url("/broken.png"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        HttpRequest request;
        request.url = c.url;
        request.download = DownloadHandler::Image;
        Answers answers;
        HttpHandle handle = m_client.Send(request, answers.Record());
        ASSERT_TRUE(RunUntilDone(handle));
        EXPECT_EQ(answers.calls, 1);
        const HttpResponse& response = handle.Response();
        EXPECT_EQ(response.IsSuccess(), c.decodes) << response.error;
        if (c.decodes) {
            // The response carries the encoded bytes next to the decoded picture, so a caller can
            // store the file without encoding it again.
            EXPECT_EQ(response.Text(), pngText);
            ASSERT_EQ(response.image.width, 3);
            ASSERT_EQ(response.image.height, 2);
            EXPECT_EQ(response.image.PixelAt(2, 1)[0], 200);
            // The callback and the handle must show the same pixels.
            EXPECT_EQ(answers.last.image.pixels, response.image.pixels);
        } else {
            EXPECT_THAT(response.error, HasSubstr("cannot decode image"));
            // Bytes that cannot be decoded are still passed on with the error.
            EXPECT_EQ(response.Text(), "certainly not a picture");
        }
    }
}

TEST_F(HttpClientTest, UntrustedTlsPeerIsRefused) {
    ASSERT_TRUE(WriteSelfSignedCertificate(Downloads() / "cert.pem", Downloads() / "key.pem"));
    httplib::SSLServer tlsServer((Downloads() / "cert.pem").c_str(), (Downloads() / "key.pem").c_str());
    ASSERT_TRUE(tlsServer.is_valid());
    // Written on the server's thread, and read at the end of the test, after that thread has been
    // joined.
    int requestsServed = 0;
    tlsServer.Get("/secret", [&requestsServed](const httplib::Request&, httplib::Response& response) {
        ++requestsServed;
        response.set_content("should not arrive", "text/plain");
    });
    // The port is bound before the thread starts, so its number is known here; the loop below then
    // waits until the server is accepting.
    const int port = tlsServer.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread listener([&tlsServer] { tlsServer.listen_after_bind(); });
    while (!tlsServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    HttpHandle handle = m_client.Get("https://127.0.0.1:" + std::to_string(port) + "/secret");
    // The server is stopped and its thread joined before anything is asserted. Returning early
    // with a thread that can still be joined would end the program.
    const bool finished = RunUntilDone(handle);
    tlsServer.stop();
    listener.join();

    ASSERT_TRUE(finished);
    EXPECT_TRUE(handle.Response().IsNetworkError());
    EXPECT_THAT(handle.Response().error, HasSubstr("certificate"));
    EXPECT_THAT(handle.Response().body, IsEmpty());
    // The connection fails during the TLS handshake, so the request itself is not sent to a peer
    // that cannot prove who it is.
    EXPECT_EQ(requestsServed, 0);
}

// An empty component that gives the test below something to start its tasks on.
class Host : public Component {};

TEST_F(HttpClientTest, FetchEndsATaskStepWithTheAnswerAndStoppingItAborts) {
    Server().Script("/ok", {.body = "hello"});
    Server().Script("/slow", {.body = "late", .delay = std::chrono::seconds(5)});
    World world;
    // This client uses the hooks of the world, so world.Tick() drives it and not RunFrame().
    // Declared after the world, it is destroyed before it.
    HttpClient client(world.Hooks());
    Host& host = world.CreateObject("host").AddComponent<Host>();

    std::vector<std::string> got;
    // All values come in as parameters, which a coroutine copies into its own frame. Captures
    // would stay in the lambda object, and the task must not depend on that.
    const auto fetch = [](HttpClient* http, std::string url, std::vector<std::string>* out) -> Task<> {
        HttpRequest request;
        request.url = std::move(url);
        HttpResponse response = co_await http->Fetch(std::move(request));
        out->emplace_back(response.IsSuccess() ? response.Text() : "failed: " + response.error);
    };
    TaskHandle quick = host.StartTask(fetch(&client, Server().Url("/ok"), &got));
    TaskHandle slow = host.StartTask(fetch(&client, Server().Url("/slow"), &got));
    // Both requests are pending already, because a started task runs up to its first co_await at
    // once.
    EXPECT_EQ(client.PendingCount(), 2u);
    ASSERT_TRUE(RunUntil([&] {
        world.Tick();
        return quick.IsFinished();
    }));
    EXPECT_EQ(got, std::vector<std::string>{"hello"});

    // Stopping a task that waits in Fetch also cancels its request.
    slow.Stop();
    world.Tick();
    EXPECT_EQ(client.PendingCount(), 0u);
    // The stopped task did not go on after co_await, or a "failed" entry would have been added.
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(HttpClientTest, HandlesOutliveTheClient) {
    Server().Script("/slow", {.body = "late", .delay = std::chrono::milliseconds(500)});
    HttpHandle handle;
    {
        FrameHooks hooks;
        HttpClient client(hooks);
        handle = client.Send(DownloadRequest("/slow", Downloads() / "slow.txt"));
        // A single Input phase gives the client a chance to start the transfer before it is
        // destroyed at the end of the block.
        hooks.Run(FramePhase::Input);
    }
    // Destroying the client finishes its open requests with a network error. The handle still
    // works afterwards, so what it reads must not belong to the client.
    EXPECT_TRUE(handle.IsDone());
    EXPECT_TRUE(handle.Response().IsNetworkError());
    EXPECT_THAT(FileNames(Downloads()), IsEmpty());
}

}  // namespace
}  // namespace engine
