/*
 * Checks a texture's CPU pixels first without a graphics device, then through a headless one whose
 * screen is read back. The CPU side covers storage layout, clamped and refused access, destruction
 * and PNG loading. The device side follows one path: writes change the CPU copy, Apply marks what
 * must go up, and a draw or an explicit upload call sends it. Upload counts tell a needed upload
 * from a repeated one, so tests that start from a drawn texture show it once before taking their
 * baseline. The later tests add uploads that run on another thread, begin before the texture
 * exists, or end with the CPU copy being freed.
 */
#include <gmock/gmock.h>

#include "engine/core/Log.h"
#include "tests/engine/gfx/GfxTestSupport.h"

#include <thread>

namespace engine::gfxtest {
namespace {

// Pixel work needs no GPU: none of these tests makes a device.
TEST(TexturePixels, EachFormatStoresItsOwnBytesRowZeroAtTheBottom) {
    // The same colour goes into every format, and readBack shows what fills the channels a format
    // lacks: RGB24 answers alpha 255, and Alpha8 answers 255 for red, green and blue.
    const struct {
        TextureFormat format;
        std::vector<std::uint8_t> rawOfFirstPixel;
        Color32 readBack;
    } cases[] = {
        {TextureFormat::RGBA32, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {TextureFormat::ARGB32, {10, 20, 30, 40}, {10, 20, 30, 40}},  // stored as RGBA
        {TextureFormat::RGB24, {10, 20, 30}, {10, 20, 30, 255}},
        {TextureFormat::Alpha8, {40}, {255, 255, 255, 40}},
    };
    for (const auto& c : cases) {
        auto texture = Texture2D::Create(3, 2, c.format);
        texture->SetPixel32(0, 0, {10, 20, 30, 40});
        const auto raw = texture->GetRawTextureData();
        // Six pixels with no row padding: 24 bytes for the four-byte formats, 18 for RGB24 and 6
        // for Alpha8.
        ASSERT_EQ(raw.size(), 6 * c.rawOfFirstPixel.size());
        EXPECT_TRUE(std::equal(c.rawOfFirstPixel.begin(), c.rawOfFirstPixel.end(), raw.begin()))
            << "format " << static_cast<int>(c.format);
        EXPECT_EQ(texture->GetPixel32(0, 0), c.readBack);
        // x + y * width: (1, 1) is the fifth pixel.
        texture->SetPixel32(1, 1, {1, 2, 3, 4});
        EXPECT_EQ(texture->GetPixels32()[4], texture->GetPixel32(1, 1));
    }
}

TEST(TexturePixels, FloatAndByteViewsAgreeAndWritesOutsideAreIgnored) {
    auto texture = Texture2D::Create(4, 4);
    texture->SetPixel(2, 3, {1.0f, 0.5f, 0.0f, 0.25f});
    // Floats are rounded, not truncated: 0.5 * 255 = 127.5 becomes 128 and 0.25 * 255 = 63.75
    // becomes 64, where truncation would give 127 and 63.
    EXPECT_EQ(texture->GetPixel32(2, 3), (Color32{255, 128, 0, 64}));
    EXPECT_NEAR(texture->GetPixel(2, 3).g, 128 / 255.0f, 1e-6f);
    // One write falls off each side of row 0. Without a bounds check, x = 4 would give index 4 + 0
    // * 4 = 4, which is pixel (0, 1), so the loop below searches the whole texture for a stray
    // white pixel.
    texture->SetPixel32(-1, 0, Color32::White());
    texture->SetPixel32(4, 0, Color32::White());
    for (const Color32& c : texture->GetPixels32()) EXPECT_NE(c, Color32::White());
    // Reads clamp to the edge, or wrap when the texture repeats.
    EXPECT_EQ(texture->GetPixel32(9, 3), texture->GetPixel32(3, 3));
    texture->SetWrapMode(TextureWrapMode::Repeat);
    // 6 wraps to 6 mod 4 = 2, the pixel written above. Clamping would read (3, 3) instead, which
    // was never written.
    EXPECT_EQ(texture->GetPixel32(6, 3), texture->GetPixel32(2, 3));
}

TEST(TexturePixels, WholeWritesOfTheWrongSizeAreRefusedAndLogged) {
    auto texture = Texture2D::Filled(2, 2, {9, 9, 9, 9});
    ScopedLogCapture log;
    // Three colours for four pixels. The five bytes further down likewise match no format, since a
    // 2 x 2 texture takes 4, 12 or 16.
    const std::vector<Color32> three(3, Color32::White());
    texture->SetPixels32(three);
    const std::vector<std::uint8_t> bytes(5, 0);
    texture->LoadRawTextureData(bytes);
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "SetPixels32"));
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "LoadRawTextureData"));
    // A refused write changes nothing, not even the pixels its data would have covered.
    for (const Color32& c : texture->GetPixels32()) EXPECT_EQ(c, (Color32{9, 9, 9, 9}));
}

