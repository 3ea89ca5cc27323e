// testserver --root DIR [--port N] [--host ADDRESS]: serves DIR over HTTP until SIGINT or SIGTERM.

#include "tools/testserver/TestServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

int main(int argc, char** argv) {
    tools::TestServer::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--root" && hasValue) {
            options.root = argv[++i];
        } else if (argument == "--port" && hasValue) {
            options.port = std::atoi(argv[++i]);
        } else if (argument == "--host" && hasValue) {
            options.host = argv[++i];
        } else {
            std::fprintf(stderr, "usage: testserver --root DIR [--port N] [--host ADDRESS]\n");
            return 2;
        }
    }

    // Blocked before the server starts, so its threads inherit the mask and sigwait gets them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    auto server = tools::TestServer::Start(options);
    if (!server) {
        std::fprintf(stderr, "testserver: %s\n", server.GetError().Message().c_str());
        return 1;
    }
    std::printf("listening on %s\n", (*server)->BaseUrl().c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    (*server)->Stop();
    return 0;
}
