/*
 * Turns the two tips into comma-joined strings and back. Both parsers split with Fields, check the
 * field count before they index, and read numbers through Integer; a failed check logs the payload
 * and returns a default tip. A change to either ToPayload needs the same change in its parser.
 */
#include "activities/ActivityTips.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>
#include <vector>

namespace {

// Empty fields are kept, so "a,,5" gives three, and a payload without a comma gives one. The views
// point into the payload and must not outlive it.
std::vector<std::string_view> Fields(std::string_view payload) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = payload.find(',', start);
        fields.push_back(
            payload.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return fields;
        start = comma + 1;
    }
}

std::optional<int> Integer(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end check is what refuses
    // "12a". A value too large for int is refused through error.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string ToPayload(const AccumulateLessTip& tip) {
    return fmt::format("{},{},{}", tip.pictureId, tip.completedCount, tip.threshold);
}

std::string ToPayload(const FlopActivityTip& tip) { return fmt::format("{},{}", tip.tipType, tip.value); }

AccumulateLessTip ParseAccumulateLessTip(std::string_view payload) {
    const std::vector<std::string_view> fields = Fields(payload);
    const std::optional<int> count = fields.size() == 3 ? Integer(fields[1]) : std::nullopt;
    const std::optional<int> threshold = fields.size() == 3 ? Integer(fields[2]) : std::nullopt;
    // A picture id must not contain a comma: "a,b,3,5" splits into four fields and is refused
    // whole.
    if (!count || !threshold || fields[0].empty()) {
        engine::Log::Warning("[Activity] accumulation tip \"{}\" does not read; an empty tip is shown",
                             payload);
        return {};
    }
    return {std::string(fields[0]), *count, *threshold};
}

FlopActivityTip ParseFlopActivityTip(std::string_view payload) {
    const std::vector<std::string_view> fields = Fields(payload);
    const std::optional<int> type = fields.size() == 2 ? Integer(fields[0]) : std::nullopt;
    const std::optional<int> value = fields.size() == 2 ? Integer(fields[1]) : std::nullopt;
    if (!type || !value || *type < 0 || *type > 2) {
        engine::Log::Warning("[Activity] card-flop tip \"{}\" does not read; an empty tip is shown", payload);
        return {};
    }
    return {*type, *value};
}