TEST(TexturePixels, DestroyedTextureReadsAbsentEverywhere) {
    auto texture = Texture2D::Filled(8, 8, Color32::White());
    auto sprite = Sprite::Create(texture, {0, 0, 8, 8}, {0.5f, 0.5f});
    // Destroying is separate from ownership: the shared pointer stays non-null and its methods can
    // still be called, while the source and the sprite made from the texture must both notice that
    // it is gone.
    const TextureSource source = texture;
    ASSERT_TRUE(IsAlive(texture));
    texture->Destroy();
    EXPECT_FALSE(IsAlive(texture));
    EXPECT_FALSE(source);
    EXPECT_FALSE(sprite->IsAlive());
    EXPECT_EQ(texture->PrepareForDraw(), 0u);
    EXPECT_FALSE(IsAlive(std::shared_ptr<Texture2D>()));
}

TEST(TexturePixels, WithoutADeviceTheUploadWaits) {
    auto texture = Texture2D::Create(64, 64);
    EXPECT_TRUE(texture->IsUploadPending());   // never uploaded
    EXPECT_EQ(texture->PrepareForDraw(), 0u);  // no device: nothing uploads, the mark stays
    EXPECT_TRUE(texture->IsUploadPending());
}

TEST(TexturePixels, LoadImageTakesTheDecodedSizeAndFormatOrLeavesAPlaceholder) {
    // The largest values are 4 * 50 = 200 and 2 * 100 = 200, so they fit a byte. Each pixel
    // differs from the others, which exposes flipped rows or swapped axes, and a row is 15 bytes,
    // so padding to a multiple of four would also break the comparison.
    auto source = Texture2D::Create(5, 3, TextureFormat::RGB24);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            source->SetPixel32(
                x, y, {static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 100), 7, 255});
    auto png = source->EncodeToPNG();
    ASSERT_TRUE(png);
    auto loaded = Texture2D::Create(2, 2);
    ASSERT_TRUE(loaded->LoadImage(*png));
    EXPECT_EQ(loaded->Width(), 5);
    EXPECT_EQ(loaded->Height(), 3);
    EXPECT_EQ(loaded->Format(), TextureFormat::RGB24);
    EXPECT_TRUE(std::ranges::equal(loaded->GetRawTextureData(), source->GetRawTextureData()));  // byte-exact

    ScopedLogCapture log;
    const std::vector<std::uint8_t> garbage{1, 2, 3, 4, 5};
    EXPECT_FALSE(loaded->LoadImage(garbage));
    // A failed decode does not keep the 5 x 3 picture loaded before it; the texture becomes the 8
    // x 8 placeholder.
    EXPECT_EQ(loaded->Width(), 8);
    EXPECT_EQ(loaded->Height(), 8);
    EXPECT_TRUE(log.ContainsAt(LogLevel::Warning, "cannot decode"));
}

