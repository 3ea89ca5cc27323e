// A picture painted in part on the painting page and left by its back path: the coloured thumbnail
// file it writes, and the library card that shows that file instead of the plain thumbnail once the
// main menu's show has emptied the texture cache.

#include "tests/paint/ui/PaintPageFixture.h"

#include "library/Module.h"
#include "library/NormalContentPicture.h"

#include "core/FileHelper.h"
#include "data/GameDataManager.h"
#include "engine/gfx/Gfx.h"
#include "engine/image/Image.h"
#include "engine/io/Io.h"
#include "imaging/textures/TextureCachePoolManager.h"
#include "paint/complete/CompletionRules.h"
#include "tools/picturegen/PictureGen.h"

#include <algorithm>

namespace librarytest {
namespace {

// 4 x 4 cells of 64 pixels; a cell's colour is its column's, so column 0 is colour 1 throughout.
constexpr int kSide = 256;
constexpr int kCells = 4;
constexpr int kCell = kSide / kCells;

class PaintedCardTest : public paint_testing::PaintPageTest {
protected:
    void SetUp() override {
        auto created = engine::GraphicsDevice::CreateHeadless(kWidth, kHeight);
        ASSERT_TRUE(created) << created.GetError().Message();
        device = std::move(created.Value());
        PaintPageTest::SetUp();
        LibraryModule().registerTypes();
        auto made = picturegen::Generate(picturegen::GridSpec("gift", kSide, kSide, kCells, kCells, kCells));
        ASSERT_TRUE(made) << made.GetError().Message();
        picture = std::move(*made);
        shaped.ReplaceWith("gift", picture);
        auto record = std::make_shared<CardVO>(Picture("gift"));
        record->releaseDate = "01-01-26";
        GameDataManager::Instance().CardVOListToDict({record});
    }
    void TearDown() override {
        PaintPageTest::TearDown();
        engine::RenderTexture::SetActive(nullptr);
        device.reset();
    }

    // Fills the cell's region through the canvas's tap path and waits for its save.
    void FillCell(CardMaskController& canvas, int column, int row) {
        const IntPoint centre{column * kCell + kCell / 2, row * kCell + kCell / 2};
        canvas.SetSelectedColorIndex(canvas.tap.PalatteIndexAtPoint(centre.x, centre.y));
        ASSERT_EQ(canvas.tap.FillBestMatchRegion(centre), CanvasTap::kFillDone) << column << "," << row;
        ASSERT_TRUE(TickUntil([&] { return !canvas.IsFilling(); }));
    }

    // The colour at the cell's centre in a thumbnail of the whole picture.
    static engine::Color CellColour(const engine::Texture2D& thumbnail, int column, int row) {
        const int index = (row * kCell + kCell / 2) * kSide + column * kCell + kCell / 2;
        const IntPoint at = ThumbnailPointOf(index, kSide, kSide, thumbnail.Width(), thumbnail.Height());
        return thumbnail.GetPixel(at.x, at.y);
    }
    engine::Color FinalColour(int column, int row) const {
        const std::uint8_t* c =
            picture.finalImage.PixelAt(column * kCell + kCell / 2, row * kCell + kCell / 2);
        return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f};
    }
    static bool Near(engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) < 0.04f && std::abs(a.g - b.g) < 0.04f && std::abs(a.b - b.b) < 0.04f;
    }

    std::unique_ptr<engine::GraphicsDevice> device;
    picturegen::Picture picture;
};

TEST_F(PaintedCardTest, BackFromAPartlyPaintedPictureWritesItsThumbnailAndTheCardShowsIt) {
    // The card showed the plain thumbnail before; it sits in the cache under the picture id.
    auto plain = engine::Texture2D::Create(64, 64, engine::TextureFormat::RGBA32);
    (void)TextureCachePoolManager::GetInsatnce().AddTextureToPool("gift", plain);

    UIPaint& page = Open("gift");
    CardMaskController* canvas = page.Cmc();
    ASSERT_NE(canvas, nullptr);
    canvas->tap.firstClick = true;  // taps fill at once, without the first tap's zoom
    for (int row = 0; row < kCells; ++row) FillCell(*canvas, 0, row);
    ASSERT_EQ(canvas->fill.opProgress.filledRegions.size(), static_cast<size_t>(kCells));
    const std::filesystem::path file = FileHelper::ColorThumbnailPathForCard("gift");
    // Each saved fill writes it already, so a kill before the page is left keeps the card's colours.
    ASSERT_TRUE(std::filesystem::exists(file)) << "a saved fill writes the card's thumbnail";
    page.BackToMainMenu();

    // The file: the filled column in the picture's colour, the open cells white.
    auto bytes = engine::io::ReadBytes(file);
    ASSERT_TRUE(bytes) << "no coloured thumbnail at " << file;
    auto decoded = engine::DecodePng(*bytes);
    ASSERT_TRUE(decoded);
    const auto written = engine::Texture2D::FromImage(std::move(*decoded));
    EXPECT_EQ(written->Width(), 768);
    for (int row = 0; row < kCells; ++row) {
        EXPECT_TRUE(Near(CellColour(*written, 0, row), FinalColour(0, row))) << "filled cell row " << row;
        for (int column = 1; column < kCells; ++column)
            EXPECT_TRUE(Near(CellColour(*written, column, row), engine::Color::White()))
                << "open cell " << column << "," << row;
    }
    EXPECT_FALSE(Near(FinalColour(0, 0), engine::Color::White())) << "the fixture's colour must show";
    EXPECT_EQ(CanvasCount(), 0) << "the back path ends the canvas";

    // The main menu's show empties the cache; the card bound then reads the file.
    TextureCachePoolManager::GetInsatnce().ClearAllTexture();
    auto* card = InstantiatePictureCard<MainMenuPicture>(*world);
    ASSERT_NE(card, nullptr);
    card->typeStr = "New";
    card->InitData("gift", EContentType::MainMenu);
    ASSERT_TRUE(TickUntil([card] { return card->HeldTexture() && !card->IsLoadingShown(); }));
    const engine::Texture2D& shown = *card->HeldTexture();
    EXPECT_EQ(shown.Width(), 768);
    for (int row = 0; row < kCells; ++row) {
        EXPECT_TRUE(Near(CellColour(shown, 0, row), FinalColour(0, row))) << "card, filled row " << row;
        EXPECT_TRUE(Near(CellColour(shown, 2, row), engine::Color::White())) << "card, open row " << row;
    }
    EXPECT_EQ(TextureCachePoolManager::GetInsatnce().GetTextureFromPool("gift"), card->HeldTexture());
}

TEST_F(PaintedCardTest, LeavingWithoutAFillWritesNoThumbnail) {
    UIPaint& page = Open("gift");
    page.BackToMainMenu();
    EXPECT_FALSE(std::filesystem::exists(FileHelper::ColorThumbnailPathForCard("gift")));
    EXPECT_EQ(CanvasCount(), 0);
}

}  // namespace
}  // namespace librarytest
