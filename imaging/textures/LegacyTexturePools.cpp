/*
 * Keeps textures under string keys with two ways of making room. TextureCachePoolOld sends both
 * bounded tables through AddBounded, which asks RemoveFromEnd for a slot and spares any key that
 * currentShowDic lists for a cell, so cells must be registered there to protect their textures.
 * GeneralPool works on static tables shared by all callers: a put first goes through CheckDepth,
 * which releases the oldest id. There the texture map and the order list must change together,
 * since the order decides what goes next.
 */
#include "imaging/textures/LegacyTexturePools.h"

#include "engine/core/Log.h"

#include <algorithm>

using texture_table::Free;
using texture_table::FreeAll;
using texture_table::Replace;

// The map runs from cell index to key, so the search goes through the values; one match is enough,
// however many cells show the key.
bool TextureCachePoolOld::IsOnScreen(const std::string& key) const {
    return std::any_of(currentShowDic.begin(), currentShowDic.end(),
                       [&key](const auto& cell) { return cell.second == key; });
}

// The end means the last slot, not always the newest entry: with slots a, b, c, removing a and
// adding d gives d, b, c, and c is tried first. When every key is on screen nothing is removed,
// and the caller sees an unchanged count.
void TextureCachePoolOld::RemoveFromEnd(KeyedTable<TexturePtr>& table, bool packages) {
    std::vector<std::string> keys = table.Keys();
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        if (IsOnScreen(*key)) continue;
        if (packages) engine::Log::Info("RemoveAbTextureFromEnd {}", *key);
        if (auto removed = table.Remove(*key)) Free(*removed);
        // One eviction per call is enough, as AddBounded needs room for a single entry.
        return;
    }
}

std::int32_t TextureCachePoolOld::AddBounded(KeyedTable<TexturePtr>& table, const std::string& key,
                                             TexturePtr texture, bool packages) {
    // A present key skips the bound, because replacing its texture adds no entry.
    if (table.Contains(key)) {
        Replace(table, key, std::move(texture));
    } else if (texture) {
        if (static_cast<std::int32_t>(table.Count()) >= poolSize) RemoveFromEnd(table, packages);
        // Counted again because the eviction may have found nothing. At 30 entries with one off
        // screen, the count drops to 29 and the add brings it back to 30; with all 30 on screen it
        // stays 30 and the texture is not stored.
        if (static_cast<std::int32_t>(table.Count()) < poolSize) table.Set(key, std::move(texture));
    }
    return static_cast<std::int32_t>(table.Count());
}

std::int32_t TextureCachePoolOld::AddTextureToPool(const std::string& key, TexturePtr texture) {
    return AddBounded(texturePool, key, std::move(texture), false);
}
std::int32_t TextureCachePoolOld::AddAbTextureToPool(const std::string& key, TexturePtr texture) {
    return AddBounded(abTexturePool, key, std::move(texture), true);
}

TexturePtr TextureCachePoolOld::GetTextureFromPool(const std::string& key) const {
    // When both tables hold the key, the one in texturePool wins.
    if (TexturePtr made = texture_table::Find(texturePool, key)) return made;
    return texture_table::Find(abTexturePool, key);
}
TexturePtr TextureCachePoolOld::GetResTextureFromPool(const std::string& key) const {
    return texture_table::Find(texturePool, key);
}
TexturePtr TextureCachePoolOld::GetAbTextureFromPool(const std::string& key) const {
    return texture_table::Find(abTexturePool, key);
}

// Takes the key out of one table only: if both hold it, the abTexturePool entry stays and a second
// call removes it.
void TextureCachePoolOld::RemoveTexFromPool(const std::string& key) {
    if (texturePool.Contains(key))
        RemoveResTexFromPool(key);
    else
        RemoveAbTexFromPool(key);
}
void TextureCachePoolOld::RemoveResTexFromPool(const std::string& key) {
    // Remove gives nothing for an unknown key, so Free runs only for an entry that was really
    // taken out.
    if (auto removed = texturePool.Remove(key)) Free(*removed);
}
void TextureCachePoolOld::RemoveAbTexFromPool(const std::string& key) {
    if (auto removed = abTexturePool.Remove(key)) Free(*removed);
}

TexturePtr TextureCachePoolOld::GetCacheThumbnailTexture(const std::string& key, int width, int height) {
    return texture_table::Thumbnail(texturePool, key, width, height);
}

void TextureCachePoolOld::ResetTexture(const std::string& key, TexturePtr newTex) {
    Replace(texturePool, key, std::move(newTex));
}
void TextureCachePoolOld::ResetAbTexture(const std::string& key, TexturePtr newTex) {
    Replace(abTexturePool, key, std::move(newTex));
}

void TextureCachePoolOld::AddToCurrentShowDic(std::string_view index, std::string_view key) {
    // A cell shows one key at a time, so registering the same index again overwrites the earlier
    // key.
    currentShowDic[std::string(index)] = std::string(key);
}
void TextureCachePoolOld::RemoveCurrentShowDic(std::string_view index, std::string_view /*key*/) {
    // Erases by index alone; whatever key the cell holds now loses its protection from eviction,
    // unless another cell shows it too.
    currentShowDic.erase(std::string(index));
}

