#include "core/FileHelper.h"

#include "core/CommonUtil.h"
#include "core/ExceptionReports.h"
#include "core/FreeDiskSpaceSource.h"
#include "core/NoneSpaceTipPage.h"
#include "core/PathConstant.h"

#include "engine/core/Log.h"
#include "engine/io/Io.h"

#include <fmt/format.h>

#include <array>

namespace {

// id + suffix as one checked file name; "" when refused.
// Put together in one buffer each: the library asks for a card's file paths on every thumbnail load.
std::string Named(std::string_view id, std::string_view suffix) {
    if (!PathConstant::IsSafeName(id, "picture id")) return {};
    std::string name;
    name.reserve(id.size() + suffix.size());
    name.append(id).append(suffix);
    if (!PathConstant::IsSafeName(name, "picture file name")) return {};
    return name;
}

std::string InFolder(const std::string& folder, std::string_view id, std::string_view suffix) {
    if (!PathConstant::IsSafeName(id, "picture id")) return {};
    std::string path;
    path.reserve(folder.size() + 1 + id.size() + suffix.size());
    path.append(folder).append("/");
    const std::size_t name = path.size();
    path.append(id).append(suffix);
    if (!PathConstant::IsSafeName(std::string_view(path).substr(name), "picture file name")) return {};
    return path;
}

const std::string& P() { return PathConstant::PersistentDataPath(); }

bool RemoveIfPresent(const std::string& path) {
    if (path.empty() || !PathConstant::IsWritablePath(path)) {
        engine::Log::Error("refused to delete \"{}\": outside the data folders", path);
        return false;
    }
    if (!engine::io::IsFile(path)) return false;
    if (auto removed = engine::io::DeleteFile(path); !removed) {
        engine::Log::Error("cannot delete {}: {}", path, removed.GetError().Message());
        return false;
    }
    return true;
}

}  // namespace

std::string FileHelper::ThumbnailFileNameForCard(std::string_view id) { return Named(id, thumbnailPostFix); }
std::string FileHelper::RegionFileNameForCard(std::string_view id) { return Named(id, regionPostfix); }
std::string FileHelper::FinialFileNameForCard(std::string_view id) { return Named(id, finialPostfix); }
std::string FileHelper::PureColorFileNameForCard(std::string_view id) { return Named(id, pureColorPostfix); }
std::string FileHelper::LineArtFileNameForCard(std::string_view id) { return Named(id, lineArtPostfix); }
std::string FileHelper::LineArtTemplateNameForCard(std::string_view id) {
    return Named(id, lineArtTemplatePostfix);
}
std::string FileHelper::AlphaFileNameForCard(std::string_view id) { return Named(id, alphaPostfix); }
std::string FileHelper::BwaFileNameForCard(std::string_view id) { return Named(id, bwaPostfix); }
std::string FileHelper::RegionDataForCard(std::string_view) { return "result.json"; }

std::string FileHelper::FinialBAWFilePathForCard(std::string_view id) {
    return InFolder(PathConstant::ApplicationDataPath() + "/Art/Textures", id, bwaPostfix);
}
std::string FileHelper::FinialMetaFilePathForCard(std::string_view id) {
    return InFolder(PathConstant::StreamingAssetsPath() + "/Metas", id, ".color");
}
std::string FileHelper::TempMetaFilePathForCard(std::string_view id) {
    return InFolder(PathConstant::ApplicationDataPath() + "/ColorInfo/Metas", id, ".color");
}
std::string FileHelper::FruitionRewardTexture(std::string_view name) {
    return InFolder(P() + "/TextureCache", name, ".png");
}
std::string FileHelper::ColorThumbnailPathForCard(std::string_view id) {
    return InFolder(P(), id, fmt::format("{}.png", colThumbnailPostfix));
}
std::string FileHelper::ThumbnailPathForCard(std::string_view id) {
    return InFolder(P(), id, fmt::format("{}.png", thumbnailPostFix));
}
std::string FileHelper::OpDataPathForCard(std::string_view id) { return InFolder(P(), id, ".op"); }

std::string FileHelper::ColorCardToURI(std::string_view id) {
    const std::string path = ColorThumbnailPathForCard(id);
    return path.empty() ? std::string() : "file://" + path;
}
std::string FileHelper::PathToURI(std::string_view path) { return "file://" + std::string(path); }
std::string FileHelper::ShareTexturePath(std::string_view name) {
    return InFolder(P() + "/share", name, ".jpg");
}
std::string FileHelper::ShareDirectory() { return P() + "/share/"; }

