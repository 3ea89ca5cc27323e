/*
 * Writes zip archives with libzip, damages some of them byte by byte, and checks what ZipArchive
 * and ExtractFlat make of them. ZipArchive lists entries and extracts one by name with a size
 * bound; ExtractFlat unpacks a whole archive into one folder without its subfolders. Tests write
 * to Archive(), extract to Out(), and after a refusal look at the disk to see that nothing was
 * left there. Loops over several archives delete Out() before each extraction, so that files from
 * an earlier case cannot hide a result.
 */
#include "engine/io/Io.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

namespace engine::io {
namespace {

using test_support::TempFolder;

struct FixtureEntry {
    std::string name;
    std::string content;  // ignored for folders (names ending in '/')
    bool symlink = false;
};

// Builds a real archive with libzip, the way a packaging tool would.
void WriteArchive(const Path& path, const std::vector<FixtureEntry>& entries) {
    // A failed ASSERT in this helper returns from the helper alone; the calling test carries on.
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    for (const FixtureEntry& entry : entries) {
        zip_int64_t index = -1;
        if (!entry.name.empty() && entry.name.back() == '/') {
            index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The last argument, 0, leaves the buffer with the caller. libzip reads it no earlier
            // than zip_close, so the entries must stay alive and unchanged until then.
            zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
            ASSERT_NE(source, nullptr);
            index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            // zip_file_add takes over the source when it succeeds; after a failure it still
            // belongs to the caller.
            if (index < 0) zip_source_free(source);
        }
        ASSERT_GE(index, 0) << entry.name << ": " << zip_strerror(archive);
        if (entry.symlink) {
            // Unix tools keep the file mode in the upper 16 bits of these attributes, hence the
            // shift. With the link type set there, the entry's content is the link's target.
            ASSERT_EQ(
                zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                                 static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16),
                0);
        }
    }
    ASSERT_EQ(zip_close(archive), 0);
}

class ZipTest : public ::testing::Test {
protected:
    TempFolder m_folder;
    Path Archive() const { return m_folder.Path() / "package.zip"; }
    Path Out() const { return m_folder.Path() / "out"; }
};

TEST_F(ZipTest, ListsEntriesInArchiveOrderAndExtractsBounded) {
    WriteArchive(Archive(), {{"p1/", ""}, {"p1/p1_svgfile.svg", "<svg/>"}, {"p1/p1_config.json", "{}"}});
    Result<ZipArchive> archive = ZipArchive::Open(Archive());
    ASSERT_TRUE(archive);
    const std::vector<ZipEntry>& entries = archive->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "p1/");
    EXPECT_TRUE(entries[0].isFolder);
    EXPECT_EQ(entries[1].name, "p1/p1_svgfile.svg");
    EXPECT_FALSE(entries[1].isFolder);
    // "<svg/>" is 6 bytes long, so the bound of 5 further down is one too small.
    EXPECT_EQ(entries[1].size, 6u);

    Result<Bytes> svg = archive->Extract("p1/p1_svgfile.svg", 100);
    ASSERT_TRUE(svg);
    EXPECT_EQ(std::string(svg->begin(), svg->end()), "<svg/>");
    EXPECT_FALSE(archive->Extract("p1/p1_svgfile.svg", 5));  // over the bound
    EXPECT_FALSE(archive->Extract("absent", 100));
}

TEST_F(ZipTest, ExtractFlatDropsFoldersAndLaterEntriesWin) {
    WriteArchive(Archive(), {{"p1/", ""},
                             {"p1/p1_svgfile.svg", "<svg/>"},
                             {"p1/deep/p1_texture_pic.jpg", "jpeg"},
                             {"top.txt", "top"},
                             {"a/dup", "first"},
                             {"b/dup", "second"}});
    ASSERT_TRUE(ExtractFlat(Archive(), Out()));
    // Six entries give four files: the folder entry yields none, and the two named "dup" end up as
    // one.
    EXPECT_EQ(ListFiles(Out()).Value(),
              (std::vector<std::string>{"dup", "p1_svgfile.svg", "p1_texture_pic.jpg", "top.txt"}));
    EXPECT_EQ(ReadText(Out() / "p1_texture_pic.jpg").Value(), "jpeg");
    EXPECT_EQ(ReadText(Out() / "dup").Value(), "second");
    EXPECT_FALSE(Exists(Out() / "p1"));
}

TEST_F(ZipTest, HostileArchivesAreRefusedBeforeAnythingIsWritten) {
    // Each archive begins with a harmless ok.txt. If names were checked one at a time during
    // extraction, that file would already be on disk when the bad entry is reached.
    const struct {
        const char* label;
        std::vector<FixtureEntry> entries;
    } cases[] = {
        {"parent", {{"ok.txt", "ok"}, {"../x", "evil"}}},
        {"nested parent", {{"ok.txt", "ok"}, {"a/../../x", "evil"}}},
        {"absolute", {{"ok.txt", "ok"}, {"/etc/x", "evil"}}},
        {"backslash parent", {{"ok.txt", "ok"}, {"..\\x", "evil"}}},
        {"symlink", {{"ok.txt", "ok"}, {"link", "/etc/passwd", true}}},
    };
    for (const auto& c : cases) {
        WriteArchive(Archive(), c.entries);
        ASSERT_TRUE(DeleteFolderTree(Out()));
        const Status extracted = ExtractFlat(Archive(), Out());
        ASSERT_FALSE(extracted) << c.label;
        EXPECT_NE(extracted.GetError().Message().find("refused"), std::string::npos)
            << c.label << ": " << extracted.GetError().Message();
        EXPECT_FALSE(Exists(Out() / "ok.txt")) << c.label;
        // "../x", seen from Out(), would land here.
        EXPECT_FALSE(Exists(m_folder.Path() / "x")) << c.label;
        EXPECT_FALSE(Exists(Out() / "link")) << c.label;
    }
}

