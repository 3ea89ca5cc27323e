#pragma once
// The record naming a vector picture's local files and its links on the resource server.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vantrel::Data::Struct {

class HomeStruct {
public:
    struct Details {
        std::int32_t id = 0;          // the picture number: its decimal text names every local file
        std::string link;             // the SVG document
        std::string config_link;      // the number-circle configuration; may be empty
        std::string zip_link;         // the picture package; may be empty
        std::int32_t pic_effect = 0;  // above 0: the picture may have a fill texture

        [[nodiscard]] std::string ToString() const { return std::to_string(id); }

        // The record of a picture: id from its uid (a 32-bit decimal number), links from its id
        // below "<base>Coloring/<picture id>/". Nothing for a uid that is not such a number or a
        // picture id that could not stay one path component.
        [[nodiscard]] static std::optional<Details> ForPicture(std::string_view uid,
                                                               std::string_view pictureId,
                                                               std::string_view base);
    };
};

}  // namespace Vantrel::Data::Struct
