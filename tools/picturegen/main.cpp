// picturegen OUT_FOLDER ID WIDTH HEIGHT COLUMNS ROWS [COLOURS]: writes a grid picture package.

#include "tools/picturegen/PictureGen.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER ID WIDTH HEIGHT COLUMNS ROWS [COLOURS]\n", argv[0]);
        return 2;
    }
    // Text that isn't a number becomes 0. Generate refuses that as a width or height, while
    // GridSpec raises it to 1 for columns, rows and colours.
    const auto number = [](const char* text) { return std::atoi(text); };
    // The spec has no palette entries, so all its colours come from the generator's defaults, and
    // outlines stay on.
    const picturegen::PictureSpec spec =
        picturegen::GridSpec(argv[2], number(argv[3]), number(argv[4]), number(argv[5]), number(argv[6]),
                             argc > 7 ? number(argv[7]) : 8);
    engine::Result<picturegen::Picture> picture = picturegen::Generate(spec);
    if (!picture) {
        std::fprintf(stderr, "%s\n", picture.GetError().Message().c_str());
        return 1;
    }
    // Nothing reaches the disk until the whole picture has been generated.
    if (engine::Status written = picturegen::WritePackage(*picture, argv[1]); !written) {
        std::fprintf(stderr, "%s\n", written.GetError().Message().c_str());
        return 1;
    }
    std::printf("%s: %zu regions\n", argv[1], picture->regions.size());
    return 0;
}
