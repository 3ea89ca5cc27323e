// picturemaker make SOURCE ID WIDTHxHEIGHT OUT_FOLDER: one package, OUT_FOLDER/ID.zip.
// picturemaker library LIST SOURCE_ROOT OUT_FOLDER: every picture of the list, with the index,
//     manifest, pixel counts and credits.
// picturemaker montage LIBRARY_FOLDER OUT_PNG: final images and line art of the whole library.
// picturemaker check PACKAGE_OR_FOLDER...: the playability rules of each package (a folder: every
//     zip in it), the broken ones listed, the worst ten by share of hard regions at the end; exit 1
//     when a rule is broken.

#include "engine/io/Io.h"
#include "tools/picturemaker/Checks.h"
#include "tools/picturemaker/Library.h"
#include "tools/picturemaker/PictureMaker.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Turns a command line into one of four jobs on picture packages and reports the outcome as text
// and an exit code. main picks the job by its first argument and the argument count; the work
// itself sits in the picturemaker and engine calls, whose results are tested one after another.
// The first failure ends the job through Fail, which prints to stderr and hands back 1 for the
// caller to return. Only the check job carries on past a bad package, counting it instead.
int Fail(const std::string& message) {
    std::fprintf(stderr, "picturemaker: %s\n", message.c_str());
    return 1;
}

int MakeOne(const std::string& source, const std::string& id, const std::string& size,
            const std::string& out) {
    picturemaker::MakeOptions options;
    options.id = id;
    // sscanf returns how many numbers it stored: "512x384" gives 2 and passes, "512" gives 1 and
    // is refused before the source is read.
    if (std::sscanf(size.c_str(), "%dx%d", &options.width, &options.height) != 2)
        return Fail("size is WIDTHxHEIGHT");
    engine::Result<engine::io::Bytes> bytes = engine::io::ReadBytes(source);
    if (!bytes) return Fail(bytes.GetError().Message());
    engine::Result<picturemaker::Picture> picture = picturemaker::Make(*bytes, options);
    if (!picture) return Fail(picture.GetError().Message());
    engine::Result<picturemaker::Package> package = picturemaker::BuildPackage(*picture);
    if (!package) return Fail(package.GetError().Message());
    // The folder is created only once the package exists in memory, so a source that Make or
    // BuildPackage refuses leaves nothing on disk.
    if (engine::Status made = engine::io::CreateFolders(out); !made) return Fail(made.GetError().Message());
    engine::Result<std::filesystem::path> path = engine::io::ChildPath(out, id + ".zip");
    if (!path) return Fail(path.GetError().Message());
    if (engine::Status written = engine::io::WriteBytes(*path, package->zip); !written)
        return Fail(written.GetError().Message());
    std::printf("%s: %zu regions, %zu colours, %zu bytes, sha256 %s\n", path->string().c_str(),
                picture->regions.size(), picture->palette.size(), package->zip.size(),
                package->sha256.c_str());
    // Warnings go to stdout after the package is written and leave the exit code at 0.
    for (const std::string& warning : picture->warnings) std::printf("warning: %s\n", warning.c_str());
    return 0;
}

