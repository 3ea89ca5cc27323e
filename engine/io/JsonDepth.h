#pragma once
// The nesting bound for JSON from outside (a server reply, a stored file): deeper text is refused
// before it is parsed, since serialising a parsed value recurses once per level and a reply of
// nested arrays would overflow the stack. Header-only, so the native account library, which links
// nothing of the engine, checks alike.

#include <string_view>

namespace engine::io {

inline constexpr int kMaxJsonDepth = 200;

// Whether no array or object in text nests deeper than maxDepth (strings are skipped).
[[nodiscard]] inline bool WithinJsonDepth(std::string_view text, int maxDepth = kMaxJsonDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace engine::io
