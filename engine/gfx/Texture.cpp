/*
 * Pairs a CPU pixel image with a GL texture and moves pixels from the first to the second. Setters
 * change only the CPU side; the Apply methods mark what is out of date, and PrepareForDraw uploads
 * it and returns the GL name. Large first uploads can instead go in bands through UploadPart or on
 * the upload threads, whose finished job AdoptUpload takes over. While a job runs it reads the
 * image's own buffer, so methods wait for it before they change or free those pixels. A
 * non-readable texture drops its CPU copy after an upload.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/gfx/GlInternal.h"
#include "engine/gfx/UploadThread.h"

namespace engine {
namespace {

// A CPU copy this large is freed on the upload threads.
constexpr std::size_t kFreeElsewhereBytes = std::size_t{1} << 20;

// Both four-channel formats share one pixel layout. The return after the switch covers values
// outside the enumeration.
PixelFormat ToPixelFormat(TextureFormat format) {
    switch (format) {
        case TextureFormat::RGBA32:
        case TextureFormat::ARGB32:
            return PixelFormat::RGBA32;
        case TextureFormat::RGB24:
            return PixelFormat::RGB24;
        case TextureFormat::Alpha8:
            return PixelFormat::Alpha8;
    }
    return PixelFormat::RGBA32;
}

// ARGB32 is accepted by name but stored as RGBA32: one byte order keeps every reader simple.
TextureFormat Normalise(TextureFormat format) {
    return format == TextureFormat::ARGB32 ? TextureFormat::RGBA32 : format;
}

// internalFormat sizes the storage for glTexStorage2D; format describes the bytes handed to
// glTexSubImage2D. The two must stay compatible.
struct GlFormat {
    GLenum internalFormat;
    GLenum format;
};
// Alpha8 travels as a single red channel, which is why its textures also need red sampled as
// alpha.
GlFormat ToGl(TextureFormat format) {
    switch (format) {
        case TextureFormat::RGB24:
            return {GL_RGB8, GL_RGB};
        case TextureFormat::Alpha8:
            return {GL_R8, GL_RED};
        default:
            return {GL_RGBA8, GL_RGBA};
    }
}

TextureFormat FormatOf(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGB24:
            return TextureFormat::RGB24;
        case PixelFormat::Alpha8:
            return TextureFormat::Alpha8;
        case PixelFormat::RGBA32:
            break;
    }
    return TextureFormat::RGBA32;
}

// The first upload of these pixels in the format, as the upload threads make it; without pixels,
// the texture's storage only.
std::shared_ptr<gfx_internal::UploadJob> UploadJobFor(const std::uint8_t* pixels, int width, int height,
                                                      TextureFormat format, std::uint64_t generation) {
    // The job holds a bare pointer and does not own the pixels, so their buffer must stay in place
    // and unchanged until the job is done.
    auto job = std::make_shared<gfx_internal::UploadJob>();
    const GlFormat gl = ToGl(format);
    job->pixels = pixels;
    job->width = width;
    job->height = height;
    job->internalFormat = gl.internalFormat;
    job->format = gl.format;
    job->alphaOnly = format == TextureFormat::Alpha8;
    job->generation = generation;
    return job;
}

// Counts halvings of the larger side down to 1, plus the base level: 256x64 gives 9 levels, and
// 5x3 gives 3 (5, 2, 1).
int MipLevels(int width, int height) {
    int levels = 1;
    for (int size = std::max(width, height); size > 1; size /= 2) ++levels;
    return levels;
}

}  // namespace

// Negative sizes become 0, so callers should read Width and Height back instead of trusting what
// they asked for.
std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format, Mipmaps mipmaps,
                                             Readable readable) {
    std::shared_ptr<Texture2D> texture(new Texture2D());
    texture->m_format = Normalise(format);
    texture->m_mipmaps = mipmaps;
    texture->m_readable = readable;
    texture->m_image =
        Image::Create(std::max(width, 0), std::max(height, 0), ToPixelFormat(texture->m_format));
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::FromImage(Image image, Mipmaps mipmaps, Readable readable) {
    std::shared_ptr<Texture2D> texture(new Texture2D());
    texture->m_readable = readable;
    texture->m_format = FormatOf(image.format);
    texture->m_mipmaps = mipmaps;
    texture->m_image = std::move(image);
    return texture;
}

// Takes over an upload begun before the texture existed, but only if it was reading this very
// image. Moving a vector keeps its buffer, so the data pointer still matches after the move. With
// mipmaps, or on a mismatch, the texture starts without a job and uploads in the usual way.
std::shared_ptr<Texture2D> Texture2D::FromImage(Image image, Mipmaps mipmaps, Readable readable,
                                                PendingUpload begun) {
    std::shared_ptr<Texture2D> texture = FromImage(std::move(image), mipmaps, readable);
    const gfx_internal::UploadJob* job = begun.m_job.get();
    if (job && mipmaps == Mipmaps::No && job->pixels == texture->m_image.pixels.data() &&
        job->width == texture->Width() && job->height == texture->Height() &&
        job->internalFormat == ToGl(texture->m_format).internalFormat) {
        texture->m_upload = std::move(begun.m_job);
        begun.m_uploads.reset();
    }
    return texture;
}

// Submits a job without pixels, so that storage of this size and format can be made while the
// image is still being produced. An empty result means no upload thread or no area; BeginUpload
// accepts that as well.
PendingUpload Texture2D::ReserveUpload(int width, int height, PixelFormat format) {
    PendingUpload reserved;
    if (width <= 0 || height <= 0) return reserved;
    std::shared_ptr<gfx_internal::UploadThread> uploads = gfx_internal::SharedUploadThread();
    if (!uploads) return reserved;
    auto job = UploadJobFor(nullptr, width, height, FormatOf(format), uploads->Generation());
    uploads->Submit(job);
    reserved.m_job = std::move(job);
    reserved.m_uploads = std::move(uploads);
    return reserved;
}

// The image's buffer must outlive the returned upload or be moved into the texture made from it;
// copying the image gives another buffer, which FromImage will not match.
PendingUpload Texture2D::BeginUpload(const Image& image, PendingUpload reserved) {
    PendingUpload begun;
    if (image.IsEmpty()) return begun;
    std::shared_ptr<gfx_internal::UploadThread> uploads = gfx_internal::SharedUploadThread();
    if (!uploads) return begun;
    auto job = UploadJobFor(image.pixels.data(), image.width, image.height, FormatOf(image.format),
                            uploads->Generation());
    const gfx_internal::UploadJob* storage = reserved.m_job.get();
    // Reserved storage is used only if it has the same upload thread, size and internal format;
    // otherwise the new job goes without it.
    if (storage && !storage->pixels && reserved.m_uploads == uploads && storage->width == job->width &&
        storage->height == job->height && storage->internalFormat == job->internalFormat) {
        job->storage = std::move(reserved.m_job);
        reserved.m_uploads.reset();
    }
    uploads->Submit(job);
    begun.m_job = std::move(job);
    begun.m_uploads = std::move(uploads);
    return begun;
}

// The upload held so far is abandoned first, which may block until its job is done. The moved-from
// object ends with a null job, so abandoning it later does nothing.
PendingUpload& PendingUpload::operator=(PendingUpload&& other) noexcept {
    if (this != &other) {
        Abandon();
        m_job = std::move(other.m_job);
        m_uploads = std::move(other.m_uploads);
    }
    return *this;
}

void PendingUpload::Abandon() {
    if (!m_job) return;
    // Its pixels may go once it has read them; the texture it made is nobody's.
    m_job->Wait();
    if (m_job->name != 0 && m_uploads) m_uploads->Delete(m_job->name);
    m_job.reset();
    m_uploads.reset();
}

// The pixel count comes from the texture, not the arguments, because Create may have raised a
// negative size to 0 and SetPixels32 insists on an exact count.
std::shared_ptr<Texture2D> Texture2D::Filled(int width, int height, Color32 colour, TextureFormat format) {
    auto texture = Create(width, height, format);
    std::vector<Color32> pixels(
        static_cast<size_t>(texture->Width()) * static_cast<size_t>(texture->Height()), colour);
    texture->SetPixels32(pixels);
    return texture;
}

// One shared texel, made on first use and kept until the process ends. Changing it would affect
// each user of it.
const std::shared_ptr<Texture2D>& Texture2D::White() {
    static const std::shared_ptr<Texture2D> white = [] {
        auto texture = Filled(1, 1, Color32::White());
        texture->SetName("White");
        return texture;
    }();
    return white;
}

// Waiting first keeps the pixels alive while a job still reads them, and adopting its result lets
// ReleaseGl delete that texture too.
Texture2D::~Texture2D() {
    FinishBackgroundUpload();
    ReleaseGl();
}

// A name from an earlier context is only forgotten, since the same number may belong to another
// texture now.
void Texture2D::ReleaseGl() {
    if (gfx_internal::GlNameValid(m_glName, m_glGeneration)) glDeleteTextures(1, &m_glName);
    m_glName = 0;
}

// The object stays usable as an empty husk: uploads and Apply turn into no-ops through
// m_destroyed. A second call returns at once.
void Texture2D::Destroy() {
    if (m_destroyed) return;
    FinishBackgroundUpload();
    m_destroyed = true;
    ReleaseGl();
    m_image = Image{};
    m_pendingAll = false;
    m_pendingRect = {};
    m_pendingAreas.clear();
}

// Gate for access to the CPU pixels. It waits for a running job, so that the caller cannot write
// under the upload thread, but leaves adoption to the non-const methods. After the copy has been
// freed it returns false and logs the first refusal only, to keep a per-frame caller from flooding
// the log.
bool Texture2D::CheckCpuCopy(const char* what) const {
    if (m_upload) m_upload->Wait();
    if (!m_cpuCopyFreed) return true;
    if (!m_refusalLogged) {
        m_refusalLogged = true;
        Log::EngineError("gfx: {} on texture '{}', which is not readable and has freed its pixels", what,
                         m_name);
    }
    return false;
}

// Drops the pixels but leaves the image's other fields alone. The threshold is 1048576 bytes,
// which a 512x512 RGBA32 texture reaches exactly.
void Texture2D::FreeCpuCopy() {
    // The vector's memory must go, not only its contents: off the frame loop where it can.
    gfx_internal::UploadThread* uploads =
        gfx_internal::HasContext() ? GraphicsDevice::Current()->Uploads() : nullptr;
    if (uploads && m_image.pixels.size() >= kFreeElsewhereBytes) {
        uploads->Free(std::move(m_image.pixels));
    }
    // Swapping with a temporary releases the capacity, which clear() would keep.
    PixelBytes().swap(m_image.pixels);
    m_cpuCopyFreed = true;
}

// Frees the pixels now only if the GPU copy is valid and nothing waits to be uploaded. Otherwise
// FinishUpload frees them after the next upload.
void Texture2D::MakeNoLongerReadable() {
    FinishBackgroundUpload();
    m_readable = Readable::No;
    if (!m_destroyed && !m_cpuCopyFreed && !IsUploadPending() &&
        gfx_internal::GlNameValid(m_glName, m_glGeneration))
        FreeCpuCopy();
}

// The span aims straight at the pixel store and is void once the texture is resized, reloaded or
// frees its copy. Writes through it reach the GPU only after an Apply.
std::span<std::uint8_t> Texture2D::GetRawTextureData() {
    if (!CheckCpuCopy("GetRawTextureData")) return {};
    return m_image.pixels;
}

std::span<const std::uint8_t> Texture2D::GetRawTextureData() const {
    if (!CheckCpuCopy("GetRawTextureData")) return {};
    return m_image.pixels;
}

// Returns a reference, so the refused case needs a static empty image to refer to.
const Image& Texture2D::GetImage() const {
    static const Image none;
    if (!CheckCpuCopy("GetImage")) return none;
    return m_image;
}

// Only marks the state, so it needs no GL context; the next PrepareForDraw or UploadPart sends it.
void Texture2D::SetFilterMode(FilterMode mode) {
    if (m_filter == mode) return;
    m_filter = mode;
    m_samplerDirty = true;
}

void Texture2D::SetWrapMode(TextureWrapMode mode) {
    if (m_wrap == mode) return;
    m_wrap = mode;
    m_samplerDirty = true;
}

// Coordinates outside the texture follow the wrap mode. The empty check has to come first, since
// the modulo would divide by zero.
Color32 Texture2D::GetPixel32(int x, int y) const {
    if (m_image.IsEmpty() || !CheckCpuCopy("GetPixel")) return Color32::Clear();
    if (m_wrap == TextureWrapMode::Repeat) {
        // C++ keeps the sign in %, hence the added width: x = -1 on a width of 4 gives -1 + 4 = 3,
        // the last column.
        x = ((x % Width()) + Width()) % Width();
        y = ((y % Height()) + Height()) % Height();
    } else {
        x = std::clamp(x, 0, Width() - 1);
        y = std::clamp(y, 0, Height() - 1);
    }
    const std::uint8_t* p = m_image.PixelAt(x, y);
    switch (m_format) {
        case TextureFormat::RGB24:
            return {p[0], p[1], p[2], 255};
        case TextureFormat::Alpha8:
            return {255, 255, 255, p[0]};
        default:
            return {p[0], p[1], p[2], p[3]};
    }
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

// Unlike reading, writing outside the texture is ignored and not wrapped. RGB24 drops the alpha,
// and Alpha8 keeps nothing but the alpha.
void Texture2D::SetPixel32(int x, int y, Color32 colour) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height() || !CheckCpuCopy("SetPixel")) return;
    std::uint8_t* p = m_image.PixelAt(x, y);
    switch (m_format) {
        case TextureFormat::RGB24:
            p[0] = colour.r, p[1] = colour.g, p[2] = colour.b;
            break;
        case TextureFormat::Alpha8:
            p[0] = colour.a;
            break;
        default:
            p[0] = colour.r, p[1] = colour.g, p[2] = colour.b, p[3] = colour.a;
            break;
    }
}

void Texture2D::SetPixel(int x, int y, Color colour) { SetPixel32(x, y, Color32::FromColor(colour)); }

// Texel centres sit at half positions, hence the shift by 0.5. On a width of 4, u = 0.5 gives fx =
// 1.5, so columns 1 and 2 are mixed half and half. Neighbours past an edge are resolved by the
// wrap mode in GetPixel32.
Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (m_image.IsEmpty() || !CheckCpuCopy("GetPixelBilinear")) return Color::Clear();
    const float fx = u * static_cast<float>(Width()) - 0.5f;
    const float fy = v * static_cast<float>(Height()) - 0.5f;
    // floor, not a plain cast, because fx can be negative: -0.5 has to give column -1 with a
    // weight of 0.5.
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    const Color bottom = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    const Color top = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::Lerp(bottom, top, ty);
}

std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> pixels;
    if (!CheckCpuCopy("GetPixels32")) return pixels;
    pixels.reserve(static_cast<size_t>(Width()) * static_cast<size_t>(Height()));
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x) pixels.push_back(GetPixel32(x, y));
    return pixels;
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> pixels;
    if (!CheckCpuCopy("GetPixels")) return pixels;
    pixels.reserve(static_cast<size_t>(Width()) * static_cast<size_t>(Height()));
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x) pixels.push_back(GetPixel(x, y));
    return pixels;
}

void Texture2D::SetPixels32(std::span<const Color32> colours) {
    SetPixels32(0, 0, Width(), Height(), colours);
}

// The colour count must match the block exactly or nothing is written. The block itself may hang
// over the texture's edges, where SetPixel32 drops the excess. An Apply is still needed to show
// the result.
void Texture2D::SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> colours) {
    if (!CheckCpuCopy("SetPixels32")) return;
    if (blockWidth < 0 || blockHeight < 0 ||
        colours.size() != static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight)) {
        Log::EngineError("gfx: SetPixels32 on '{}' got {} colours for a {}x{} block", m_name, colours.size(),
                         blockWidth, blockHeight);
        return;
    }
    if (m_format == TextureFormat::RGBA32 && x == 0 && y == 0 && blockWidth == Width() &&
        blockHeight == Height()) {
        // Color32 is four bytes r, g, b, a: the whole store in one copy.
        static_assert(sizeof(Color32) == 4);
        std::memcpy(m_image.pixels.data(), colours.data(), colours.size() * 4);
        return;
    }
    // Colours are read row by row: in a block 4 wide, row 2, column 1 is entry 2 * 4 + 1 = 9.
    for (int row = 0; row < blockHeight; ++row)
        for (int column = 0; column < blockWidth; ++column)
            SetPixel32(x + column, y + row,
                       colours[static_cast<size_t>(row) * static_cast<size_t>(blockWidth) +
                               static_cast<size_t>(column)]);
}

void Texture2D::SetPixels(std::span<const Color> colours) {
    if (!CheckCpuCopy("SetPixels")) return;
    if (colours.size() != static_cast<size_t>(Width()) * static_cast<size_t>(Height())) {
        Log::EngineError("gfx: SetPixels on '{}' got {} colours for {}x{}", m_name, colours.size(), Width(),
                         Height());
        return;
    }
    size_t i = 0;
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x) SetPixel(x, y, colours[i++]);
}

// Expects the texture's own layout and exact size, with no conversion: a 4x4 RGB24 texture takes 4
// * 4 * 3 = 48 bytes.
void Texture2D::LoadRawTextureData(std::span<const std::uint8_t> bytes) {
    if (!CheckCpuCopy("LoadRawTextureData")) return;
    if (bytes.size() != m_image.pixels.size()) {
        Log::EngineError("gfx: LoadRawTextureData on '{}' got {} bytes, expected {}", m_name, bytes.size(),
                         m_image.pixels.size());
        return;
    }
    std::copy(bytes.begin(), bytes.end(), m_image.pixels.begin());
}

// Replaces the image, so old pixels are lost and spans taken earlier are void. A running job is
// finished first because it still reads the old buffer. A freed CPU copy exists again afterwards.
void Texture2D::Reinitialize(int width, int height, TextureFormat format) {
    FinishBackgroundUpload();
    m_format = Normalise(format);
    m_image = Image::Create(std::max(width, 0), std::max(height, 0), ToPixelFormat(m_format));
    m_cpuCopyFreed = false;
    m_pendingAll = true;
    m_pendingRect = {};
    m_pendingAreas.clear();
    m_rowsUploaded = 0;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
    if (m_destroyed) return false;
    // Has to precede the replacement of m_image below, whose old buffer a running job may be
    // reading.
    FinishBackgroundUpload();
    auto decoded = DecodeImage(bytes);
    if (!decoded) {
        Log::EngineWarning("gfx: texture '{}' cannot decode {} bytes: {}", m_name, bytes.size(),
                           decoded.GetError().Message());
        // The failure is made visible as an 8x8 magenta square, 64 texels. Reinitialize already
        // marks the whole texture for upload, so no Apply is needed.
        Reinitialize(8, 8, TextureFormat::RGBA32);
        SetPixels32(std::vector<Color32>(64, {255, 0, 255, 255}));
        return false;
    }
    m_format = FormatOf(decoded->format);
    m_image = std::move(decoded.Value());
    // Must be reset before Apply, which returns early while the copy counts as freed.
    m_cpuCopyFreed = false;
    Apply();
    return true;
}

Result<std::vector<std::uint8_t>> Texture2D::EncodeToPNG() const {
    if (!CheckCpuCopy("EncodeToPNG")) return Error("gfx: texture '" + m_name + "' is not readable");
    return EncodePng(m_image);
}
Result<std::vector<std::uint8_t>> Texture2D::EncodeToJPG(int quality) const {
    if (!CheckCpuCopy("EncodeToJPG")) return Error("gfx: texture '" + m_name + "' is not readable");
    return EncodeJpeg(m_image, quality);
}

// Adoption runs first because it ends in FinishUpload, which clears the marks set here. Resetting
// m_rowsUploaded makes an upload begun in bands start over with the new pixels.
void Texture2D::Apply() {
    FinishBackgroundUpload();
    // Without a CPU copy there is nothing newer than the GPU copy to upload.
    if (m_destroyed || m_cpuCopyFreed) return;
    m_pendingAll = true;
    m_pendingRect = {};
    m_pendingAreas.clear();
    m_rowsUploaded = 0;
}

void Texture2D::Apply(RectInt dirty) {
    FinishBackgroundUpload();
    if (m_destroyed || m_cpuCopyFreed || m_pendingAll) return;
    // Clip to the texture so a rectangle hanging off an edge uploads only what exists.
    const int left = std::max(dirty.x, 0), bottom = std::max(dirty.y, 0);
    // On a 64 wide texture, x = -4 with width 10 gives left 0 and right 6, so 6 columns remain. A
    // rectangle wholly outside is dropped below.
    const int right = std::min(dirty.x + dirty.width, Width()),
              top = std::min(dirty.y + dirty.height, Height());
    if (right <= left || top <= bottom) return;
    m_pendingRect = m_pendingRect.Union({left, bottom, right - left, top - bottom});
}

// Keeps the areas separate, so that small scattered changes do not upload everything between them.
// They add up over several calls until the next upload.
void Texture2D::ApplyAreas(std::span<const RectInt> areas) {
    FinishBackgroundUpload();
    if (m_destroyed || m_cpuCopyFreed || m_pendingAll) return;
    for (const RectInt& area : areas) {
        const int left = std::max(area.x, 0), bottom = std::max(area.y, 0);
        const int right = std::min(area.x + area.width, Width()),
                  top = std::min(area.y + area.height, Height());
        if (right > left && top > bottom)
            m_pendingAreas.push_back({left, bottom, right - left, top - bottom});
    }
    // Past a few hundred areas one upload of their union is cheaper than the calls.
    constexpr size_t kMostAreas = 256;
    if (m_pendingAreas.size() > kMostAreas) {
        for (const RectInt& area : m_pendingAreas) m_pendingRect = m_pendingRect.Union(area);
        m_pendingAreas.clear();
    }
}

// Acts on the texture currently bound to GL_TEXTURE_2D, so it must follow EnsureGlTexture.
// Mipmapped minification filters are chosen only where the texture has levels for them.
void Texture2D::ApplySamplerState() {
    const bool mip = m_mipmaps == Mipmaps::Yes;
    const GLint minFilter = m_filter == FilterMode::Point ? (mip ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST)
                                                          : (mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    const GLint magFilter = m_filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = m_wrap == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    m_samplerDirty = false;
}

// On true the texture is bound and its storage matches the current size. fresh reports that the
// storage is new and has no content yet, so the caller must send all rows.
bool Texture2D::EnsureGlTexture(bool& fresh) {
    fresh = false;
    if (gfx_internal::GlNameValid(m_glName, m_glGeneration) && m_glWidth == Width() &&
        m_glHeight == Height()) {
        glBindTexture(GL_TEXTURE_2D, m_glName);
        return true;
    }
    // The GPU copy died with its context and the pixels to rebuild it are gone.
    if (!CheckCpuCopy("drawing after the GL context was lost")) return false;
    // Storage made by glTexStorage2D cannot be resized, so a new size needs a new texture name.
    ReleaseGl();
    const GlFormat gl = ToGl(m_format);
    glGenTextures(1, &m_glName);
    m_glGeneration = GraphicsDevice::ContextGeneration();
    glBindTexture(GL_TEXTURE_2D, m_glName);
    const int levels = m_mipmaps == Mipmaps::Yes ? MipLevels(Width(), Height()) : 1;
    glTexStorage2D(GL_TEXTURE_2D, levels, gl.internalFormat, Width(), Height());
    if (m_format == TextureFormat::Alpha8) gfx_internal::SampleRedAsAlpha();
    m_glWidth = Width();
    m_glHeight = Height();
    // Sampler parameters belong to the texture object, and a new one starts with GL's defaults.
    m_samplerDirty = true;
    m_rowsUploaded = 0;
    m_pendingAll = true;
    fresh = true;
    return true;
}

// Expects the texture to be bound and its level 0 complete, as the mipmaps are derived from it.
// Freeing the CPU copy comes last and is allowed because glTexSubImage2D has read client memory by
// the time it returns.
void Texture2D::FinishUpload() {
    if (m_mipmaps == Mipmaps::Yes) glGenerateMipmap(GL_TEXTURE_2D);
    m_pendingAll = false;
    m_pendingRect = {};
    m_pendingAreas.clear();
    m_rowsUploaded = 0;
    ++m_uploadCount;
    ++CurrentFrameStats().textureUploads;
    gfx_internal::CheckGl("texture upload");
    if (m_readable == Readable::No) FreeCpuCopy();
}

// Returns 0 when there is nothing to draw with: destroyed, empty, no context, or pixels gone after
// a context loss. With nothing pending it costs only a bind and returns the existing name.
unsigned Texture2D::PrepareForDraw() {
    FinishBackgroundUpload();
    if (m_destroyed || m_image.IsEmpty() || !gfx_internal::HasContext()) return 0;
    const GlFormat gl = ToGl(m_format);
    bool fresh = false;
    if (!EnsureGlTexture(fresh)) return 0;
    const bool uploadAll = m_pendingAll || fresh;
    if (m_samplerDirty) ApplySamplerState();
    if (!uploadAll && m_pendingRect.IsEmpty() && m_pendingAreas.empty()) return m_glName;

    // RGB24 rows are 3 bytes a pixel: no row padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (uploadAll) {
        // A first upload begun in bands sends only the rows it has not sent yet.
        const int first = fresh ? 0 : m_rowsUploaded;
        // With 256 of 1024 rows already sent, first is 256 and the remaining 768 rows follow.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, Width(), Height() - first, gl.format, GL_UNSIGNED_BYTE,
                        m_image.PixelAt(0, first));
    } else {
        // Row length tells GL how far apart the rows lie in the full image, so a narrow rectangle
        // can be read in place without copying it out.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, Width());
        const auto upload = [&](const RectInt& r) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, gl.format, GL_UNSIGNED_BYTE,
                            m_image.PixelAt(r.x, r.y));
        };
        if (!m_pendingRect.IsEmpty()) upload(m_pendingRect);
        for (const RectInt& area : m_pendingAreas) upload(area);
        // Unpack state belongs to the context, and a leftover row length would skew the uploads of
        // other textures.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    FinishUpload();
    return m_glName;
}

// Sends one band per call and returns false while rows remain. True means there is no more for
// this method to do, which includes a destroyed texture or a missing context, so a loop waiting
// for true ends there too.
bool Texture2D::UploadPart(std::size_t maxBytes) {
    FinishBackgroundUpload();
    if (m_destroyed || m_image.IsEmpty() || !gfx_internal::HasContext()) return true;
    // Pending rectangles alone are left to PrepareForDraw.
    if (!m_pendingAll && gfx_internal::GlNameValid(m_glName, m_glGeneration)) return true;
    bool fresh = false;
    if (!EnsureGlTexture(fresh)) return true;
    if (m_samplerDirty) ApplySamplerState();
    const size_t rowBytes = m_image.RowBytes();
    // With rows of 4096 bytes, a budget of 65536 sends 16 rows. The lower bound of 1 guarantees
    // progress even if a single row exceeds the budget, and the upper bound stops at the last row.
    const int rows =
        std::clamp(static_cast<int>(maxBytes / std::max<size_t>(rowBytes, 1)), 1, Height() - m_rowsUploaded);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, m_rowsUploaded, Width(), rows, ToGl(m_format).format,
                    GL_UNSIGNED_BYTE, m_image.PixelAt(0, m_rowsUploaded));
    m_rowsUploaded += rows;
    if (m_rowsUploaded < Height()) {
        gfx_internal::CheckGl("texture upload in bands");
        return false;
    }
    FinishUpload();
    return true;
}

// Meant to be polled: false means the upload is still under way, true that this method has nothing
// left to do. When the upload threads cannot take the texture, the same calls send bands of the
// given size instead.
bool Texture2D::UploadInBackground(std::size_t fallbackBytesPerCall) {
    if (m_upload) {
        if (!m_upload->IsDone()) return false;
        // A failed adoption clears m_upload and sets m_backgroundFailed, so control falls through
        // to the bands below.
        if (AdoptUpload()) return true;
    }
    if (m_destroyed || m_image.IsEmpty() || !gfx_internal::HasContext()) return true;
    if (!m_pendingAll && gfx_internal::GlNameValid(m_glName, m_glGeneration)) return true;
    gfx_internal::UploadThread* uploads = GraphicsDevice::Current()->Uploads();
    // Mipmaps are made where the texture is bound for drawing; a texture begun in bands ends so.
    if (!uploads || m_backgroundFailed || m_mipmaps == Mipmaps::Yes || m_rowsUploaded > 0 || m_cpuCopyFreed)
        return UploadPart(fallbackBytesPerCall);
    auto job =
        UploadJobFor(m_image.pixels.data(), Width(), Height(), m_format, GraphicsDevice::ContextGeneration());
    // The texture keeps its own reference to the job, so later calls can poll, wait for and adopt
    // it.
    m_upload = job;
    uploads->Submit(std::move(job));
    return false;
}

// Blocks until a running job is done. Afterwards m_upload is null whether the adoption worked or
// not.
void Texture2D::FinishBackgroundUpload() {
    if (!m_upload) return;
    m_upload->Wait();
    AdoptUpload();
}

// Needs a non-null m_upload. On failure the old GL texture and the pending marks stay as they
// were, so the frame loop can still upload the pixels itself.
bool Texture2D::AdoptUpload() {
    const std::shared_ptr<gfx_internal::UploadJob> job = std::move(m_upload);
    if (!gfx_internal::GlNameValid(job->name, job->generation)) {
        // The warning is for jobs that made no texture; a name that merely belongs to a lost
        // context is dropped silently.
        if (job->name == 0 && gfx_internal::HasContext())
            Log::EngineWarning("gfx: texture '{}' did not go up beside the frame loop; it goes up on it",
                               m_name);
        m_backgroundFailed = true;
        return false;
    }
    // The previous GL texture goes before its name is overwritten, or it would leak.
    ReleaseGl();
    m_glName = job->name;
    m_glGeneration = job->generation;
    m_glWidth = Width();
    m_glHeight = Height();
    // The job's settings are not relied on: filter and wrap modes are sent again at the next draw.
    m_samplerDirty = true;
    m_rowsUploaded = 0;
    // FinishUpload works on the bound texture.
    glBindTexture(GL_TEXTURE_2D, m_glName);
    FinishUpload();
    return true;
}

}  // namespace engine
