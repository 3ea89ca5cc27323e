#pragma once
// The renderer: OpenGL ES 3.0 in an SDL2 window or headless (EGL surfaceless), textures with an
// authoritative CPU copy, sprites, meshes, shaders and materials, cameras and render textures.
//
// Ownership: textures, sprites, meshes, shaders, materials and render textures are shared
// (std::shared_ptr) because several renderers and materials use one resource. Destroy() frees the
// pixels and the GPU object at once and leaves a husk that reads as absent (IsAlive() false,
// IsAlive(ptr) false); drawing skips absent resources.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/core/World.h"
#include "engine/image/Image.h"

namespace engine {

namespace gfx_internal {
class UploadThread;
struct UploadJob;
}  // namespace gfx_internal

class GraphicsDevice;
class RenderTexture;

// ---------------------------------------------------------------------------------------------
// Device: the GL context, the screen and the window.

enum class DeviceKind { Headless, Window };

struct WindowSettings {
    int width = 540;  // logical size; the drawable may be larger on a high-DPI screen
    int height = 960;
    std::string title = "Game";
    bool highDpi = true;
    bool resizable = true;
};

// One per process. Every camera renders into framebuffer objects; the screen is an offscreen
// colour target of the screen size, and Present() shows it in the window (headless: nothing).
class GraphicsDevice {
public:
    [[nodiscard]] static Result<std::unique_ptr<GraphicsDevice>> CreateHeadless(int width, int height);
    [[nodiscard]] static Result<std::unique_ptr<GraphicsDevice>> CreateWindow(const WindowSettings& settings);
    // The live device, or null (pixel code works without one).
    [[nodiscard]] static GraphicsDevice* Current();
    // Bumped whenever a device goes away, so resources can tell their GL names are stale.
    [[nodiscard]] static std::uint64_t ContextGeneration();

    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    [[nodiscard]] DeviceKind Kind() const { return m_kind; }
    [[nodiscard]] int ScreenWidth() const { return m_screenWidth; }
    [[nodiscard]] int ScreenHeight() const { return m_screenHeight; }
    // Headless: resizes the screen target. Window: follows the drawable size.
    void SetScreenSize(int width, int height);
    [[nodiscard]] std::string RendererName() const;

    // Pumps window events (resize, close); false once the user closed the window.
    bool PollWindowEvents();
    // Shows the screen target in the window and swaps. Headless, it submits the frame and, as a
    // swap chain would, waits while kFramesInFlight frames before it are still being drawn.
    void Present();
    // Waits until the GPU has done all submitted work (benchmarks, read-back timing).
    void Finish();
    // Reads the screen target back (RGBA32, rows bottom-up).
    [[nodiscard]] Image ReadScreen();

    // The framebuffer cameras without a target draw into.
    [[nodiscard]] unsigned ScreenFramebuffer() const { return m_screenFbo; }
    // Where new textures go up beside the frame loop (Texture2D::UploadInBackground); null when
    // the context cannot be shared and they go up on the frame loop.
    [[nodiscard]] gfx_internal::UploadThread* Uploads() const { return m_uploads.get(); }

private:
    GraphicsDevice() = default;
    Status InitCommon();
    void CreateScreenTarget(int width, int height);
    void DestroyScreenTarget();

    DeviceKind m_kind = DeviceKind::Headless;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    unsigned m_screenFbo = 0;
    unsigned m_screenColor = 0;
    unsigned m_screenDepth = 0;
    // EGL (headless) or SDL (window) objects, kept opaque so this header pulls in neither.
    void* m_eglDisplay = nullptr;
    void* m_eglContext = nullptr;
    void* m_sdlWindow = nullptr;
    void* m_sdlContext = nullptr;
    // Headless: the fences of the last frames presented, oldest at m_nextFence (GLsync, opaque).
    static constexpr std::size_t kFramesInFlight = 2;
    std::array<void*, kFramesInFlight> m_frameFences{};
    std::size_t m_nextFence = 0;
    std::shared_ptr<gfx_internal::UploadThread> m_uploads;  // a worker's pending upload may hold it too
};

// The screen target read back and written as a PNG (the app's --screenshot option).
[[nodiscard]] Status SaveScreenshot(const std::filesystem::path& path);

// ---------------------------------------------------------------------------------------------
// Textures

enum class TextureFormat { RGBA32, ARGB32, RGB24, Alpha8 };
enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };
enum class Mipmaps { No, Yes };
// Whether a texture keeps its CPU copy once uploaded. Pictures the game only draws (a picture's
// line art and final image) need none, and on a 2048 x 2048 picture that is 12 to 16 MB each.
enum class Readable { No, Yes };