std::string FileHelper::GetCardName(std::string_view wholeName) {
    for (std::string_view suffix : {lineArtPostfix, pureColorPostfix, bwaPostfix, finialPostfix}) {
        if (wholeName.ends_with(suffix))
            return std::string(wholeName.substr(0, wholeName.size() - suffix.size()));
    }
    return std::string(wholeName);
}

bool FileHelper::SaveBytesDataToLocal(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (!PathConstant::IsWritablePath(path)) {
        engine::Log::Error("refused to write \"{}\": outside the data folders", path);
        return false;
    }
    const engine::Status written = engine::io::WriteBytes(path, bytes);
    if (!written) {
        ExceptionReports::Get().ReportException(written.GetError().Message(), LogSeverity::LogException,
                                                CustomLogType::Paint);
        NoneSpaceTipPage::Get().ShowNoneSpaceTip(kNoneSpaceTextId);
    }
    engine::Log::Info("write file to path:{}", path);
    return static_cast<bool>(written);
}

bool FileHelper::SaveTextDataToLocal(const std::string& path, std::string_view text) {
    if (!PathConstant::IsWritablePath(path)) {
        engine::Log::Error("refused to write \"{}\": outside the data folders", path);
        return false;
    }
    const engine::Status written = engine::io::WriteText(path, text);
    if (!written) NoneSpaceTipPage::Get().ShowNoneSpaceTip(kNoneSpaceTextId);
    return static_cast<bool>(written);
}

bool FileHelper::SaveTexture(const engine::Image& texture, std::string_view fileName) {
    if (!PathConstant::IsSafeName(fileName)) return false;
    engine::Log::Info("{}", P());
    auto png = engine::EncodePng(texture);
    if (!png) {
        engine::Log::Error("SaveTexture {}: {}", fileName, png.GetError().Message());
        return false;
    }
    return SaveBytesDataToLocal(P() + "/" + std::string(fileName), *png);
}

std::shared_ptr<engine::Image> FileHelper::ReadTexture(std::string_view fileName) {
    const std::string name = Named(fileName, ".png");
    if (name.empty()) return nullptr;
    const std::string path = P() + "/" + name;
    if (!engine::io::IsFile(path)) return nullptr;
    auto bytes = engine::io::ReadBytes(path);
    if (!bytes) return nullptr;
    auto image = engine::DecodeImage(*bytes);
    if (!image) {
        engine::Log::Error("ReadTexture {}: {}", path, image.GetError().Message());
        return nullptr;
    }
    return std::make_shared<engine::Image>(engine::ConvertImage(*image, engine::PixelFormat::RGBA32));
}

std::string FileHelper::SaveToShareTexture(const engine::Image& texture, std::string_view name) {
    const std::string path = ShareTexturePath(name);
    if (path.empty()) return {};
    auto jpeg = engine::EncodeJpeg(texture);
    if (!jpeg) {
        engine::Log::Error("SaveToShareTexture {}: {}", name, jpeg.GetError().Message());
        return {};
    }
    if (!SaveBytesDataToLocal(path, *jpeg)) return {};
    engine::Log::Info("{}", path);
    return path;
}

void FileHelper::DeleteSharedTexture(const std::string& path) {
    if (!CommonUtil::IsInsideFolder(ShareDirectory(), path)) {
        engine::Log::Error("refused to delete \"{}\": not a shared image", path);
        return;
    }
    RemoveIfPresent(path);
}

bool FileHelper::HasColorThumbnail(std::string_view id) {
    const std::string path = ColorThumbnailPathForCard(id);
    return !path.empty() && engine::io::IsFile(path);
}

void FileHelper::RemoveOpFile(std::string_view id) {
    const std::string path = OpDataPathForCard(id);
    if (!path.empty()) RemoveIfPresent(path);
}

void FileHelper::RemoveColorThumbnails(std::string_view id) {
    if (HasColorThumbnail(id))
        RemoveIfPresent(ColorThumbnailPathForCard(id));
    else
        engine::Log::Error("{} thumbnial does not exist.", id);
}

std::vector<std::string> FileHelper::ShowAllTextureInPersistencePath() {
    std::vector<std::string> pngs;
    auto names = engine::io::ListFiles(P());
    if (!names) return pngs;
    for (std::string& name : *names)
        if (name.ends_with(".png")) pngs.push_back(std::move(name));
    return pngs;
}

bool FileHelper::CheckDiskFreeSpace() {
    if (FreeDiskSpaceSource::Get().FreeDiskSpace() > kMinFreeDiskBytes) return false;
    NoneSpaceTipPage::Get().ShowNoneSpaceTip(kNoneSpaceTextId);
    return true;
}