int Check(const std::vector<std::string>& arguments) {
    std::vector<std::filesystem::path> zips;
    for (const std::string& argument : arguments) {
        // An argument that is not a folder is taken as a package whatever its extension; the
        // ".zip" filter applies only to names listed from a folder.
        if (!engine::io::IsFolder(argument)) {
            zips.emplace_back(argument);
            continue;
        }
        engine::Result<std::vector<std::string>> files = engine::io::ListFiles(argument);
        if (!files) return Fail(files.GetError().Message());
        for (const std::string& file : *files)
            if (file.ends_with(".zip")) zips.push_back(std::filesystem::path(argument) / file);
    }
    // One order across all arguments, so the report does not depend on how they were given.
    // Repeats stay: a path given twice is checked and counted twice.
    std::sort(zips.begin(), zips.end());
    std::vector<picturemaker::PackageCheck> checks;
    int broken = 0;
    for (const std::filesystem::path& zip : zips) {
        engine::Result<picturemaker::PackageCheck> check = picturemaker::CheckPackage(zip);
        if (!check) {
            std::printf("%s: %s\n", zip.string().c_str(), check.GetError().Message().c_str());
            // A package that cannot be checked counts as broken but never enters checks, so it is
            // missing from the ranking below while still part of the total.
            ++broken;
            continue;
        }
        std::printf("%s\n", picturemaker::SummaryLine(*check).c_str());
        const std::vector<std::string> failures = check->Broken();
        for (const std::string& failure : failures) std::printf("    %s\n", failure.c_str());
        // Counts packages, not rules. With three zips, one unreadable and one breaking two rules,
        // the last line reads "3 packages, 2 break a rule" and the exit code is 1.
        broken += failures.empty() ? 0 : 1;
        // The move comes last because the summary line and the failures are both read from check
        // first.
        checks.push_back(std::move(*check));
    }
    // A single result was already printed above, so ranking it would only repeat it.
    if (checks.size() > 1) {
        // Highest share first; the stable sort keeps equal shares in path order.
        std::stable_sort(checks.begin(), checks.end(),
                         [](const auto& a, const auto& b) { return a.HardShare() > b.HardShare(); });
        std::printf("\nworst by share of hard regions:\n");
        for (size_t i = 0; i < std::min<size_t>(10, checks.size()); ++i)
            std::printf("%s\n", picturemaker::SummaryLine(checks[i]).c_str());
    }
    std::printf("%zu packages, %d break a rule\n", zips.size(), broken);
    return broken == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Without arguments the command is empty, matches no job and ends at the usage text.
    const std::string command = argc > 1 ? argv[1] : "";
    // argc also counts the program name and the command, so 6 means four operands. A known command
    // with the wrong count falls through to the usage too.
    if (command == "make" && argc == 6) return MakeOne(argv[2], argv[3], argv[4], argv[5]);
    if (command == "library" && argc == 5) {
        engine::Result<std::string> list = engine::io::ReadText(argv[2]);
        if (!list) return Fail(list.GetError().Message());
        engine::Result<std::vector<picturemaker::LibraryEntry>> entries =
            picturemaker::ReadLibraryList(*list);
        if (!entries) return Fail(entries.GetError().Message());
        if (engine::Status built = picturemaker::BuildLibrary(*entries, argv[3], argv[4]); !built)
            return Fail(built.GetError().Message());
        return 0;
    }
    if (command == "check" && argc >= 3) return Check(std::vector<std::string>(argv + 2, argv + argc));
    if (command == "montage" && argc == 4) {
        engine::Result<engine::Image> montage = picturemaker::Montage(argv[2], 180);
        if (!montage) return Fail(montage.GetError().Message());
        engine::Result<std::vector<std::uint8_t>> png = engine::EncodePng(*montage);
        if (!png) return Fail(png.GetError().Message());
        if (engine::Status written = engine::io::WriteBytes(argv[3], *png); !written)
            return Fail(written.GetError().Message());
        return 0;
    }
    // Asked for, the usage is the answer; otherwise it explains a refused command line.
    const bool asked = command == "--help" || command == "-h" || command == "help";
    std::fprintf(asked ? stdout : stderr,
                 "usage: %s make SOURCE ID WIDTHxHEIGHT OUT_FOLDER\n"
                 "       %s library LIST SOURCE_ROOT OUT_FOLDER\n"
                 "       %s montage LIBRARY_FOLDER OUT_PNG\n"
                 "       %s check PACKAGE_OR_FOLDER...\n"
                 "IDs are a-z, 0-9 and _, at most 64 characters.\n",
                 argv[0], argv[0], argv[0], argv[0]);
    // 2 marks a command line that was not understood, distinct from the 1 of a job that failed or
    // found broken packages.
    return asked ? 0 : 2;
}