// A texture's first upload begun off the frame loop by the worker that has just made its pixels
// (Texture2D::BeginUpload); the texture made from the same image takes it over (FromImage). Empty
// without an upload thread. One never taken over waits for its upload and deletes the GPU copy.
class PendingUpload {
public:
    PendingUpload() = default;
    PendingUpload(PendingUpload&&) noexcept = default;
    PendingUpload& operator=(PendingUpload&& other) noexcept;
    PendingUpload(const PendingUpload&) = delete;
    PendingUpload& operator=(const PendingUpload&) = delete;
    ~PendingUpload() { Abandon(); }

    [[nodiscard]] bool IsEmpty() const { return !m_job; }

private:
    friend class Texture2D;
    void Abandon();

    std::shared_ptr<gfx_internal::UploadJob> m_job;
    std::shared_ptr<gfx_internal::UploadThread> m_uploads;
};

// Pixels live in the CPU copy, which is the truth: reads see unapplied writes. Apply() only marks
// the GPU copy stale (all of it or a dirty rectangle, unioned until the upload); the upload
// happens once, just before the texture is next drawn. Alpha8 samples as (1, 1, 1, a).
//
// A texture made with Readable::No keeps the CPU copy only until its first upload, then frees it:
// from then on reads and writes are refused (logged once) and answer clear, empty or nothing, and
// a lost GL context cannot bring the pixels back (the texture draws as missing).
class Texture2D {
public:
    [[nodiscard]] static std::shared_ptr<Texture2D> Create(int width, int height,
                                                           TextureFormat format = TextureFormat::RGBA32,
                                                           Mipmaps mipmaps = Mipmaps::No,
                                                           Readable readable = Readable::Yes);
    // Takes the image's size and format.
    [[nodiscard]] static std::shared_ptr<Texture2D> FromImage(Image image, Mipmaps mipmaps = Mipmaps::No,
                                                              Readable readable = Readable::Yes);
    // Takes over an upload begun from this same image (its pixels unmoved in memory), which then
    // ends in UploadInBackground; one begun from other pixels is dropped.
    [[nodiscard]] static std::shared_ptr<Texture2D> FromImage(Image image, Mipmaps mipmaps, Readable readable,
                                                              PendingUpload begun);
    // Any thread: makes the storage of a texture whose pixels are still to come (a decode that has
    // read its file's header), so the upload that BeginUpload later begins with it only fills it.
    [[nodiscard]] static PendingUpload ReserveUpload(int width, int height, PixelFormat format);
    // Any thread: begins the first upload of a texture to be made from this image without
    // mipmaps, into the reserved storage when it has this image's size and format. The pixels must
    // not change, move or go until a texture has taken it over.
    [[nodiscard]] static PendingUpload BeginUpload(const Image& image, PendingUpload reserved = {});
    [[nodiscard]] static std::shared_ptr<Texture2D> Filled(int width, int height, Color32 colour,
                                                           TextureFormat format = TextureFormat::RGBA32);
    // 1 x 1 white, for materials whose texture is missing.
    [[nodiscard]] static const std::shared_ptr<Texture2D>& White();

    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;
    ~Texture2D();

    [[nodiscard]] int Width() const { return m_image.width; }
    [[nodiscard]] int Height() const { return m_image.height; }
    [[nodiscard]] bool IsReadable() const { return m_readable == Readable::Yes; }
    // The CPU copy goes at the next upload (at once if the GPU copy is current).
    void MakeNoLongerReadable();
    // False once a texture that is not readable has freed its pixels.
    [[nodiscard]] bool HasCpuCopy() const { return !m_cpuCopyFreed; }
    [[nodiscard]] TextureFormat Format() const { return m_format; }
    [[nodiscard]] bool HasMipmaps() const { return m_mipmaps == Mipmaps::Yes; }
    [[nodiscard]] const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    [[nodiscard]] FilterMode GetFilterMode() const { return m_filter; }
    void SetFilterMode(FilterMode mode);
    [[nodiscard]] TextureWrapMode GetWrapMode() const { return m_wrap; }
    void SetWrapMode(TextureWrapMode mode);

