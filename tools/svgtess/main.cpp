// svgtess FILE.svg --dump: per top-level node its key, geometry, vertex and triangle counts and colours.
// svgtess FILE.svg --png OUT.png [--size N]: the triangles rasterised (N: the longer side, 512).
// svgtess FILE.svg --compare OUT.png [--size N]: librsvg's rendering, ours and their differences
//     side by side, and the share of pixels away from edges that agree.

#include "tools/svgtess/Svgtess.h"

#include "engine/image/Image.h"
#include "engine/io/Io.h"

#include <cstdio>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: svgtess FILE.svg --dump\n"
                 "       svgtess FILE.svg --png OUT.png [--size N]\n"
                 "       svgtess FILE.svg --compare OUT.png [--size N]\n");
    return 2;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "svgtess: %s\n", message.c_str());
    return 1;
}

int WritePng(const engine::Image& image, const std::string& path) {
    auto png = engine::EncodePng(image);
    if (!png) return Fail(png.GetError().Message());
    if (engine::Status written = engine::io::WriteBytes(path, *png); !written)
        return Fail(written.GetError().Message());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string file = argv[1];
    const std::string mode = argv[2];
    std::string out;
    int size = 512;
    int next = 3;
    if (mode == "--png" || mode == "--compare") {
        if (argc < 4) return Usage();
        out = argv[3];
        next = 4;
    } else if (mode != "--dump") {
        return Usage();
    }
    for (; next < argc; ++next) {
        const std::string option = argv[next];
        if (option == "--size" && next + 1 < argc) {
            try {
                size = std::stoi(argv[++next]);
            } catch (const std::exception&) {
                return Fail("--size takes a whole number");
            }
            if (size < 8 || size > 8192) return Fail("--size takes 8 to 8192");
        } else {
            return Usage();
        }
    }
    auto text = engine::io::ReadText(file);
    if (!text) return Fail(text.GetError().Message());
    auto picture = svgtess::Tessellate(*text);
    if (!picture) return Fail(file + ": " + picture.GetError().Message());
    if (mode == "--dump") {
        std::fputs(svgtess::Dump(*picture).c_str(), stdout);
        return 0;
    }
    const engine::Image ours = svgtess::Rasterise(*picture, size);
    if (mode == "--png") return WritePng(ours, out);
    auto reference = svgtess::RenderReference(*text, ours.width, ours.height);
    if (!reference) return Fail(reference.GetError().Message());
    const svgtess::Agreement agreement = svgtess::Compare(ours, *reference);
    std::printf("%s: %.2f%% of %zu pixels away from edges agree with librsvg\n", file.c_str(),
                100 * agreement.Ratio(), agreement.compared);
    return WritePng(svgtess::SideBySide(ours, *reference), out);
}
