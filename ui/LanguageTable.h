#pragma once
// The binary language table (all integers big-endian, signed): a 4-byte record count, then each
// record: a 2-byte length, the 4-byte id, and 14 strings, each a 2-byte count that includes its own
// two bytes followed by that many bytes less two of UTF-8. The readable source translators edit
// is a CSV file with a header row naming the columns; tools/languagetable turns it into bytes.

#include "engine/core/Result.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace LocalModels {

// The string columns in file order.
enum class LanguageColumn : int {
    notes,
    english,
    chinesesimplified,
    chinesetraditional,
    spanish,
    japanese,
    french,
    german,
    italian,
    dutch,
    russian,
    arabic,
    korean,
    portuguese,
};
inline constexpr std::size_t kLanguageColumnCount = 14;
[[nodiscard]] std::string_view LanguageColumnName(LanguageColumn column);

namespace Bean {

// One record of the table.
class Language_languagetable {
public:
    static constexpr std::string_view data_file = "Language_languagetable";

    std::int16_t messageLength = 0;
    std::int32_t id = 0;
    std::array<std::string, kLanguageColumnCount> texts;

    [[nodiscard]] const std::string& Text(LanguageColumn column) const {
        return texts[static_cast<std::size_t>(column)];
    }
    void SetText(LanguageColumn column, std::string text) {
        texts[static_cast<std::size_t>(column)] = std::move(text);
    }
};

}  // namespace Bean

// A bounds-checked big-endian reader: every count and length is checked against the buffer.
class LocalBean {
public:
    explicit LocalBean(std::span<const std::uint8_t> raws, std::size_t position = 0)
        : m_raws(raws), m_position(position) {}

    [[nodiscard]] engine::Result<std::int16_t> readShort();
    [[nodiscard]] engine::Result<bool> readBool();
    [[nodiscard]] engine::Result<std::int32_t> readInt();
    [[nodiscard]] engine::Result<std::int64_t> readLong();
    [[nodiscard]] engine::Result<float> readFloat();
    [[nodiscard]] engine::Result<double> readDouble();
    // The 2-byte count (its own two bytes included), then the UTF-8 bytes.
    [[nodiscard]] engine::Result<std::string> readLocalString();
    [[nodiscard]] std::size_t position() const { return m_position; }

    // One language record from the current position.
    [[nodiscard]] engine::Result<Bean::Language_languagetable> readLanguageRecord();

private:
    [[nodiscard]] engine::Result<std::uint64_t> readUnsigned(std::size_t bytes);
    std::span<const std::uint8_t> m_raws;
    std::size_t m_position = 0;
};

struct LanguageTableRead {
    std::vector<Bean::Language_languagetable> beans;  // in file order; those before any damage
    engine::Status status;                            // the first damage found, if any
};
// Reads a whole table. A count below 1 is an empty table; bytes after the last record are ignored.
[[nodiscard]] LanguageTableRead ReadLanguageTable(std::span<const std::uint8_t> bytes);

// The bytes of a table; texts longer than a 16-bit count holds are an error.
[[nodiscard]] engine::Result<std::vector<std::uint8_t>> EncodeLanguageTable(
    std::span<const Bean::Language_languagetable> records);

// Records from the CSV source: a header row with "id" and any of the column names (a missing
// column is empty), then one row per text; quoted fields may hold commas, quotes ("") and breaks.
[[nodiscard]] engine::Result<std::vector<Bean::Language_languagetable>> ParseLanguageCsv(
    std::string_view text);

}  // namespace LocalModels
