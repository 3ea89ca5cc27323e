#pragma once
// The picture descriptor the colouring start-up hands to the parse.

#include <optional>
#include <string>

namespace Vantrel::Data {

struct SvgInfo {
    static constexpr int TYPE_EXTEND = 0;
    static constexpr int TYPE_GROUP = 1;

    std::string _id;  // the picture number in decimal: the configuration, cache and progress name
    std::string _name;
    std::optional<std::string> _svgAsset;  // the document text; absent when the file was missing
    int _svgType = TYPE_EXTEND;
};

}  // namespace Vantrel::Data