// Keeps one camera and one renderer per test, so that successive calls to Show differ only in the
// texture they draw.
class TextureUploadTest : public HeadlessTest {
protected:
    // Draws the texture over the whole 128 x 128 screen and reads it back.
    Image Show(const std::shared_ptr<Texture2D>& texture) {
        // The scene is built on the first call and reused afterwards; a second camera or quad
        // would draw along with the first.
        if (!m_renderer) {
            AddCamera(0.64f);
            m_renderer = &world->CreateObject("quad").AddComponent<SpriteRenderer>();
        }
        // Pixels per unit follow from the width, so a square texture of any size covers 1.28
        // units: 32 / 1.28 = 25 pixels per unit, and 128 / 1.28 = 100. For a 128-pixel texture,
        // texel and screen coordinates therefore coincide.
        m_renderer->SetSprite(Sprite::Create(
            texture, {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
            {0.5f, 0.5f}, static_cast<float>(texture->Width()) / 1.28f));
        Frame();
        return device->ReadScreen();
    }
    // Not owned here: the component belongs to the object in the world. Null until the first Show.
    SpriteRenderer* m_renderer = nullptr;
};

TEST_F(TextureUploadTest, ThreeFillsInOneFrameCostOneUpload) {
    auto texture = Texture2D::Filled(32, 32, Color32::Black());
    texture->SetFilterMode(FilterMode::Point);
    (void)Show(texture);
    // Taken after the first draw, so the texture's initial upload is not counted against the three
    // fills.
    const auto before = texture->UploadCount();
    for (Color32 c : {Color32{255, 0, 0, 255}, Color32{0, 255, 0, 255}, Color32{0, 0, 255, 255}}) {
        texture->SetPixels32(std::vector<Color32>(32 * 32, c));
        texture->Apply();
    }
    const Image screen = Show(texture);
    EXPECT_EQ(texture->UploadCount(), before + 1);
    // Blue was the last fill. The draw shows the final state, and the red and green fills never
    // reach the screen.
    EXPECT_EQ(screen.PixelAt(64, 64)[2], 255);
    (void)Show(texture);
    EXPECT_EQ(texture->UploadCount(), before + 1);  // nothing new applied: no upload
}

TEST_F(TextureUploadTest, DirtyRectanglesUnionAndClipToTheTexture) {
    auto texture = Texture2D::Filled(128, 128, Color32::Black(), TextureFormat::RGB24);
    texture->SetFilterMode(FilterMode::Point);
    (void)Show(texture);
    const std::vector<Color32> red(16 * 16, {255, 0, 0, 255});
    texture->SetPixels32(10, 10, 16, 16, red);                                       // applied below
    texture->SetPixels32(100, 90, 16, 16, red);                                      // applied below
    texture->SetPixels32(60, 60, 4, 4, std::vector<Color32>(16, {0, 255, 0, 255}));  // never applied
    texture->Apply({10, 10, 16, 16});
    // 100 + 40 = 140 is cut to 128, which leaves columns 100 to 127 of rows 90 to 105.
    texture->Apply({100, 90, 40, 16});  // hangs off the right edge: clipped
    const Image screen = Show(texture);
    EXPECT_EQ(screen.PixelAt(12, 12)[0], 255);
    EXPECT_EQ(screen.PixelAt(110, 100)[0], 255);
    // The union (10,10)-(128,106) covers (61, 61) but the upload came from the CPU copy, which
    // holds the green write: the whole union is uploaded, the same bytes the CPU has.
    EXPECT_EQ(screen.PixelAt(61, 61)[1], 255);
    // Outside both the union and the red squares, so it keeps the black of the first upload.
    EXPECT_EQ(screen.PixelAt(5, 120)[0], 0);
    EXPECT_EQ(texture->GetPixel32(61, 61), (Color32{0, 255, 0, 255}));  // reads see every write
}

TEST_F(TextureUploadTest, AreasUploadApartAndBandsUploadTheWholeTextureOnce) {
    auto texture = Texture2D::Filled(128, 128, Color32::Black());
    texture->SetFilterMode(FilterMode::Point);
    (void)Show(texture);
    const std::vector<Color32> white(16 * 16, Color32::White());
    // Three squares are written but only the first and last are applied. The middle one covers 56
    // to 71 on both axes and holds the probe at (60, 60).
    for (const int at : {8, 56, 104}) texture->SetPixels32(at, at, 16, 16, white);
    const RectInt areas[] = {{8, 8, 16, 16}, {104, 104, 40, 16}};  // the second hangs off the edge
    texture->ApplyAreas(areas);
    // Read after ApplyAreas and before the draw: the areas are sent when the texture is shown, and
    // the two together count as one upload.
    const auto uploads = texture->UploadCount();
    const Image screen = Show(texture);
    EXPECT_EQ(screen.PixelAt(12, 12)[0], 255);
    EXPECT_EQ(screen.PixelAt(110, 110)[0], 255);
    // Apply would have merged the rectangles into (8,8)-(128,120), which contains this pixel.
    // ApplyAreas keeps them apart, so the white square written here stays in the CPU copy alone.
    EXPECT_EQ(screen.PixelAt(60, 60)[0], 0) << "between the areas: not sent";
    EXPECT_EQ(texture->UploadCount(), uploads + 1);

    // A new texture sent up in bands of about 32 rows: four calls, then it draws whole.
    auto banded = Texture2D::Filled(128, 128, Color32::White());
    banded->SetFilterMode(FilterMode::Point);
    // Starts at one because the loop body skips the call that returns true. The budget is in
    // bytes: 32 rows of 128 * 4 = 512 bytes each, so 128 rows take 128 / 32 = 4 calls.
    int calls = 1;
    while (!banded->UploadPart(32 * 128 * 4)) ++calls;
    EXPECT_EQ(calls, 4);
    EXPECT_FALSE(banded->IsUploadPending());
    // The count goes up once per completed texture, not once per band, and the draw below finds
    // nothing left to send.
    EXPECT_EQ(banded->UploadCount(), 1u);
    const Image whole = Show(banded);
    EXPECT_EQ(whole.PixelAt(5, 5)[0], 255);
    EXPECT_EQ(whole.PixelAt(120, 120)[0], 255);
    EXPECT_EQ(banded->UploadCount(), 1u);
}

TEST_F(TextureUploadTest, BackgroundUploadsDrawTheirPixelsAndWaitForWritesAndDrawsDuringThem) {
    // Background uploads need the device's upload thread. Stopping here gives a clear reason
    // instead of a failure further down.
    ASSERT_NE(GraphicsDevice::Current()->Uploads(), nullptr) << "the device shares its context";
    const struct {
        TextureFormat format;
        Readable readable;
    } cases[] = {{TextureFormat::RGBA32, Readable::No},
                 {TextureFormat::RGB24, Readable::No},
                 {TextureFormat::Alpha8, Readable::Yes}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        // Left to finish on the upload thread: answered once the GPU has it, the CPU copy gone
        // when the texture is not readable.
        auto texture = Texture2D::Create(128, 128, c.format, Mipmaps::No, c.readable);
        texture->SetFilterMode(FilterMode::Point);
        texture->SetPixels32(std::vector<Color32>(128 * 128, {255, 0, 0, 255}));
        // Counts the polls that returned false plus the last one that returned true. How many
        // there are depends on the thread's timing, so only a lower bound is checked.
        int calls = 1;
        while (!texture->UploadInBackground(32 * 128)) ++calls;
        EXPECT_GE(calls, 2) << "the first call only hands it over";
        EXPECT_EQ(texture->UploadCount(), 1u);
        // The CPU copy may go only once the upload has finished, because the upload thread reads
        // from it until then.
        EXPECT_EQ(texture->HasCpuCopy(), c.readable == Readable::Yes);
        const Image shown = Show(texture);
        EXPECT_EQ(shown.PixelAt(64, 64)[0], 255);
        // Alpha8 keeps just the alpha of the red fill and is sampled as white, so its green
        // channel is 255 where the colour formats show 0.
        EXPECT_EQ(shown.PixelAt(64, 64)[1], c.format == TextureFormat::Alpha8 ? 255 : 0);
        EXPECT_EQ(texture->UploadCount(), 1u) << "no second upload when drawn";
    }
    // A write while it runs waits for it, then goes up as a change of its own; a draw while it
    // runs waits and shows it.
    auto written = Texture2D::Filled(128, 128, Color32::Black());
    written->SetFilterMode(FilterMode::Point);
    // False means the pixels were handed over and the upload is not yet reported finished, which
    // is the state the following write has to meet.
    EXPECT_FALSE(written->UploadInBackground(32 * 128 * 4));
    written->SetPixels32(0, 0, 8, 8, std::vector<Color32>(64, Color32::White()));
    written->Apply({0, 0, 8, 8});
    const Image screen = Show(written);
    // White proves that the later write was not overwritten by the black pixels of the upload
    // already under way; the next check proves that the rest of that upload arrived as well.
    EXPECT_EQ(screen.PixelAt(4, 4)[0], 255);
    EXPECT_EQ(screen.PixelAt(64, 64)[0], 0);
    auto drawn = Texture2D::Filled(128, 128, Color32::White());
    EXPECT_FALSE(drawn->UploadInBackground(32 * 128 * 4));
    EXPECT_EQ(Show(drawn).PixelAt(64, 64)[0], 255);
    // Gone while it runs: nothing is left reading freed pixels.
    auto dropped = Texture2D::Filled(512, 512, Color32::White());
    EXPECT_FALSE(dropped->UploadInBackground(32 * 512 * 4));
    // Releases the last owner right after the hand-over. Nothing is asserted afterwards: the check
    // is that the test runs on without touching freed memory.
    dropped.reset();
    auto destroyed = Texture2D::Filled(512, 512, Color32::White());
    EXPECT_FALSE(destroyed->UploadInBackground(32 * 512 * 4));
    destroyed->Destroy();
    // A destroyed texture reports that it is done, so a caller polling until true does not loop
    // forever.
    EXPECT_TRUE(destroyed->UploadInBackground(32 * 512 * 4));
}

TEST_F(TextureUploadTest, AnUploadBegunOnAWorkerIsTakenOverByTheTextureOfItsImage) {
    // Makes opaque green. The storage starts uninitialised, so the loop has to set all four bytes
    // of each pixel.
    const auto made = [] {
        Image image = Image::CreateUninitialised(256, 256, PixelFormat::RGBA32);
        for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
            image.pixels[i] = 0;
            image.pixels[i + 1] = 255;
            image.pixels[i + 2] = 0;
            image.pixels[i + 3] = 255;
        }
        return image;
    };
    // The worker makes the pixels and begins the upload; the frame loop takes both over.
    Image image;
    PendingUpload begun;
    // Capturing by reference is sound because join waits here: both locals outlive the thread, and
    // its writes to them are visible afterwards.
    std::thread([&] {
        image = made();
        begun = Texture2D::BeginUpload(image);
    }).join();
    ASSERT_FALSE(begun.IsEmpty());
    // The image is moved, not copied, so the texture holds the very pixels the upload was begun
    // from. The case below passes a copy and loses its upload for that reason.
    auto texture = Texture2D::FromImage(std::move(image), Mipmaps::No, Readable::Yes, std::move(begun));
    // Progress now depends on the other thread, so each unfinished poll gives up the processor.
    texture->SetFilterMode(FilterMode::Point);
    while (!texture->UploadInBackground(256 * 4)) std::this_thread::yield();
    EXPECT_EQ(texture->UploadCount(), 1u) << "its own upload was never needed";
    EXPECT_EQ(Show(texture).PixelAt(64, 64)[1], 255);
    // Begun from other pixels (a copy): dropped, and the texture goes up by itself.
    Image original = made();
    PendingUpload elsewhere = Texture2D::BeginUpload(original);
    // Image(original) has equal content in a buffer of its own, so the match is by identity and
    // not by value. The original stays alive while its upload may still be reading it.
    auto copied = Texture2D::FromImage(Image(original), Mipmaps::No, Readable::No, std::move(elsewhere));
    copied->SetFilterMode(FilterMode::Point);
    int calls = 1;
    while (!copied->UploadInBackground(256 * 4)) ++calls;
    // An upload that had been taken over could be finished at the first poll; needing a second one
    // shows that the texture started its own.
    EXPECT_GE(calls, 2) << "handed over afresh";
    EXPECT_EQ(Show(copied).PixelAt(64, 64)[1], 255);
    // One nobody takes over waits for its upload and gives the GPU copy back.
    { PendingUpload dropped = Texture2D::BeginUpload(original); }
}