    [[nodiscard]] Color GetPixel(int x, int y) const;
    [[nodiscard]] Color32 GetPixel32(int x, int y) const;
    void SetPixel(int x, int y, Color colour);
    void SetPixel32(int x, int y, Color32 colour);
    // Bilinear sample at normalised coordinates, following the wrap mode.
    [[nodiscard]] Color GetPixelBilinear(float u, float v) const;
    [[nodiscard]] std::vector<Color> GetPixels() const;
    [[nodiscard]] std::vector<Color32> GetPixels32() const;
    // Whole texture; a size mismatch is logged and ignored.
    void SetPixels(std::span<const Color> colours);
    void SetPixels32(std::span<const Color32> colours);
    // A block of width x height pixels at (x, y), rows bottom-up.
    void SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> colours);
    // The raw store in the texture's format (3 bytes a pixel for RGB24), rows bottom-up; empty
    // once the CPU copy is freed.
    [[nodiscard]] std::span<std::uint8_t> GetRawTextureData();
    [[nodiscard]] std::span<const std::uint8_t> GetRawTextureData() const;
    void LoadRawTextureData(std::span<const std::uint8_t> bytes);
    // The CPU copy; an empty 0 x 0 image once it is freed.
    [[nodiscard]] const Image& GetImage() const;
    // Resizes (contents cleared, a new CPU copy); the next draw re-creates the GPU copy.
    void Reinitialize(int width, int height, TextureFormat format);

    // Decodes PNG or JPEG bytes; the texture takes the image's size and format (RGB24 without
    // alpha, RGBA32 with) and is applied. Undecodable bytes leave an 8 x 8 placeholder and false.
    bool LoadImage(std::span<const std::uint8_t> bytes);
    [[nodiscard]] Result<std::vector<std::uint8_t>> EncodeToPNG() const;
    [[nodiscard]] Result<std::vector<std::uint8_t>> EncodeToJPG(int quality = 75) const;

    void Apply();
    void Apply(RectInt dirty);
    // Marks each area for an upload of its own, not their union: changes spread over the picture
    // (a colour's regions) then send only what changed. Clipped to the texture.
    void ApplyAreas(std::span<const RectInt> areas);
    // Uploads what Apply() marked, if anything; called before the texture is drawn or sampled.
    // Returns the GL texture name (0 without a device or once destroyed).
    unsigned PrepareForDraw();
    // The first upload of a new texture in bands: about maxBytes of its rows (at least one row)
    // go up per call, from the bottom; true once the whole texture is on the GPU (at once when
    // nothing is pending or there is no device). A load calls it once a frame, so no frame pays
    // for a whole picture; the texture is not drawn before it answers true.
    bool UploadPart(std::size_t maxBytes);
    // The first upload of a new texture beside the frame loop: on the device's upload thread when
    // it has one, else as UploadPart(fallbackBytesPerCall). False while it runs, true once the
    // texture is on the GPU; a load calls it once a frame. Meanwhile the pixels are read on that
    // thread: every call that reads or writes them waits for it first.
    bool UploadInBackground(std::size_t fallbackBytesPerCall);
    // Waits for a background upload under way and takes its GPU copy: for a holder of the raw
    // pixels (GetRawTextureData) about to write them.
    void FinishBackgroundUpload();
    [[nodiscard]] bool IsUploadPending() const {
        return m_pendingAll || !m_pendingRect.IsEmpty() || !m_pendingAreas.empty();
    }
    [[nodiscard]] std::uint64_t UploadCount() const { return m_uploadCount; }

    void Destroy();
    [[nodiscard]] bool IsAlive() const { return !m_destroyed; }

private:
    Texture2D() = default;
    void ReleaseGl();
    void ApplySamplerState();
    // Makes the GL texture when it is missing or stale; false when the pixels to rebuild it are gone.
    bool EnsureGlTexture(bool& fresh);
    void FinishUpload();
    // Takes a finished background upload's GL name; false when it failed (the texture then goes
    // up on the frame loop).
    bool AdoptUpload();
    // False, logged once, when the CPU copy is gone; `what` names the refused call.
    bool CheckCpuCopy(const char* what) const;
    void FreeCpuCopy();

    Image m_image;  // without pixels once the CPU copy is freed; the size stays
    Readable m_readable = Readable::Yes;
    bool m_cpuCopyFreed = false;
    mutable bool m_refusalLogged = false;
    TextureFormat m_format = TextureFormat::RGBA32;
    Mipmaps m_mipmaps = Mipmaps::No;
    FilterMode m_filter = FilterMode::Bilinear;
    TextureWrapMode m_wrap = TextureWrapMode::Clamp;
    std::string m_name;
    bool m_destroyed = false;
    bool m_pendingAll = true;  // a new texture has never been uploaded
    RectInt m_pendingRect;
    std::vector<RectInt> m_pendingAreas;
    int m_rowsUploaded = 0;                             // of a first upload under way in bands
    std::shared_ptr<gfx_internal::UploadJob> m_upload;  // a first upload under way beside the frame loop
    bool m_backgroundFailed = false;
    bool m_samplerDirty = true;
    unsigned m_glName = 0;
    std::uint64_t m_glGeneration = 0;
    int m_glWidth = 0;
    int m_glHeight = 0;
    std::uint64_t m_uploadCount = 0;
};

