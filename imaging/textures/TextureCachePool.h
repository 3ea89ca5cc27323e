#pragma once
// The thumbnail cache: two keyed pools of picture thumbnails (made textures, destroyed when they
// leave; package textures, unloaded when they leave), each with a bound that starts at 10, grows
// with the number of list cells marked on screen, and comes back to 10 only when everything is
// cleared. Eviction walks the key order from the front and never takes a picture a marked cell
// shows. Keys are picture ids; the pool owns what it holds.
//
// An add that is refused (key present, or the pool full of on-screen pictures) stores nothing and
// frees nothing: the texture stays the caller's, which the result says.

#include "imaging/textures/KeyedTable.h"

#include "engine/gfx/Gfx.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

using TexturePtr = std::shared_ptr<engine::Texture2D>;

// What every texture pool does with a table of textures it owns. Made textures are destroyed;
// package textures are unloaded, which for a texture the package provider handed out is the same:
// its pixels go at once.
namespace texture_table {
void Free(const TexturePtr& texture);
[[nodiscard]] TexturePtr Find(const KeyedTable<TexturePtr>& table, const std::string& key);
// Puts newTex under key and frees a different texture that was there; no newTex: nothing.
void Replace(KeyedTable<TexturePtr>& table, const std::string& key, TexturePtr newTex);
void FreeAll(KeyedTable<TexturePtr>& table);
// The texture under key at width x height: made (named "<key>_thu") when missing or dead, resized
// when of another size.
[[nodiscard]] TexturePtr Thumbnail(KeyedTable<TexturePtr>& table, const std::string& key, int width,
                                   int height);
}  // namespace texture_table

enum class PoolAdd : std::int32_t {
    Refused = 0,  // the caller keeps the texture
    Stored = 1,   // the pool owns it now
};

class TextureCachePool {
public:
    static constexpr std::int32_t kDefaultSize = 10;

    virtual ~TextureCachePool() = default;

    // Destroys the made textures, unloads the package textures, empties both pools.
    virtual void ClearAllTexture();
    virtual void RemoveTextureFromEnd() = 0;
    virtual void RemoveAbTextureFromEnd() = 0;
    virtual void AddToCurrentShowDic(std::string_view index, std::string_view key) {
        static_cast<void>(index);
        static_cast<void>(key);
    }
    virtual void RemoveCurrentShowDic(std::string_view index, std::string_view key) {
        static_cast<void>(index);
        static_cast<void>(key);
    }

    [[nodiscard]] PoolAdd AddTextureToPool(const std::string& key, TexturePtr texture);
    [[nodiscard]] PoolAdd AddAbTextureToPool(const std::string& key, TexturePtr texture);

    [[nodiscard]] TexturePtr GetResTextureFromPool(const std::string& key) const;
    [[nodiscard]] TexturePtr GetAbTextureFromPool(const std::string& key) const;
    // The made pool's texture, else the package pool's, else nothing.
    [[nodiscard]] TexturePtr GetTextureFromPool(const std::string& key) const;
    // From the made pool when there, else from the package pool.
    void RemoveTexFromPool(const std::string& key);
    void RemoveResTexFromPool(const std::string& key);
    void RemoveAbTexFromPool(const std::string& key);
    // The made pool's texture under key, created blank (RGBA32, mipmaps, width x height) when
    // missing, stored without a bound check. A pooled texture of another size is re-created at
    // the asked size first, so what the painting engine reads into it always fits.
    [[nodiscard]] TexturePtr GetCacheThumbnailTexture(const std::string& key, int width, int height);
    // Puts newTex under key and frees a different texture that was there; no newTex: nothing.
    void ResetTexture(const std::string& key, TexturePtr newTex);
    void ResetAbTexture(const std::string& key, TexturePtr newTex);

    [[nodiscard]] std::int32_t NormalSize() const { return normalSize; }
    [[nodiscard]] std::int32_t AbSize() const { return abSize; }
    [[nodiscard]] std::size_t MadeCount() const { return texturePool.Count(); }
    [[nodiscard]] std::size_t PackageCount() const { return abTexturePool.Count(); }

protected:
    static PoolAdd AddBounded(TextureCachePool& pool, KeyedTable<TexturePtr>& table, std::int32_t& bound,
                              void (TextureCachePool::*evict)(), const std::string& key, TexturePtr texture);

    KeyedTable<TexturePtr> texturePool;
    KeyedTable<TexturePtr> abTexturePool;
    std::int32_t normalSize = kDefaultSize;
    std::int32_t abSize = kDefaultSize;
};

class MainTextureCachePool final : public TextureCachePool {
public:
    void ClearAllTexture() override;
    void RemoveTextureFromEnd() override;
    void RemoveAbTextureFromEnd() override;
    // Cell index now shows picture key (its earlier picture is no longer protected by it); the
    // bounds rise to the number of marked cells. Empty strings change nothing.
    void AddToCurrentShowDic(std::string_view index, std::string_view key) override;
    // Unmarks cell index whatever key says; the bounds stay.
    void RemoveCurrentShowDic(std::string_view index, std::string_view key) override;

    [[nodiscard]] bool IsOnScreen(const std::string& key) const;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using ShowTable = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;
    // Unmarked cells' entries, kept to mark the next cells with: a list rebinds its cells all the
    // time while it scrolls, and this way the marks reuse their memory.
    static constexpr std::size_t kSpareCells = 256;

    void EvictFromFront(KeyedTable<TexturePtr>& table, std::int32_t bound);

    ShowTable currentShowDic;  // cell key -> picture id
    std::vector<ShowTable::node_type> m_spareCells;
};
