/*
 * Walks a sprite through the package path from end to end: package list, package, image bytes,
 * decoding, sprite on screen. Start points a package manager of its own at the local folder and
 * then starts Load, a coroutine whose steps build on one another, so the first that fails logs its
 * reason and ends the task. The manager is a member because Load still uses it after Start has
 * returned.
 */
#include "diagnostics/render/SVGTest.h"

#include "diagnostics/DiagnosticsConsole.h"

#include "imaging/textures/PicturePackages.h"

#include "data/AssetProvider.h"

#include "engine/core/Object.h"
#include "engine/gfx/Gfx.h"
#include "engine/image/Image.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDraw.h"

void SVGTest::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<SVGTest>("SVGTest")
        .Field("package", &SVGTest::package)
        .Field("sprite", &SVGTest::sprite);
}

void SVGTest::Start() {
    // Its own manager on the built-in folder: the scene has no asset provider, and the cache
    // folder is never written for a local package.
    m_packages = std::make_unique<engine::PackageManager>(
        engine::PackageManager::Options{.cacheFolder = AssetProvider::CacheFolder()});
    m_packages->SetLocalFolder(AssetProvider::BuiltInPackages());
    StartTask(Load());
}

engine::Task<> SVGTest::Load() {
    // The lambda returns nothing, so "co_return fail(...)" logs the reason and ends the coroutine
    // in one statement.
    const auto fail = [](const std::string& why) {
        DiagnosticsConsole::Write(engine::LogLevel::Error, "SVGTest: " + why);
    };
    engine::Task<bool> manifest = m_packages->InitializeManifest();
    if (!co_await std::move(manifest)) co_return fail("the built-in package list does not read");
    engine::Task<engine::PackagePtr> request = m_packages->GetPackage(package);
    engine::PackagePtr loaded = co_await std::move(request);
    if (!loaded) co_return fail("no package " + package);
    const std::string entry = sprite + ".png";
    // The lambda captures copies of the package pointer and the entry name, not the component, so
    // the read does not touch this object's fields. With sprite "star" the entry is "star.png".
    engine::Task<PackageFile> read = ReadPackageFileInBackground([loaded, entry] {
        engine::Result<engine::io::Bytes> bytes = loaded->ReadFile(entry, MaxPackageFileBytes(entry));
        if (!bytes) return PackageFile{PackageFileStatus::FileMissing, {}, bytes.GetError().Message()};
        return PackageFile{PackageFileStatus::Loaded, std::move(*bytes), {}};
    });
    PackageFile file = co_await std::move(read);
    if (file.status != PackageFileStatus::Loaded) co_return fail("no sprite " + sprite + " in " + package);
    engine::Result<engine::Image> image = engine::DecodePng(file.bytes);
    if (!image) co_return fail("the sprite " + sprite + " does not decode: " + image.GetError().Message());
    engine::SpriteRef shown =
        engine::MakeUiSprite(engine::Texture2D::FromImage(std::move(*image)), {}, 100.0f, sprite);
    // The image component is optional: without one the sprite is not shown, yet the line below is
    // still logged, so it vouches for reading and decoding alone.
    if (auto* target = GetObject()->GetComponent<engine::UiImage>()) target->SetSprite(shown);
    DiagnosticsConsole::Write(engine::LogLevel::Info, "success!");
}