// A texture that is either a plain texture or a render texture's resolved colour; what a material
// samples and a sprite shows.
class TextureSource {
public:
    TextureSource() = default;
    TextureSource(std::shared_ptr<Texture2D> texture) : m_texture(std::move(texture)) {}   // NOLINT
    TextureSource(std::shared_ptr<RenderTexture> target) : m_target(std::move(target)) {}  // NOLINT
    [[nodiscard]] bool IsAlive() const;
    [[nodiscard]] int Width() const;
    [[nodiscard]] int Height() const;
    [[nodiscard]] const std::shared_ptr<Texture2D>& Texture() const { return m_texture; }
    [[nodiscard]] const std::shared_ptr<RenderTexture>& Target() const { return m_target; }
    // Uploads or resolves as needed; GL name or 0.
    unsigned PrepareForDraw() const;
    explicit operator bool() const { return IsAlive(); }
    bool operator==(const TextureSource& o) const {
        return m_texture == o.m_texture && m_target == o.m_target;
    }

private:
    std::shared_ptr<Texture2D> m_texture;
    std::shared_ptr<RenderTexture> m_target;
};

template <typename T>
[[nodiscard]] bool IsAlive(const std::shared_ptr<T>& resource) {
    return resource && resource->IsAlive();
}

// ---------------------------------------------------------------------------------------------
// Sprites and meshes

class Sprite {
public:
    // rect in pixels of the texture; pivot normalised within rect ((0, 0) bottom-left).
    [[nodiscard]] static std::shared_ptr<Sprite> Create(TextureSource texture, Rect rect, Vector2 pivot,
                                                        float pixelsPerUnit = 100.0f);
    [[nodiscard]] const TextureSource& GetTexture() const { return m_texture; }
    [[nodiscard]] Rect GetRect() const { return m_rect; }
    [[nodiscard]] Vector2 GetPivot() const { return m_pivot; }
    [[nodiscard]] float PixelsPerUnit() const { return m_pixelsPerUnit; }
    [[nodiscard]] const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // Local size in world units.
    [[nodiscard]] Vector2 Size() const {
        return {m_rect.width / m_pixelsPerUnit, m_rect.height / m_pixelsPerUnit};
    }
    [[nodiscard]] bool IsAlive() const { return m_texture.IsAlive(); }

private:
    TextureSource m_texture;
    Rect m_rect;
    Vector2 m_pivot;
    float m_pixelsPerUnit = 100.0f;
    std::string m_name;
};

struct Bounds {
    Vector3 center;
    Vector3 extents;
    [[nodiscard]] Vector3 Min() const { return center - extents; }
    [[nodiscard]] Vector3 Max() const { return center + extents; }
    [[nodiscard]] Vector3 Size() const { return extents * 2.0f; }
    bool operator==(const Bounds&) const = default;
};

enum class IndexFormat { UInt16, UInt32 };

// One sub-mesh of triangles. Channels that are set must match the vertex count when drawn;
// missing colours draw white, missing UVs zero.
class Mesh {
public:
    [[nodiscard]] static std::shared_ptr<Mesh> Create() { return std::shared_ptr<Mesh>(new Mesh()); }

    void Clear();
    void SetVertices(std::span<const Vector3> vertices);
    void SetColors(std::span<const Color> colours);
    void SetColors32(std::span<const Color32> colours);
    // channel 0 = uv, 1 = uv2, 2 = uv3
    void SetUVs(int channel, std::span<const Vector2> uvs);
    // Indices of triangles; a 16-bit mesh refuses (logs, keeps the old ones) an index over 65535.
    void SetTriangles(std::span<const std::uint32_t> indices);
    void SetIndexFormat(IndexFormat format);
    [[nodiscard]] IndexFormat GetIndexFormat() const { return m_indexFormat; }
    // Room for this many vertices (positions, colours, first uv channel) and indices: a mesh filled
    // anew every frame stops asking the heap once it has room for its largest fill.
    void Reserve(std::size_t vertices, std::size_t indices);
    [[nodiscard]] std::size_t VertexCapacity() const { return m_vertices.capacity(); }
    [[nodiscard]] std::size_t IndexCapacity() const { return m_indices.capacity(); }

    [[nodiscard]] const std::vector<Vector3>& Vertices() const { return m_vertices; }
    [[nodiscard]] const std::vector<Color32>& Colors32() const { return m_colours; }
    [[nodiscard]] const std::vector<Vector2>& UVs(int channel) const { return m_uvs[Channel(channel)]; }
    [[nodiscard]] const std::vector<std::uint32_t>& Triangles() const { return m_indices; }
    [[nodiscard]] int VertexCount() const { return static_cast<int>(m_vertices.size()); }

    // Local bounds, recomputed when the vertices change.
    [[nodiscard]] Bounds GetBounds() const { return m_bounds; }
    void RecalculateBounds();
    [[nodiscard]] const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // Uploads changed channels; binds the vertex array. False when there is nothing to draw.
    bool PrepareForDraw();
    // Indices uploaded by the last PrepareForDraw.
    [[nodiscard]] int DrawIndexCount() const { return m_drawIndexCount; }

    void Destroy();
    [[nodiscard]] bool IsAlive() const { return !m_destroyed; }
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

private:
    Mesh() = default;
    static int Channel(int channel) { return channel < 0 ? 0 : channel > 2 ? 2 : channel; }
    void ReleaseGl();

