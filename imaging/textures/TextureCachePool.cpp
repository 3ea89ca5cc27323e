/*
 * Holds textures in two keyed tables that own them and frees a texture when it is taken out. Both
 * add methods go through AddBounded, which refuses a key already there, runs the subclass's evict
 * step when the table is at its bound, and then counts again. In the main pool that step skips
 * pictures named in currentShowDic, so a cell has to be marked before a later add for its picture
 * to be protected. Marking cells can also raise both bounds, which stay raised until
 * ClearAllTexture.
 */
#include "imaging/textures/TextureCachePool.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace texture_table {

void Free(const TexturePtr& texture) {
    if (texture) texture->Destroy();
}

// A missing key and a stored null look the same to the caller: both come back as null.
TexturePtr Find(const KeyedTable<TexturePtr>& table, const std::string& key) {
    const TexturePtr* found = table.Find(key);
    return found ? *found : nullptr;
}

void Replace(KeyedTable<TexturePtr>& table, const std::string& key, TexturePtr newTex) {
    if (!newTex) return;
    std::optional<TexturePtr> replaced = table.Set(key, newTex);
    // Setting a texture again under its own key hands the same pointer back as the replaced one;
    // freeing it then would destroy the texture just stored.
    if (replaced && *replaced != newTex) Free(*replaced);
}

void FreeAll(KeyedTable<TexturePtr>& table) {
    for (const TexturePtr& texture : table.TakeAll()) Free(texture);
}

TexturePtr Thumbnail(KeyedTable<TexturePtr>& table, const std::string& key, int width, int height) {
    TexturePtr texture = Find(table, key);
    if (!engine::IsAlive(texture)) {
        texture =
            engine::Texture2D::Create(width, height, engine::TextureFormat::RGBA32, engine::Mipmaps::Yes);
        texture->SetName(key + "_thu");
        table.Set(key, texture);
    } else if (texture->Width() != width || texture->Height() != height) {
        // Resizes the pooled object itself, so the key needs no new Set and everyone else holding
        // the pointer sees the new size too. The format is kept.
        texture->Reinitialize(width, height, texture->Format());
    }
    return texture;
}

}  // namespace texture_table

void TextureCachePool::ClearAllTexture() {
    texture_table::FreeAll(texturePool);
    texture_table::FreeAll(abTexturePool);
}

// Example with a bound of 10 and 10 entries: evict frees one picture that is off screen, the count
// drops to 9 and the new texture is stored. If all ten are on screen nothing is freed, the second
// check still sees 10 and the add is refused. The evict pointer names a virtual method, so the
// call reaches the subclass's override.
PoolAdd TextureCachePool::AddBounded(TextureCachePool& pool, KeyedTable<TexturePtr>& table,
                                     std::int32_t& bound, void (TextureCachePool::*evict)(),
                                     const std::string& key, TexturePtr texture) {
    if (!texture || table.Contains(key)) return PoolAdd::Refused;
    if (static_cast<std::int64_t>(table.Count()) >= bound) (pool.*evict)();
    if (static_cast<std::int64_t>(table.Count()) >= bound) return PoolAdd::Refused;
    // The key is known to be absent here, so Set displaces nothing and its result needs no
    // freeing.
    table.Set(key, std::move(texture));
    return PoolAdd::Stored;
}

PoolAdd TextureCachePool::AddTextureToPool(const std::string& key, TexturePtr texture) {
    return AddBounded(*this, texturePool, normalSize, &TextureCachePool::RemoveTextureFromEnd, key,
                      std::move(texture));
}

PoolAdd TextureCachePool::AddAbTextureToPool(const std::string& key, TexturePtr texture) {
    return AddBounded(*this, abTexturePool, abSize, &TextureCachePool::RemoveAbTextureFromEnd, key,
                      std::move(texture));
}

TexturePtr TextureCachePool::GetResTextureFromPool(const std::string& key) const {
    return texture_table::Find(texturePool, key);
}

TexturePtr TextureCachePool::GetAbTextureFromPool(const std::string& key) const {
    return texture_table::Find(abTexturePool, key);
}

TexturePtr TextureCachePool::GetTextureFromPool(const std::string& key) const {
    if (TexturePtr made = GetResTextureFromPool(key)) return made;
    return GetAbTextureFromPool(key);
}