void TextureCachePoolOld::AddBannerThuToPool(const std::string& nameKey, TexturePtr texture) {
    if (bannerPool.Contains(nameKey))
        ResetBannerTexture(nameKey, std::move(texture));
    else if (texture)
        bannerPool.Set(nameKey, std::move(texture));
}
void TextureCachePoolOld::ResetBannerTexture(const std::string& nameKey, TexturePtr texture) {
    Replace(bannerPool, nameKey, std::move(texture));
}
void TextureCachePoolOld::AddBannerBgThuToPool(const std::string& nameKey, TexturePtr texture) {
    // The first background under a name stays; a later one for the same name is not stored.
    if (texture && !bannerBgPool.Contains(nameKey)) bannerBgPool.Set(nameKey, std::move(texture));
}
TexturePtr TextureCachePoolOld::GetTextureFromBannerPool(const std::string& key) const {
    return texture_table::Find(bannerPool, key);
}
TexturePtr TextureCachePoolOld::GetTextureFromBannerBgPool(const std::string& key) const {
    return texture_table::Find(bannerBgPool, key);
}

// Ignores what is on screen: textures that cells still list are freed too, and the cell list is
// emptied with them.
void TextureCachePoolOld::ClearAllTexture() {
    FreeAll(texturePool);
    FreeAll(abTexturePool);
    currentShowDic.clear();
    ClearBannerPool();
}
void TextureCachePoolOld::ClearBannerPool() {
    FreeAll(bannerPool);
    FreeAll(bannerBgPool);
}

// ---- GeneralPool -------------------------------------------------------------------------

bool GeneralPool::PutDataIntoPool(const std::string& id, const std::any& data, EPoolDataType dataType) {
    // The pointer form of any_cast gives null for another type instead of throwing, so wrong data
    // ends as a missing texture and a false result.
    const TexturePtr* texture = std::any_cast<TexturePtr>(&data);
    switch (dataType) {
        case EPoolDataType::ThumbnailTexture2d:
            return PutTexture2DIntoPool(id, texture ? *texture : nullptr, thumbnailDic);
        case EPoolDataType::BlackAndWhite:
            return PutTexture2DIntoPool(id, texture ? *texture : nullptr, blackWhiteDic);
        case EPoolDataType::None:
            break;
    }
    return false;
}

bool GeneralPool::PutTexture2DIntoPool(const std::string& id, TexturePtr texture, GeneralPoolTable& pool) {
    if (!texture) return false;
    auto present = pool.textures.find(id);
    // Tested before CheckDepth, so putting the same texture again never costs the oldest entry its
    // place.
    if (present != pool.textures.end() && present->second == texture) return false;
    CheckDepth(pool);
    // A new texture under a present id takes its place; the id is listed once, so the release of
    // the oldest never meets an id whose texture is gone.
    if (pool.textures.contains(id)) {
        // Looked up anew rather than through present, because CheckDepth may just have released
        // this very id and left that iterator invalid. In that case the id is added below as the
        // newest entry.
        pool.textures[id] = std::move(texture);
        return true;
    }
    pool.textures.emplace(id, std::move(texture));
    pool.order.push_back(id);
    return true;
}

TexturePtr GeneralPool::GetData(const std::string& id, const GeneralPoolTable& pool) {
    auto found = pool.textures.find(id);
    return found == pool.textures.end() ? nullptr : found->second;
}

TexturePtr GeneralPool::GetDataByType(const std::string& id, EPoolDataType dataType) {
    switch (dataType) {
        case EPoolDataType::ThumbnailTexture2d:
            return GetData(id, thumbnailDic);
        case EPoolDataType::BlackAndWhite:
            return GetData(id, blackWhiteDic);
        case EPoolDataType::None:
            break;
    }
    return nullptr;
}

void GeneralPool::ReleaseDataByType(const std::string& id, EPoolDataType dataType) {
    // Acts on thumbnails only; for the other types the call does nothing.
    if (dataType == EPoolDataType::ThumbnailTexture2d) ReleaseDataFromThuDic(id, thumbnailDic);
}

void GeneralPool::ReleaseDataFromThuDic(const std::string& id, GeneralPoolTable& pool) {
    auto found = pool.textures.find(id);
    if (found == pool.textures.end()) {
        engine::Log::Error("Dic does not have the data!");
        return;
    }
    Free(found->second);
    pool.textures.erase(found);
    // This erase must stay last: CheckDepth passes a reference to the front of pool.order as id,
    // and erasing that element changes what id refers to.
    if (auto listed = std::find(pool.order.begin(), pool.order.end(), id); listed != pool.order.end())
        pool.order.erase(listed);
}

void GeneralPool::CheckDepth(GeneralPoolTable& pool) {
    // Runs before the add: at 99 ids nothing goes, at 100 the oldest goes and the new one makes it
    // 100 again.
    if (static_cast<int>(pool.order.size()) >= poolDepth) ReleaseDataFromThuDic(pool.order.front(), pool);
}

bool GeneralPool::PutOpProgressDataIntoPool(std::any progress) {
    fillProgress = std::move(progress);
    return true;
}

void GeneralPool::CleanPool(ECleanType type) {
    switch (type) {
        case ECleanType::OnlyThumbnail:
            CleanCertainPool(thumbnailDic);
            return;
        case ECleanType::OnlyBlackAndWhite:
            CleanCertainPool(blackWhiteDic);
            return;
        // Leaves the switch to reach the two cleanups below it.
        case ECleanType::Both:
            break;
    }
    CleanCertainPool(blackWhiteDic);
    CleanCertainPool(thumbnailDic);
}

void GeneralPool::CleanCertainPool(GeneralPoolTable& pool) {
    // The textures are freed while the map still holds them; clearing first would lose the list of
    // what to free.
    for (auto& entry : pool.textures) Free(entry.second);
    pool.textures.clear();
    pool.order.clear();
}

void GeneralPool::OnDestroy() {
    thumbnailDic.textures.clear();
    thumbnailDic.order.clear();
    fillProgress.reset();
    // A newer component may have taken over the handle in Awake; its registration must survive the
    // end of this one.
    if (s_instance.Get() == this) s_instance.Reset();
}
