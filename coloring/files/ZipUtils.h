#pragma once
// Unpacking a downloaded picture package flat into its folder.

#include <string>
#include <string_view>
#include <vector>

namespace Vantrel {

class ZipUtils {
public:
    // Every file of the archive lands as outPath/<last name component>, folders inside the archive
    // dropped. With keep given, only files of those names are kept (the rest is never written).
    // False, with nothing changed in outPath, for a missing or unreadable archive or a hostile one
    // (a name that is absolute, is "." or "..", or climbs with either separator; a symbolic link;
    // too many entries or too many bytes).
    [[nodiscard]] static bool UnZipFile(const std::string& zipPath, const std::string& outPath,
                                        const std::vector<std::string>& keep = {});
};

}  // namespace Vantrel