    std::vector<Vector3> m_vertices;
    std::vector<Color32> m_colours;
    std::vector<Vector2> m_uvs[3];
    std::vector<std::uint32_t> m_indices;
    IndexFormat m_indexFormat = IndexFormat::UInt16;
    Bounds m_bounds;
    std::string m_name;
    bool m_destroyed = false;
    bool m_gpuStale = true;
    unsigned m_vao = 0;
    unsigned m_vbo = 0;
    unsigned m_ibo = 0;
    int m_drawIndexCount = 0;
    std::uint64_t m_glGeneration = 0;
};

// ---------------------------------------------------------------------------------------------
// Shaders and materials

enum class BlendMode { Off, Alpha, Additive };
// Off: drawn in sort order over what is there. TestAndWrite: hidden behind anything already drawn
// nearer (less-or-equal depth) and hiding what comes later behind it, so opaque pieces that
// overlap show in depth order whatever order they are drawn in (a target without a depth buffer
// draws in sort order).
enum class DepthMode { Off, TestAndWrite };

// GLSL ES 3.00. Attributes: a_position (vec3), a_color (vec4), a_uv, a_uv2, a_uv3 (vec2).
// Uniforms the renderer sets: u_mvp (mat4), u_model (mat4), _ClipRect (vec4, world x0 y0 x1 y1),
// _UseClipRect (float). Material properties are uniforms of the same name; a texture property
// "_X" also sets "_X_ST" (vec4 scale.xy, offset.zw) and "_X_TexelSize" (1/w, 1/h, w, h).
class Shader {
public:
    // Compiles lazily, at first draw; the sources are checked then and a failure is logged once.
    [[nodiscard]] static std::shared_ptr<Shader> Create(std::string name, std::string vertexSource,
                                                        std::string fragmentSource,
                                                        BlendMode blend = BlendMode::Alpha);
    // Parses the file format of assets/Shaders/*.glsl (see docs/materials.md).
    [[nodiscard]] static Result<std::shared_ptr<Shader>> Parse(std::string name, std::string_view text);
    // Built-in shaders ("Unlit/Texture", "Unlit/VertexColor", "Sprites/Default", "UI/Default") and
    // those registered or loaded from the shader folder; null when unknown.
    [[nodiscard]] static std::shared_ptr<Shader> Find(std::string_view name);
    static void Register(std::shared_ptr<Shader> shader);
    // Loads every *.glsl under the folder; the name is the path below it without extension.
    static Status LoadFolder(const std::filesystem::path& folder);
    // Property names become ids once; materials store values by id.
    [[nodiscard]] static int PropertyToID(std::string_view name);
    [[nodiscard]] static const std::string& PropertyName(int id);

    [[nodiscard]] const std::string& Name() const { return m_name; }
    [[nodiscard]] BlendMode Blend() const { return m_blend; }
    [[nodiscard]] DepthMode Depth() const { return m_depth; }
    void SetDepth(DepthMode depth) { m_depth = depth; }
    // True for the shared vertex stage, which places vertices only through u_mvp and u_model:
    // the renderer may then move small meshes into world space and draw many in one call.
    [[nodiscard]] bool IsBatchable() const { return m_batchable; }
    // Binds the program; false if it does not compile (already logged).
    bool Use();
    // -1 when the program has no such uniform.
    [[nodiscard]] int UniformLocation(int propertyId);
    [[nodiscard]] int UniformLocation(std::string_view name);
    [[nodiscard]] Status Compile();
    ~Shader();

    // What a uniform carries, worked out once at compile so binding compares no names.
    enum class UniformRole : std::uint8_t { Property, Pass, TextureTransform, TexelSize };
    struct Uniform {
        int propertyId = -1;
        int location = -1;
        unsigned type = 0;  // GL type enum
        UniformRole role = UniformRole::Property;
        int textureId = -1;  // the texture of a "_X_ST" or "_X_TexelSize" uniform
    };
    // Active uniforms of the compiled program.
    [[nodiscard]] const std::vector<Uniform>& Uniforms() const { return m_uniforms; }

private:
    Shader() = default;
    std::string m_name;
    std::string m_vertexSource;
    std::string m_fragmentSource;
    BlendMode m_blend = BlendMode::Alpha;
    DepthMode m_depth = DepthMode::Off;
    bool m_batchable = false;
    unsigned m_program = 0;
    std::uint64_t m_glGeneration = 0;
    bool m_failed = false;
    std::unordered_map<int, int> m_locations;
    std::vector<Uniform> m_uniforms;
};

struct TextureProperty {
    TextureSource texture;
    Vector2 scale{1.0f, 1.0f};
    Vector2 offset{0.0f, 0.0f};
};

