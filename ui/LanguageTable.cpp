/*
 * Converts language records between a big-endian binary table, a CSV sheet and memory. A table is
 * a 4-byte record count followed by records, each made of a 2-byte length, a 4-byte id and one
 * counted string per language column. LocalBean reads these pieces in sequence by advancing one
 * shared position, so the order of its calls is the format itself. EncodeLanguageTable writes the
 * same layout, and ParseLanguageCsv produces records that it can take.
 */
#include "ui/LanguageTable.h"

#include <fmt/format.h>

#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>

namespace LocalModels {

namespace {

// The order is a contract: a name's position is both its LanguageColumn value and its index in a
// record's texts. The spelling is matched exactly against CSV headers.
constexpr std::array<std::string_view, kLanguageColumnCount> kColumnNames = {"notes",
                                                                             "english",
                                                                             "chinesesimplified",
                                                                             "chinesetraditional",
                                                                             "spanish",
                                                                             "japanese",
                                                                             "french",
                                                                             "german",
                                                                             "italian",
                                                                             "dutch",
                                                                             "russian",
                                                                             "arabic",
                                                                             "korean",
                                                                             "portuguese"};

}  // namespace

std::string_view LanguageColumnName(LanguageColumn column) {
    return kColumnNames[static_cast<std::size_t>(column)];
}

engine::Result<std::uint64_t> LocalBean::readUnsigned(std::size_t bytes) {
    // The position is compared first because the unsigned subtraction would wrap if it lay past
    // the end. On failure the position does not move.
    if (m_position > m_raws.size() || m_raws.size() - m_position < bytes)
        return engine::Error(fmt::format("table ends at {} inside a {}-byte value", m_raws.size(), bytes));
    std::uint64_t value = 0;
    // The most significant byte comes first: 01 02 gives (1 << 8) | 2 = 258.
    for (std::size_t i = 0; i < bytes; ++i) value = (value << 8) | m_raws[m_position + i];
    m_position += bytes;
    return value;
}

engine::Result<std::int16_t> LocalBean::readShort() {
    auto value = readUnsigned(2);
    if (!value) return value.GetError();
    // Narrowing to 16 bits first lets the sign bit count: FF FE becomes 65534 and then -2.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value.Value()));
}

engine::Result<bool> LocalBean::readBool() {
    auto value = readShort();
    if (!value) return value.GetError();
    // A flag takes two bytes, and only the value 1 is true; 2 or -1 reads as false.
    return value.Value() == 1;
}

engine::Result<std::int32_t> LocalBean::readInt() {
    auto value = readUnsigned(4);
    if (!value) return value.GetError();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value.Value()));
}

engine::Result<std::int64_t> LocalBean::readLong() {
    auto value = readUnsigned(8);
    if (!value) return value.GetError();
    return static_cast<std::int64_t>(value.Value());
}

engine::Result<float> LocalBean::readFloat() {
    auto value = readUnsigned(4);
    if (!value) return value.GetError();
    // Reinterprets the bits instead of converting the number: 3F800000 gives 1.0, not 1065353216.
    return std::bit_cast<float>(static_cast<std::uint32_t>(value.Value()));
}

engine::Result<double> LocalBean::readDouble() {
    auto value = readUnsigned(8);
    if (!value) return value.GetError();
    return std::bit_cast<double>(value.Value());
}

engine::Result<std::string> LocalBean::readLocalString() {
    const std::size_t start = m_position;
    auto count = readUnsigned(2);
    if (!count) return count.GetError();
    // The count includes its own two bytes, so "abc" is stored as 00 05 61 62 63 and an empty
    // string as 00 02. A count of 0 or 1 would wrap the subtraction below into a huge length.
    if (count.Value() < 2)
        return engine::Error(fmt::format("string count {} at {} is below 2", count.Value(), start));
    const std::size_t length = count.Value() - 2;
    if (m_raws.size() - m_position < length)
        return engine::Error(
            fmt::format("string of {} bytes at {} runs past the table's end", length, start));
    std::string text(reinterpret_cast<const char*>(m_raws.data() + m_position), length);
    m_position += length;
    return text;
}

engine::Result<Bean::Language_languagetable> LocalBean::readLanguageRecord() {
    Bean::Language_languagetable bean;
    auto length = readShort();
    if (!length) return length.GetError();
    // The length is kept but does not steer the reading; the next record starts where the last
    // string ended.
    bean.messageLength = length.Value();
    auto id = readInt();
    if (!id) return id.GetError();
    bean.id = id.Value();
    for (std::string& text : bean.texts) {
        auto read = readLocalString();
        if (!read) return engine::Error(fmt::format("record {}: {}", bean.id, read.GetError().Message()));
        text = std::move(read).Value();
    }
    return bean;
}

// On failure the records read so far stay in beans beside the error status, so a caller has to
// check the status before using them. Bytes after the last counted record are ignored.
LanguageTableRead ReadLanguageTable(std::span<const std::uint8_t> bytes) {
    LanguageTableRead read;
    LocalBean reader(bytes);
    auto count = reader.readInt();
    if (!count) {
        read.status = engine::Status(count.GetError());
        return read;
    }
    // A table of no records (or a negative count) would blank every text once it replaced the
    // cached one.
    if (count.Value() <= 0) {
        read.status =
            engine::Status(engine::Error(fmt::format("record count {} is not positive", count.Value())));
        return read;
    }
    // The count is checked against the bytes, record by record, never trusted for a reservation.
    for (std::int32_t i = 0; i < count.Value(); ++i) {
        auto bean = reader.readLanguageRecord();
        if (!bean) {
            read.status = engine::Status(engine::Error(
                fmt::format("record {} of {}: {}", i, count.Value(), bean.GetError().Message())));
            return read;
        }
        read.beans.push_back(std::move(bean).Value());
    }
    return read;
}

