#include "tools/testserver/HostileReplies.h"

#include <zlib.h>

#include <string>
#include <vector>

namespace tools {
namespace {

constexpr std::uint64_t kHuge = 1ull << 30;

// gzip of size zero bytes, made once: compressing takes about a second.
const std::string& GzipBomb() {
    static const std::string bomb = [] {
        constexpr std::size_t kBombBytes = 256u << 20;
        z_stream stream{};
        deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
        const std::vector<unsigned char> zeros(1u << 20, 0);
        std::string out;
        std::vector<unsigned char> buffer(1u << 16);
        for (std::size_t fed = 0; fed <= kBombBytes; fed += zeros.size()) {
            const bool last = fed == kBombBytes;
            stream.next_in = const_cast<unsigned char*>(zeros.data());
            stream.avail_in = last ? 0 : static_cast<uInt>(zeros.size());
            do {
                stream.next_out = buffer.data();
                stream.avail_out = static_cast<uInt>(buffer.size());
                deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
                out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
            } while (stream.avail_out == 0);
        }
        deflateEnd(&stream);
        return out;
    }();
    return bomb;
}

}  // namespace

engine::Result<ScriptedReply> HostileReply(std::string_view mode, std::string_view otherOrigin) {
    const HeaderList json{{"Content-Type", "application/json"}};
    ScriptedReply reply;
    reply.headers = json;
    if (mode == "huge") {
        reply.generatedBytes = kHuge;
    } else if (mode == "chunked") {
        reply.generatedBytes = kHuge;
        reply.chunked = true;
    } else if (mode == "drip") {
        reply.body = R"({"code":0,"data":{},"message":"ok"})";
        reply.chunked = true;
        reply.chunkBytes = 1;
        reply.chunkDelay = std::chrono::seconds(5);
    } else if (mode == "silent") {
        reply.delay = std::chrono::hours(24);
    } else if (mode == "truncated") {
        reply.body =
            R"({"code":0,"data":{"userId":"u1","token":"t1","sceneId":"1","arr":[]},"message":"ok"})";
        reply.truncateAt = reply.body.size() / 2;
    } else if (mode == "garbage") {
        static constexpr char kGarbage[] = "\x00\xff\xfe\x1b[2J\x89PNG\r\n\x1a\n\xc3\x28{{{";
        reply.body = std::string(kGarbage, sizeof kGarbage - 1);
    } else if (mode == "wrong-types") {
        reply.body =
            R"({"code":0,"message":7,"data":{"userId":5,"token":["t"],"sceneId":{},"revision":"x",)"
            R"("gameData":"none","arr":{"dataName":1},"Cards":5,"Category":[1,2],"TopBanner":null}})";
    } else if (mode == "deep") {
        reply.body = R"({"code":0,"data":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    } else if (mode == "redirect-host") {
        reply.status = 307;
        reply.headers = {{"Location", std::string(otherOrigin) + "/stolen"}};
    } else if (mode == "redirect-scheme") {
        reply.status = 301;
        reply.headers = {{"Location", "file:///etc/passwd"}};
    } else if (mode == "gzip-bomb") {
        reply.body = GzipBomb();
        reply.headers = {{"Content-Type", "application/json"}, {"Content-Encoding", "gzip"}};
    } else {
        return engine::Error("no hostile reply named " + std::string(mode));
    }
    return reply;
}

}  // namespace tools