// A key present in both pools loses its made texture only; the package texture stays and is what
// GetTextureFromPool returns next.
void TextureCachePool::RemoveTexFromPool(const std::string& key) {
    if (texturePool.Contains(key))
        RemoveResTexFromPool(key);
    else
        RemoveAbTexFromPool(key);
}

void TextureCachePool::RemoveResTexFromPool(const std::string& key) {
    if (auto removed = texturePool.Remove(key)) texture_table::Free(*removed);
}

void TextureCachePool::RemoveAbTexFromPool(const std::string& key) {
    if (auto removed = abTexturePool.Remove(key)) texture_table::Free(*removed);
}

TexturePtr TextureCachePool::GetCacheThumbnailTexture(const std::string& key, int width, int height) {
    return texture_table::Thumbnail(texturePool, key, width, height);
}

void TextureCachePool::ResetTexture(const std::string& key, TexturePtr newTex) {
    texture_table::Replace(texturePool, key, std::move(newTex));
}

void TextureCachePool::ResetAbTexture(const std::string& key, TexturePtr newTex) {
    texture_table::Replace(abTexturePool, key, std::move(newTex));
}

void MainTextureCachePool::ClearAllTexture() {
    TextureCachePool::ClearAllTexture();
    // Only the marks in use go. The entries in m_spareCells stay and can serve the next marks.
    currentShowDic.clear();
    normalSize = kDefaultSize;
    abSize = kDefaultSize;
}

// The table is keyed by cell, so finding a picture means scanning the marks. Several cells may
// show one picture, and it stays protected until the last of them is unmarked or rebound.
bool MainTextureCachePool::IsOnScreen(const std::string& key) const {
    return std::any_of(currentShowDic.begin(), currentShowDic.end(),
                       [&key](const auto& cell) { return cell.second == key; });
}

void MainTextureCachePool::EvictFromFront(KeyedTable<TexturePtr>& table, std::int32_t bound) {
    // Walked in place: a copy of the keys would cost a list and a string per entry on every add.
    for (std::size_t slot = 0; slot < table.SlotCount(); ++slot) {
        // Tested before each removal, so the walk stops as soon as there is room for one more:
        // with a bound of 10 and 10 entries, one removal is enough.
        if (static_cast<std::int64_t>(table.Count()) < bound) return;
        const std::string* key = table.KeyAt(slot);
        // A slot without a key is passed over, as is a picture that some cell still shows.
        if (!key || IsOnScreen(*key)) continue;
        if (auto removed = table.Remove(*key)) texture_table::Free(*removed);
    }
}

void MainTextureCachePool::RemoveTextureFromEnd() { EvictFromFront(texturePool, normalSize); }

void MainTextureCachePool::RemoveAbTextureFromEnd() { EvictFromFront(abTexturePool, abSize); }

void MainTextureCachePool::AddToCurrentShowDic(std::string_view index, std::string_view key) {
    if (index.empty() || key.empty()) return;
    if (auto found = currentShowDic.find(index); found != currentShowDic.end()) {
        found->second.assign(key);
    } else if (!m_spareCells.empty()) {
        // While an entry is outside the map its key may be rewritten, which a key inside the map
        // never allows. The find above has just missed this index, so the insert cannot meet a
        // duplicate.
        ShowTable::node_type cell = std::move(m_spareCells.back());
        m_spareCells.pop_back();
        cell.key().assign(index);
        cell.mapped().assign(key);
        currentShowDic.insert(std::move(cell));
    } else {
        currentShowDic.emplace(std::string(index), std::string(key));
    }
    // Counts cells, not distinct pictures. With 14 marked cells both bounds become 14, and
    // unmarking nine of them later leaves the bounds at 14.
    const auto marked = static_cast<std::int32_t>(currentShowDic.size());
    normalSize = std::max(normalSize, marked);
    abSize = std::max(abSize, marked);
}

void MainTextureCachePool::RemoveCurrentShowDic(std::string_view index, std::string_view key) {
    if (index.empty() || key.empty()) return;
    auto found = currentShowDic.find(index);
    if (found == currentShowDic.end()) return;
    // extract takes the entry out with its strings' memory intact for AddToCurrentShowDic to
    // refill. Once 256 are kept, further ones are simply erased.
    if (m_spareCells.size() < kSpareCells)
        m_spareCells.push_back(currentShowDic.extract(found));
    else
        currentShowDic.erase(found);
}
