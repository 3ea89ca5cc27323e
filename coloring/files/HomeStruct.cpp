/*
 * Turns a picture's uid and id into its record, checking both before any link is built, so a
 * caller gets a full record or none.
 */
#include "coloring/files/HomeStruct.h"

#include "core/PathConstant.h"

#include "engine/core/Log.h"

#include <charconv>

namespace Vantrel::Data::Struct {

std::optional<HomeStruct::Details> HomeStruct::Details::ForPicture(std::string_view uid,
                                                                   std::string_view pictureId,
                                                                   std::string_view base) {
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(uid.data(), uid.data() + uid.size(), number);
    // Parsing must reach the last character: "12a" stops after 12 and is refused, and "4294967296"
    // fails because it does not fit 32 bits.
    if (uid.empty() || error != std::errc() || end != uid.data() + uid.size()) {
        engine::Log::Error("vector picture {}: uid \"{}\" is not a 32-bit number", pictureId, uid);
        return std::nullopt;
    }
    // The same check the bitmap pictures pass before an id becomes part of a path or a link.
    if (!PathConstant::IsSafeName(pictureId, "picture id")) return std::nullopt;
    Details details;
    details.id = number;
    // The base is joined as it stands and must bring its own trailing slash: "b/" with id "x1"
    // gives "b/Coloring/x1/svg.svg".
    const std::string folder = std::string(base) + "Coloring/" + std::string(pictureId);
    details.link = folder + "/svg.svg";
    details.config_link = folder + "/config.json";
    details.zip_link = folder + "/zip.zip";
    details.pic_effect = 1;
    return details;
}

}  // namespace Vantrel::Data::Struct