// A decode makes the storage from its header and fills it once it has the pixels: the texture
// shows them with no upload of its own, alpha textures sampled as (1, 1, 1, a) too; storage of
// another size is dropped and the pixels go up without it.
TEST_F(TextureUploadTest, StorageReservedBeforeThePixelsIsFilledByTheirUpload) {
    // The image is 256 on a side in each case, so a reservedSide of 128 is the mismatch and the
    // other two cases match.
    struct Case {
        PixelFormat format;
        int reservedSide;
    };
    for (const Case c :
         {Case{PixelFormat::RGBA32, 256}, Case{PixelFormat::Alpha8, 256}, Case{PixelFormat::RGBA32, 128}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.format) << " " << c.reservedSide);
        Image image;
        PendingUpload begun;
        std::thread([&] {
            // Reserved before the image exists, as a decoder would do with only the size and
            // format known. The same thread then fills the pixels and begins the upload.
            PendingUpload reserved = Texture2D::ReserveUpload(c.reservedSide, c.reservedSide, c.format);
            EXPECT_FALSE(reserved.IsEmpty());
            image = Image::CreateUninitialised(256, 256, c.format);
            const int bytes = BytesPerPixel(c.format);
            for (std::size_t i = 0; i < image.pixels.size(); i += static_cast<std::size_t>(bytes)) {
                if (bytes == 4) {
                    image.pixels[i] = 0;
                    image.pixels[i + 1] = 255;
                    image.pixels[i + 2] = 0;
                    image.pixels[i + 3] = 255;
                } else {
                    image.pixels[i] = 255;
                }
            }
            // The reservation is moved in, so from here on a single handle stands for both the
            // storage and its upload.
            begun = Texture2D::BeginUpload(image, std::move(reserved));
        }).join();
        auto texture = Texture2D::FromImage(std::move(image), Mipmaps::No, Readable::No, std::move(begun));
        texture->SetFilterMode(FilterMode::Point);
        while (!texture->UploadInBackground(256 * 4)) std::this_thread::yield();
        // One upload in all three cases: the mismatch costs the reserved storage, not a second
        // upload.
        EXPECT_EQ(texture->UploadCount(), 1u);
        EXPECT_EQ(Show(texture).PixelAt(64, 64)[1], 255) << "green, or white for alpha";
    }
    // Storage nobody fills goes back.
    { PendingUpload unused = Texture2D::ReserveUpload(512, 512, PixelFormat::RGBA32); }
}