engine::Result<std::vector<std::uint8_t>> EncodeLanguageTable(
    std::span<const Bean::Language_languagetable> records) {
    std::vector<std::uint8_t> out;
    // Writes the highest byte first, mirroring readUnsigned: 258 in two bytes gives 01 and then
    // 02.
    const auto put = [&out](std::uint64_t value, int bytes) {
        for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(value >> shift));
    };
    // An empty span encodes to a count of 0, which ReadLanguageTable refuses.
    put(static_cast<std::uint32_t>(records.size()), 4);
    for (const Bean::Language_languagetable& record : records) {
        // Starts with the id's 4 bytes and leaves out the length field's own 2; a text "abc" adds
        // 5.
        std::size_t length = 4;
        for (const std::string& text : record.texts) {
            // The stored count includes its own 2 bytes, so the longest text is 65533 bytes.
            if (text.size() + 2 > std::numeric_limits<std::uint16_t>::max())
                return engine::Error(fmt::format("text of id {} is too long for the table", record.id));
            length += 2 + text.size();
        }
        // Capped at 65535 instead of wrapping. The texts still read back, since the reader goes by
        // each string's own count.
        put(std::min<std::size_t>(length, std::numeric_limits<std::uint16_t>::max()), 2);
        put(static_cast<std::uint32_t>(record.id), 4);
        for (const std::string& text : record.texts) {
            put(text.size() + 2, 2);
            out.insert(out.end(), text.begin(), text.end());
        }
    }
    return out;
}

namespace {

// RFC 4180 fields, rows ending in LF or CRLF.
engine::Result<std::vector<std::vector<std::string>>> CsvRows(std::string_view text) {
    // Without this a leading UTF-8 byte order mark would become part of the first header name,
    // which would then match no column.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false, fieldStarted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote inside a quoted field stands for one quote, so "a""b" gives a"b.
            // This test has to precede the closing-quote test, which would otherwise end the field
            // at the first of the pair.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && !fieldStarted) {
            quoted = fieldStarted = true;
        } else if (c == ',') {
            row.push_back(std::move(field));
            // A moved-from string has an unspecified value, so it is cleared before it is filled
            // again.
            field.clear();
            fieldStarted = false;
        } else if (c == '\n' || c == '\r') {
            // CRLF is taken as one row end, and a lone CR ends a row too.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            row.push_back(std::move(field));
            field.clear();
            fieldStarted = false;
            // Drops blank lines, which would otherwise fail the field count check against the
            // header.
            if (!(row.size() == 1 && row[0].empty())) rows.push_back(std::move(row));
            row.clear();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted) return engine::Error("a quoted field is never closed");
    // Keeps a last row that has no line end. In a final "a," the row already holds one field, so
    // the empty second field is added as well.
    if (fieldStarted || !row.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

// Columns may come in any order and languages may be left out, leaving their texts empty, but an
// unknown header is an error. Repeated ids stay separate records, and a sheet with only a header
// gives an empty list.
engine::Result<std::vector<Bean::Language_languagetable>> ParseLanguageCsv(std::string_view text) {
    auto rows = CsvRows(text);
    if (!rows) return rows.GetError();
    if (rows.Value().empty()) return engine::Error("no header row");
    const std::vector<std::string>& header = rows.Value().front();
    std::optional<std::size_t> idColumn;
    std::vector<std::optional<std::size_t>> columns(header.size());
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i] == "id") idColumn = i;
        for (std::size_t c = 0; c < kLanguageColumnCount; ++c)
            if (header[i] == kColumnNames[c]) columns[i] = c;
        if (header[i] != "id" && !columns[i])
            return engine::Error(fmt::format("unknown column \"{}\"", header[i]));
    }
    if (!idColumn) return engine::Error("no \"id\" column");
    std::vector<Bean::Language_languagetable> records;
    for (std::size_t r = 1; r < rows.Value().size(); ++r) {
        const std::vector<std::string>& row = rows.Value()[r];
        // Row numbers in messages count the header as 1 and skip dropped blank lines, so they can
        // be lower than the line in the file.
        if (row.size() != header.size())
            return engine::Error(
                fmt::format("row {} has {} fields, the header {}", r + 1, row.size(), header.size()));
        Bean::Language_languagetable record;
        const std::string& id = row[*idColumn];
        const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), record.id);
        // The whole cell has to be consumed: "12a" stops at the a and is refused, as are " 12",
        // "+12" and a number too large for the id's type.
        if (id.empty() || error != std::errc() || end != id.data() + id.size())
            return engine::Error(fmt::format("row {}: id \"{}\" is not an integer", r + 1, id));
        for (std::size_t i = 0; i < row.size(); ++i)
            if (columns[i]) record.texts[*columns[i]] = row[i];
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace LocalModels