class Material {
public:
    [[nodiscard]] static std::shared_ptr<Material> Create(std::shared_ptr<Shader> shader);
    // A copy with its own properties (a renderer's instance).
    [[nodiscard]] static std::shared_ptr<Material> Instantiate(const Material& source);
    // JSON: {"shader": "...", "properties": {...}} (see docs/materials.md). textureLoader maps a
    // texture path to a texture; a path it cannot load fails the material.
    using TextureLoader = std::function<Result<std::shared_ptr<Texture2D>>(std::string_view path)>;
    [[nodiscard]] static Result<std::shared_ptr<Material>> FromJson(std::string_view text,
                                                                    const TextureLoader& textureLoader);
    // FromJson on a file (materials live as *.json under assets/); the name defaults to the stem.
    [[nodiscard]] static Result<std::shared_ptr<Material>> LoadFile(const std::filesystem::path& path,
                                                                    const TextureLoader& textureLoader);

    [[nodiscard]] const std::shared_ptr<Shader>& GetShader() const { return m_shader; }
    void SetShader(std::shared_ptr<Shader> shader) { m_shader = std::move(shader); }
    [[nodiscard]] const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    void SetFloat(int id, float value);
    void SetColor(int id, Color value);
    void SetVector(int id, Vector4 value);
    void SetTexture(int id, TextureSource texture);
    void SetTextureScale(int id, Vector2 scale);
    void SetTextureOffset(int id, Vector2 offset);
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    void SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
    void SetVector(std::string_view name, Vector4 value) { SetVector(Shader::PropertyToID(name), value); }
    void SetTexture(std::string_view name, TextureSource texture) {
        SetTexture(Shader::PropertyToID(name), std::move(texture));
    }
    void SetTextureScale(std::string_view name, Vector2 s) { SetTextureScale(Shader::PropertyToID(name), s); }
    void SetTextureOffset(std::string_view name, Vector2 o) {
        SetTextureOffset(Shader::PropertyToID(name), o);
    }

    [[nodiscard]] float GetFloat(int id) const;
    [[nodiscard]] Color GetColor(int id) const;
    [[nodiscard]] Vector4 GetVector(int id) const;
    [[nodiscard]] TextureSource GetTexture(int id) const;
    [[nodiscard]] Vector2 GetTextureScale(int id) const;
    [[nodiscard]] Vector2 GetTextureOffset(int id) const;
    [[nodiscard]] float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    [[nodiscard]] Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    [[nodiscard]] Vector4 GetVector(std::string_view name) const {
        return GetVector(Shader::PropertyToID(name));
    }
    [[nodiscard]] TextureSource GetTexture(std::string_view name) const {
        return GetTexture(Shader::PropertyToID(name));
    }
    [[nodiscard]] bool HasProperty(int id) const;

    // "_MainTex" and "_Color", the two every built-in shader reads.
    [[nodiscard]] TextureSource MainTexture() const;
    void SetMainTexture(TextureSource texture);

    // Binds the shader and uploads every property; false if the shader is unusable.
    bool Bind(const TextureSource* mainTextureOverride = nullptr);

private:
    Material() = default;
    std::shared_ptr<Shader> m_shader;
    std::string m_name;
    std::unordered_map<int, float> m_floats;
    std::unordered_map<int, Vector4> m_vectors;  // colours are vectors too
    std::unordered_map<int, TextureProperty> m_textures;
};

// ---------------------------------------------------------------------------------------------
// Render textures

enum class RenderTextureFormat { ARGB32 };

// A sampleable colour texture (and optional depth) drawn into directly; with antiAliasing above 1,
// drawing goes to a multisampled renderbuffer instead, resolved by blit into the texture before it
// is sampled or read back. Multisampling costs memory and a blit, so only targets that ask for
// it (thumbnails and shares, 4x) get it.
class RenderTexture {
public:
    [[nodiscard]] static std::shared_ptr<RenderTexture> Create(
        int width, int height, int depthBits = 0, RenderTextureFormat format = RenderTextureFormat::ARGB32,
        int antiAliasing = 1);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    [[nodiscard]] int Width() const { return m_width; }
    [[nodiscard]] int Height() const { return m_height; }
    [[nodiscard]] int Depth() const { return m_depthBits; }
    [[nodiscard]] int AntiAliasing() const { return m_samples; }
    [[nodiscard]] const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // Creates the GL objects now (drawing does it on demand).
    bool Create();
    // The framebuffer to draw into; marks the resolved copy stale.
    unsigned BeginDraw();
    // Resolves if needed; the sampleable texture's GL name.
    unsigned ResolvedTexture();
    // Resolved framebuffer, for read-back.
    unsigned ResolvedFramebuffer();
    void Release();
    [[nodiscard]] bool IsAlive() const { return !m_released; }