TEST_F(TextureUploadTest, WriteOutsideAnyAppliedAreaDoesNotShow) {
    auto texture = Texture2D::Filled(128, 128, Color32::Black());
    texture->SetFilterMode(FilterMode::Point);
    (void)Show(texture);
    texture->SetPixels32(0, 0, 8, 8, std::vector<Color32>(64, Color32::White()));
    texture->SetPixels32(100, 100, 8, 8, std::vector<Color32>(64, Color32::White()));
    // Names the first square only. The second, columns and rows 100 to 107, has been written but
    // not applied, so the screen keeps black at (104, 104) while the CPU read below returns white.
    texture->Apply({0, 0, 8, 8});
    const Image screen = Show(texture);
    EXPECT_EQ(screen.PixelAt(4, 4)[0], 255);
    EXPECT_EQ(screen.PixelAt(104, 104)[0], 0);
    EXPECT_EQ(texture->GetPixel32(104, 104), Color32::White());
}

TEST_F(TextureUploadTest, OnlyReadableTexturesKeepTheirPixelsAfterUpload) {
    for (const Readable readable : {Readable::Yes, Readable::No}) {
        auto texture = Texture2D::Create(32, 32, TextureFormat::RGB24, Mipmaps::Yes, readable);
        texture->SetName("picture");
        // Created anew for each texture, so the refusals counted at the end belong to this one
        // alone.
        ScopedLogCapture log;
        // Written and read before the upload either way: that is how a picture is filled.
        texture->SetPixels32(std::vector<Color32>(32 * 32, {0, 0, 255, 255}));
        EXPECT_EQ(texture->GetPixel32(3, 3), (Color32{0, 0, 255, 255}));
        texture->Apply();
        EXPECT_EQ(Show(texture).PixelAt(64, 64)[2], 255);
        const bool keeps = readable == Readable::Yes;
        EXPECT_EQ(texture->HasCpuCopy(), keeps);
        // 32 * 32 * 3 = 3072 bytes while the copy is kept. Once it is dropped, callers get an
        // empty range and have to be ready for it.
        EXPECT_EQ(texture->GetRawTextureData().size(), keeps ? 32u * 32u * 3u : 0u);
        EXPECT_EQ(texture->GetImage().pixels.size(), keeps ? 32u * 32u * 3u : 0u);
        EXPECT_EQ(texture->Width(), 32);  // the size stays

        // Baseline for the second write: a readable texture must go up once more, the other not at
        // all.
        const auto uploads = texture->UploadCount();
        texture->SetPixels32(std::vector<Color32>(32 * 32, {255, 0, 0, 255}));
        texture->Apply();
        const Color32 read = texture->GetPixel32(3, 3);
        EXPECT_EQ(texture->EncodeToPNG().HasValue(), keeps);
        const Image screen = Show(texture);
        if (keeps) {
            EXPECT_EQ(read, (Color32{255, 0, 0, 255}));
            EXPECT_EQ(screen.PixelAt(64, 64)[0], 255);
            EXPECT_EQ(texture->UploadCount(), uploads + 1);
        } else {
            // Refused and logged once; the GPU copy still draws what was uploaded.
            EXPECT_EQ(read, Color32::Clear());
            // Still the blue of the first upload: neither the refused red fill nor the Apply after
            // it disturbed the GPU copy.
            EXPECT_EQ(screen.PixelAt(64, 64)[2], 255);
            EXPECT_EQ(texture->UploadCount(), uploads);
            // Each matching line adds one. The write, the read and the PNG encoding all needed the
            // missing pixels, yet together they may log only a single line.
            int refusals = 0;
            for (const LogLine& line : log.Lines())
                refusals += line.text.find("not readable") != std::string::npos;
            EXPECT_EQ(refusals, 1);
        }
    }
}

