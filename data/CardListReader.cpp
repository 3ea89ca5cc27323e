#include "data/CardListReader.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <string>

namespace {

constexpr int kMaxDepth = 512;

class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    engine::Result<std::vector<CardPtr>> Read() {
        std::vector<CardPtr> cards;
        bool foundList = false;
        if (!Expect('{')) return Fail();
        if (!Peek('}')) {
            do {
                std::string key;
                if (!String(key) || !Expect(':')) return Fail();
                if (key == "cardsConfig" && Peek('[')) {
                    foundList = true;
                    if (!Rows(cards)) return Fail();
                } else if (!Skip(1)) {
                    return Fail();
                }
            } while (Take(','));
        }
        if (!Expect('}')) return Fail();
        SkipBlanks();
        if (m_at != m_text.size()) return engine::Error(fmt::format("text after the object at {}", m_at));
        if (!foundList) return engine::Error("no list \"cardsConfig\"");
        return cards;
    }

private:
    engine::Error Fail() const { return engine::Error(fmt::format("not JSON at {}", m_at)); }

    void SkipBlanks() {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') break;
            ++m_at;
        }
    }
    bool Peek(char c) {
        SkipBlanks();
        return m_at < m_text.size() && m_text[m_at] == c;
    }
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++m_at;
        return true;
    }
    bool Expect(char c) { return Take(c); }

    bool Rows(std::vector<CardPtr>& cards) {
        if (!Expect('[')) return false;
        if (Take(']')) return true;
        std::size_t row = 0;
        do {
            if (Peek('{')) {
                auto card = std::make_shared<CardVO>();
                bool bad = false;
                if (!Row(*card, bad)) return false;
                if (bad || card->id.empty())
                    engine::Log::Error("card.data: row {} skipped: no id or a member that does not read",
                                       row);
                else
                    cards.push_back(std::move(card));
            } else {
                engine::Log::Error("card.data: row {} skipped: not an object", row);
                if (!Skip(2)) return false;
            }
            ++row;
        } while (Take(','));
        return Expect(']');
    }

    // Rows written by the game list their members in declaration order: try the next one first.
    const CardMember* Find(std::string_view name, std::size_t& next) {
        const std::size_t count = kCardMembers.size();
        for (std::size_t step = 0; step < count; ++step) {
            const std::size_t at = (next + step) % count;
            if (kCardMembers[at].name == name) {
                next = at + 1;
                return &kCardMembers[at];
            }
        }
        return nullptr;
    }

    bool Row(CardVO& card, bool& bad) {
        if (!Expect('{')) return false;
        if (Take('}')) return true;
        std::size_t next = 0;
        std::string key;
        do {
            key.clear();
            if (!String(key) || !Expect(':')) return false;
            const CardMember* member = Find(key, next);
            SkipBlanks();
            if (m_at >= m_text.size()) return false;
            const char c = m_text[m_at];
            if (!member) {
                if (!Skip(3)) return false;
            } else if (c == '"') {
                if (member->text) {
                    std::string& target = card.*member->text;
                    target.clear();
                    if (!String(target)) return false;
                } else {
                    bad = true;
                    if (!Skip(3)) return false;
                }
            } else if (c == 't' || c == 'f') {
                const bool value = c == 't';
                if (!Literal(value ? "true" : "false")) return false;
                if (member->flag)
                    card.*member->flag = value;
                else if (member->text)
                    card.*member->text = value ? "true" : "false";
                else
                    bad = true;
            } else if (c == 'n') {
                if (!Literal("null")) return false;
            } else if (c == '-' || (c >= '0' && c <= '9')) {
                std::string_view number;
                if (!Number(number)) return false;
                if (member->isIndex) {
                    std::int32_t value = 0;
                    const auto [end, error] =
                        std::from_chars(number.data(), number.data() + number.size(), value);
                    if (error != std::errc{} || end != number.data() + number.size())
                        bad = true;
                    else
                        card.index = value;
                } else if (member->text) {
                    card.*member->text = std::string(number);
                } else {
                    bad = true;
                }
            } else {
                bad = true;  // an object or an array in a field
                if (!Skip(3)) return false;
            }
        } while (Take(','));
        return Expect('}');
    }

    bool Literal(std::string_view word) {
        if (m_text.substr(m_at, word.size()) != word) return false;
        m_at += word.size();
        return true;
    }

    bool Number(std::string_view& number) {
        const std::size_t start = m_at;
        if (m_at < m_text.size() && m_text[m_at] == '-') ++m_at;
        const auto digits = [this] {
            const std::size_t from = m_at;
            while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') ++m_at;
            return m_at - from;
        };
        const std::size_t whole = digits();
        if (whole == 0 || (whole > 1 && m_text[m_at - whole] == '0')) return false;
        if (m_at < m_text.size() && m_text[m_at] == '.') {
            ++m_at;
            if (digits() == 0) return false;
        }
        if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E')) {
            ++m_at;
            if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-')) ++m_at;
            if (digits() == 0) return false;
        }
        number = m_text.substr(start, m_at - start);
        return true;
    }

    static void AppendUtf8(std::string& out, std::uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    bool Hex4(std::uint32_t& code) {
        if (m_at + 4 > m_text.size()) return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_at++];
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    // Appends the decoded text of a JSON string to out.
    bool String(std::string& out) {
        if (!Expect('"')) return false;
        while (true) {
            // Copy the plain run in one go.
            const std::size_t start = m_at;
            while (m_at < m_text.size()) {
                const auto c = static_cast<unsigned char>(m_text[m_at]);
                if (c == '"' || c == '\\' || c < 0x20) break;
                ++m_at;
            }
            out.append(m_text.data() + start, m_at - start);
            if (m_at >= m_text.size()) return false;
            const char c = m_text[m_at++];
            if (c == '"') return true;
            if (c != '\\' || m_at >= m_text.size()) return false;  // a raw control character
            const char escape = m_text[m_at++];
            switch (escape) {
                case '"':
                case '\\':
                case '/':
                    out += escape;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    std::uint32_t code = 0;
                    if (!Hex4(code)) return false;
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        std::uint32_t low = 0;
                        if (!Literal("\\u") || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xDC00 && code <= 0xDFFF) {
                        return false;
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default:
                    return false;
            }
        }
    }

    // Any value, checked and dropped.
    bool Skip(int depth) {
        if (depth > kMaxDepth) return false;
        SkipBlanks();
        if (m_at >= m_text.size()) return false;
        const char c = m_text[m_at];
        if (c == '"') {
            std::string ignored;
            return String(ignored);
        }
        if (c == '{') {
            ++m_at;
            if (Take('}')) return true;
            do {
                std::string ignored;
                if (!String(ignored) || !Expect(':') || !Skip(depth + 1)) return false;
            } while (Take(','));
            return Expect('}');
        }
        if (c == '[') {
            ++m_at;
            if (Take(']')) return true;
            do {
                if (!Skip(depth + 1)) return false;
            } while (Take(','));
            return Expect(']');
        }
        if (c == 't') return Literal("true");
        if (c == 'f') return Literal("false");
        if (c == 'n') return Literal("null");
        std::string_view number;
        return Number(number);
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

}  // namespace

engine::Result<std::vector<CardPtr>> ReadCardList(std::string_view text) { return Scanner(text).Read(); }