    // Global "active render texture": what ReadPixels reads; null means the screen.
    [[nodiscard]] static std::shared_ptr<RenderTexture> Active();
    static void SetActive(std::shared_ptr<RenderTexture> target);

private:
    RenderTexture() = default;
    void ReleaseGl();
    void Resolve();

    int m_width = 0;
    int m_height = 0;
    int m_depthBits = 0;
    int m_samples = 1;
    std::string m_name;
    bool m_released = false;
    bool m_resolveStale = false;
    unsigned m_msFbo = 0;
    unsigned m_msColor = 0;
    unsigned m_msDepth = 0;
    unsigned m_resolveFbo = 0;
    unsigned m_resolveTexture = 0;
    std::uint64_t m_glGeneration = 0;
};

// Copies a rectangle of the active render texture (or the screen) into texture at (destX, destY)
// of its CPU copy; the caller applies. Converts to the texture's format.
void ReadPixels(Texture2D& texture, RectInt source, int destX, int destY);

// ---------------------------------------------------------------------------------------------
// Drawing: cameras and the items they draw. Components build these from objects.

// Sorting layers by name, with their order. "Default" is 0; the list is the project's.
class SortingLayers {
public:
    // Replaces the list, back to front; "Default" is added if missing.
    static void Set(std::vector<std::string> namesBackToFront);
    // Position in the list (draw order); unknown names sort as "Default".
    [[nodiscard]] static int ValueOf(std::string_view name);
    [[nodiscard]] static const std::vector<std::string>& Names();
};

struct DrawItem {
    Mesh* mesh = nullptr;
    Material* material = nullptr;
    Matrix4x4 localToWorld;
    int renderLayer = 0;   // 0..31, for culling masks
    int sortingLayer = 0;  // SortingLayers::ValueOf
    int sortingOrder = 0;
    std::uint64_t hierarchyOrder = 0;
    Vector4 clipRect;  // world x0 y0 x1 y1
    bool useClipRect = false;
    TextureSource mainTexture;  // when set, replaces the material's "_MainTex" for this draw
    float distance = 0.0f;      // filled by the camera
};

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// What one camera pass needs; the Camera component fills it from its object.
struct CameraView {
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
    float orthographicSize = 5.0f;
    float aspect = 0.0f;  // 0: from the target's pixel size
    float nearClipPlane = -50.0f;
    float farClipPlane = 50.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    Rect viewport{0.0f, 0.0f, 1.0f, 1.0f};  // normalised
    std::shared_ptr<RenderTexture> targetTexture;

    [[nodiscard]] int TargetWidth() const;
    [[nodiscard]] int TargetHeight() const;
    [[nodiscard]] RectInt PixelRect() const;
    [[nodiscard]] float Aspect() const;
    [[nodiscard]] Matrix4x4 WorldToCamera() const;
    [[nodiscard]] Matrix4x4 Projection() const;
    [[nodiscard]] Matrix4x4 ViewProjection() const { return Projection() * WorldToCamera(); }
    // Pixels of the target, origin bottom-left, y up; z is the world distance in front of the camera.
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // 0..1 across the camera's viewport.
    [[nodiscard]] Vector3 WorldToViewportPoint(Vector3 world) const;
    [[nodiscard]] Vector3 ViewportToWorldPoint(Vector3 viewport) const;
};

// Sorts by sorting layer, order, distance (farther first) and hierarchy, culls by mask, and draws.
// Neighbours in that order with the same material, texture and clip, whose meshes are small and
// whose shader allows it, share one draw call: their vertices are moved into world space first.
void RenderCameraItems(const CameraView& view, std::span<const DrawItem> items);
void RenderCameraView(const CameraView& view, std::vector<DrawItem> items);

// Fills mesh with the sprite's quad (corners BL, TL, TR, BR) in local units around the pivot,
// coloured with colour; flips mirror around the pivot.
void BuildSpriteMesh(Mesh& mesh, const Sprite& sprite, Color colour, bool flipX, bool flipY);

// ---------------------------------------------------------------------------------------------
// Components