TEST_F(TextureUploadTest, MakeNoLongerReadableFreesAnUploadedCopyAtOnce) {
    auto texture = Texture2D::Filled(16, 16, {0, 255, 0, 255});
    (void)Show(texture);
    ASSERT_TRUE(texture->HasCpuCopy());
    texture->MakeNoLongerReadable();
    EXPECT_FALSE(texture->IsReadable());
    // Nothing was waiting to go up, so the copy can be freed inside the call, without another
    // draw.
    EXPECT_FALSE(texture->HasCpuCopy());
    EXPECT_EQ(Show(texture).PixelAt(64, 64)[1], 255);

    // Pending writes are uploaded first, then the copy goes.
    auto pending = Texture2D::Filled(16, 16, {0, 0, 0, 255});
    (void)Show(pending);
    pending->SetPixels32(std::vector<Color32>(16 * 16, {255, 255, 0, 255}));
    pending->Apply();
    pending->MakeNoLongerReadable();
    // Freeing it here would lose the applied yellow fill, which exists only in the CPU copy until
    // the next draw.
    EXPECT_TRUE(pending->HasCpuCopy());
    // Red was 0 in the first upload, so 255 shows that the pending fill reached the GPU before the
    // copy was freed.
    EXPECT_EQ(Show(pending).PixelAt(64, 64)[0], 255);
    EXPECT_FALSE(pending->HasCpuCopy());
}

}  // namespace
}  // namespace engine::gfxtest
