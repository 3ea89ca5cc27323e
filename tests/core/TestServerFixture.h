#pragma once
// The loopback test server with the small vocabulary the download tests use.

#include "tools/testserver/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace coretest {

class LoopbackServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::chrono::milliseconds delay{0};
    };

    LoopbackServer() {
        auto started = tools::TestServer::Start({});
        if (!started)
            ADD_FAILURE() << "test server: " << started.GetError().Message();
        else
            m_server = std::move(*started);
    }

    void Answer(const std::string& path, Reply reply) {
        tools::ScriptedReply scripted;
        scripted.status = reply.status;
        scripted.body = std::move(reply.body);
        scripted.delay = reply.delay;
        m_server->Script(path, std::move(scripted));
    }
    [[nodiscard]] std::string Url(std::string_view path) const { return m_server->Url(path); }
    [[nodiscard]] int RequestsTo(std::string_view path) const {
        return static_cast<int>(m_server->RequestsTo(path).size());
    }

private:
    std::unique_ptr<tools::TestServer> m_server;
};

}  // namespace coretest