// Something a camera draws: one mesh with one material, sorted by layer and order.
class Renderer : public Component {
public:
    [[nodiscard]] const std::string& SortingLayerName() const { return m_sortingLayerName; }
    void SetSortingLayerName(std::string name) { m_sortingLayerName = std::move(name); }
    [[nodiscard]] int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    // The shared material: changing it changes every renderer that shares it.
    [[nodiscard]] const std::shared_ptr<Material>& GetSharedMaterial() const { return m_sharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own instance, made from the shared material at first use.
    [[nodiscard]] const std::shared_ptr<Material>& GetMaterial();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    [[nodiscard]] bool HasMaterialInstance() const { return m_ownsInstance; }

    // Fills what the camera needs; false when there is nothing to draw.
    virtual bool CollectDraw(DrawItem& item) = 0;

protected:
    Renderer() = default;
    Renderer(const Renderer& other);
    void FillCommon(DrawItem& item);

private:
    std::string m_sortingLayerName = "Default";
    int m_sortingOrder = 0;
    std::shared_ptr<Material> m_sharedMaterial;
    bool m_ownsInstance = false;
};

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();
    SpriteRenderer(const SpriteRenderer& other);
    [[nodiscard]] const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    [[nodiscard]] Color GetColor() const { return m_color; }
    void SetColor(Color colour);
    [[nodiscard]] bool FlipX() const { return m_flipX; }
    [[nodiscard]] bool FlipY() const { return m_flipY; }
    void SetFlipX(bool flip);
    void SetFlipY(bool flip);
    bool CollectDraw(DrawItem& item) override;

private:
    std::shared_ptr<Sprite> m_sprite;
    Color m_color = Color::White();
    bool m_flipX = false;
    bool m_flipY = false;
    bool m_meshDirty = true;
    std::shared_ptr<Mesh> m_mesh;
};

class MeshFilter : public Component {
public:
    [[nodiscard]] const std::shared_ptr<Mesh>& GetMesh() const { return m_mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

private:
    std::shared_ptr<Mesh> m_mesh;
};

// Draws its object's MeshFilter mesh.
class MeshRenderer : public Renderer {
public:
    MeshRenderer();
    bool CollectDraw(DrawItem& item) override;
};

// An orthographic camera at its object's position and rotation. Cameras render by depth; one with
// a target texture draws only into it (every frame, and again on Render()).
class Camera : public Component {
public:
    [[nodiscard]] float OrthographicSize() const { return m_view.orthographicSize; }
    void SetOrthographicSize(float size) { m_view.orthographicSize = size; }
    // 0 (the default) follows the target's pixel aspect.
    [[nodiscard]] float Aspect() const { return CurrentView().Aspect(); }
    void SetAspect(float aspect) { m_view.aspect = aspect; }
    void ResetAspect() { m_view.aspect = 0.0f; }
    [[nodiscard]] Color BackgroundColor() const { return m_view.backgroundColor; }
    void SetBackgroundColor(Color colour) { m_view.backgroundColor = colour; }
    [[nodiscard]] CameraClearFlags ClearFlags() const { return m_view.clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { m_view.clearFlags = flags; }
    [[nodiscard]] float Depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    [[nodiscard]] std::uint32_t CullingMask() const { return m_view.cullingMask; }
    void SetCullingMask(std::uint32_t mask) { m_view.cullingMask = mask; }
    [[nodiscard]] Rect ViewportRect() const { return m_view.viewport; }
    void SetViewportRect(Rect rect) { m_view.viewport = rect; }
    [[nodiscard]] float NearClipPlane() const { return m_view.nearClipPlane; }
    [[nodiscard]] float FarClipPlane() const { return m_view.farClipPlane; }
    void SetClipPlanes(float nearPlane, float farPlane);
    [[nodiscard]] const std::shared_ptr<RenderTexture>& TargetTexture() const { return m_view.targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { m_view.targetTexture = std::move(target); }
    [[nodiscard]] int PixelWidth() const { return CurrentView().PixelRect().width; }
    [[nodiscard]] int PixelHeight() const { return CurrentView().PixelRect().height; }

    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const {
        return CurrentView().WorldToScreenPoint(world);
    }
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const {
        return CurrentView().ScreenToWorldPoint(screen);
    }
    [[nodiscard]] Vector3 WorldToViewportPoint(Vector3 world) const {
        return CurrentView().WorldToViewportPoint(world);
    }
    [[nodiscard]] Vector3 ViewportToWorldPoint(Vector3 viewport) const {
        return CurrentView().ViewportToWorldPoint(viewport);
    }

    // Draws the world's renderers now, into the target or the screen.
    void Render();
    // The view with this frame's position and rotation.
    [[nodiscard]] CameraView CurrentView() const;

    // The enabled camera tagged "MainCamera" (else the first enabled one), or null.
    [[nodiscard]] static Camera* Main(const World& world);
    // Every enabled camera of the world, by depth (then hierarchy order), each drawing once.
    static void RenderAll(World& world);

private:
    CameraView m_view;
    float m_depth = 0.0f;
};

// Registers the Render hook (every camera by depth) and the Present hook (the window shows the
// screen; closing it quits the world). World::Run paces frames to the target rate and never
// catches up, so a slow frame slows the game instead of stalling it.
struct RenderHooks {
    FrameHooks::Id render = 0;
    FrameHooks::Id present = 0;
};
RenderHooks InstallRenderHooks(World& world, GraphicsDevice& device);

struct FrameStats {
    int drawCalls = 0;
    int drawItems = 0;  // what the draw calls drew: more than one item a call where batched
    int textureUploads = 0;
};
[[nodiscard]] FrameStats& CurrentFrameStats();

}  // namespace engine