TEST_F(ZipTest, LimitsAreEnforced) {
    WriteArchive(Archive(), {{"a", std::string(1000, 'a')}, {"b", std::string(1000, 'b')}});
    // Two entries of 1000 bytes need exactly 1000 per entry, 2000 in total and 2 entries. Each of
    // these limits is one short; the last call shows that the exact values are accepted.
    EXPECT_FALSE(ExtractFlat(Archive(), Out(), {.maxEntryBytes = 999}));
    EXPECT_FALSE(ExtractFlat(Archive(), Out(), {.maxTotalBytes = 1999}));
    EXPECT_FALSE(ExtractFlat(Archive(), Out(), {.maxEntries = 1}));
    EXPECT_FALSE(Exists(Out() / "a"));
    EXPECT_TRUE(
        ExtractFlat(Archive(), Out(), {.maxEntryBytes = 1000, .maxTotalBytes = 2000, .maxEntries = 2}));
}

// Lowest byte first: 500 is 0x1F4 and is stored as F4 01 00 00.
void PutLittle32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int shift = 0; shift < 4; ++shift)
        bytes[at + static_cast<std::size_t>(shift)] = static_cast<std::uint8_t>(value >> (8 * shift));
}

std::uint32_t GetLittle32(const Bytes& bytes, std::size_t at) {
    // Each byte is widened before its shift; as a plain int, a high byte moved up by 24 could run
    // into the sign bit.
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
           std::uint32_t{bytes[at + 3]} << 24;
}

// An entry whose headers lie about its size must not be trusted in either direction.
TEST_F(ZipTest, EntriesThatLieAboutTheirSizeAreRefused) {
    int code = 0;
    zip_t* writer = zip_open(Archive().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(writer, nullptr);
    const std::string content(1000, 'q');
    zip_source_t* source = zip_source_buffer(writer, content.data(), content.size(), 0);
    const zip_int64_t index = zip_file_add(writer, "a.bin", source, 0);
    ASSERT_GE(index, 0);
    // Stored without compression, the 1000 bytes lie in the archive as they are.
    ASSERT_EQ(zip_set_file_compression(writer, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0), 0);
    ASSERT_EQ(zip_close(writer), 0);
    const Bytes good = ReadBytes(Archive()).Value();
    // The end record of an archive without a comment is 22 bytes long and comes last. The
    // signature check below confirms the position before anything is patched.
    const std::size_t endRecord = good.size() - 22;
    ASSERT_EQ(GetLittle32(good, endRecord), 0x06054b50u);
    // At offset 16 the end record holds the position of the central directory, here that of its
    // one entry.
    const std::size_t central = GetLittle32(good, endRecord + 16);

    // The real size is 1000, so these claims are too small, too large and zero.
    for (const std::uint32_t claimed : {500u, 2000u, 0u}) {
        Bytes lying = good;
        // Both copies of the uncompressed size get the same value, so a comparison of the two
        // headers would not notice; the data itself has to be measured.
        PutLittle32(lying, 22, claimed);            // local header
        PutLittle32(lying, central + 24, claimed);  // central directory
        ASSERT_TRUE(WriteBytes(Archive(), lying));
        ASSERT_TRUE(DeleteFolderTree(Out()));
        EXPECT_FALSE(ExtractFlat(Archive(), Out())) << "claimed " << claimed;
        EXPECT_FALSE(Exists(Out() / "a.bin")) << "claimed " << claimed;
    }
}

TEST_F(ZipTest, DamagedArchivesAreErrorsAndLeaveNoFiles) {
    WriteArchive(Archive(), {{"one.txt", std::string(5000, 'x')}, {"two.txt", std::string(3000, 'y')}});
    Bytes good = ReadBytes(Archive()).Value();

    // The directory is at the end of a zip file, so the first half has lost it.
    Bytes truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    // The name one.txt takes 7 bytes, so its data begins at 30 + 7 = 37 and byte 40 is inside it.
    Bytes flipped = good;
    // The first entry's data starts after its 30-byte local header and name; damage it there.
    flipped[40] ^= 0xFF;
    const Bytes garbage(300, 0x5A);
    const struct {
        const char* label;
        Bytes bytes;
    } cases[] = {{"truncated", truncated}, {"data damaged", flipped}, {"not a zip", garbage}, {"empty", {}}};
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteBytes(Archive(), c.bytes));
        ASSERT_TRUE(DeleteFolderTree(Out()));
        EXPECT_FALSE(ExtractFlat(Archive(), Out())) << c.label;
        EXPECT_TRUE(!Exists(Out()) || ListFiles(Out()).Value().empty()) << c.label;
        if (IsFolder(Out())) {
            // is_empty sees hidden files and subfolders as well.
            EXPECT_TRUE(std::filesystem::is_empty(Out())) << c.label << ": temporaries left behind";
        }
    }
    EXPECT_FALSE(ZipArchive::Open(m_folder.Path() / "missing.zip"));
}

}  // namespace
}  // namespace engine::io
