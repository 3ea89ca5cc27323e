#pragma once
// The byte layout the account library and its callers share: 32-bit little-endian integers, and
// texts as a 32-bit byte count followed by that many UTF-8 bytes, no terminator, no alignment.
// Both sides go through these two classes, so neither reads nor writes outside the buffer it is
// given: a read past the end, or a negative length, fails the whole record instead.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace serversdk {

static_assert(std::endian::native == std::endian::little, "the account buffers are little-endian");

class BufferReader {
public:
    BufferReader(const std::uint8_t* data, std::size_t size, std::size_t start = 0)
        : m_data(data), m_size(size), m_position(start) {}

    [[nodiscard]] std::optional<std::int32_t> Int() {
        if (!m_data || m_position > m_size || m_size - m_position < 4) return std::nullopt;
        std::int32_t value = 0;
        std::memcpy(&value, m_data + m_position, 4);
        m_position += 4;
        return value;
    }
    [[nodiscard]] std::optional<std::string> Text() {
        const std::optional<std::int32_t> length = Int();
        if (!length || *length < 0) return std::nullopt;
        const auto count = static_cast<std::size_t>(*length);
        if (m_size - m_position < count) return std::nullopt;
        std::string text(reinterpret_cast<const char*>(m_data + m_position), count);
        m_position += count;
        return text;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position;
};

// Writes nothing once a field would not fit; Ok() then tells the caller the record is incomplete.
class BufferWriter {
public:
    BufferWriter(std::uint8_t* data, std::size_t size, std::size_t start = 0)
        : m_data(data), m_size(size), m_position(start), m_ok(data != nullptr && start <= size) {}

    BufferWriter& Int(std::int32_t value) {
        if (!Fits(4)) return *this;
        std::memcpy(m_data + m_position, &value, 4);
        m_position += 4;
        return *this;
    }
    BufferWriter& Text(std::string_view text) {
        if (text.size() > static_cast<std::size_t>(INT32_MAX) || !Fits(4 + text.size())) {
            m_ok = false;
            return *this;
        }
        Int(static_cast<std::int32_t>(text.size()));
        if (!text.empty()) std::memcpy(m_data + m_position, text.data(), text.size());
        m_position += text.size();
        return *this;
    }
    [[nodiscard]] bool Ok() const { return m_ok; }

private:
    bool Fits(std::size_t count) {
        if (m_ok && m_size - m_position >= count) return true;
        m_ok = false;
        return false;
    }

    std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position;
    bool m_ok;
};

}  // namespace serversdk
