#pragma once
// The number-circle configuration of a picture: per top-level node id, the label circles of its
// fillable blocks in block order. Keys it does not name are ignored.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::Data {

struct SvgConfig {
    struct NumCircleInfo {
        float x = 0;
        float y = 0;
        float r = 0;
    };
    struct SvgNumInfo {
        std::optional<std::string> id;  // an entry without one matches no node
        std::string color;              // decoded, read by nothing
        std::optional<std::vector<NumCircleInfo>> circles;
    };
    std::optional<std::vector<SvgNumInfo>> data;

    // Nothing for text that is not such a document, or that decodes to nothing (JSON null).
    [[nodiscard]] static std::optional<SvgConfig> Decode(std::string_view text);
    // The circles of the first entry whose id is exactly key, or nothing.
    [[nodiscard]] const std::vector<NumCircleInfo>* CirclesOf(std::string_view key) const;
};

}  // namespace Vantrel::Data
