/*
 * Keeps a material's property values in three maps keyed by property id (numbers, vectors,
 * textures with scale and offset) and sends them to the shader at draw time. Materials are built
 * in code or from JSON: LoadFile reads the text, FromJson parses it and fills the maps through the
 * same setters that code uses. Setters touch no GL state, so values can be set before a context
 * exists. Bind is the step that talks to GL: it walks the shader's uniform list, looks each value
 * up by id and substitutes a default for what was never set.
 */
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/gfx/GlInternal.h"
#include "engine/io/Io.h"

namespace engine {
namespace {

// Looked up once, so Bind and the getters compare integers instead of property names.
const int kMainTex = Shader::PropertyToID("_MainTex");
const int kColor = Shader::PropertyToID("_Color");

// Turns a JSON array into a vector, with missing parts left at zero: [2, 3] gives (2, 3, 0, 0),
// while [1, 0.5, 0] gives (1, 0.5, 0, 1). FromJson also uses it for scale and offset and then
// takes just x and y.
Result<Vector4> ReadVector(const nlohmann::json& value, const std::string& key) {
    if (!value.is_array() || value.size() < 2 || value.size() > 4)
        return Error("material: property " + key + " needs 2 to 4 numbers");
    // The size check above keeps the loop below within these four slots.
    float parts[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return Error("material: property " + key + " has a non-number");
        parts[i] = value[i].get<float>();
    }
    // A colour of three parts is opaque.
    if (value.size() == 3) parts[3] = 1.0f;
    return Vector4{parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace

// A null shader is accepted here; Bind then returns false for the material.
std::shared_ptr<Material> Material::Create(std::shared_ptr<Shader> shader) {
    std::shared_ptr<Material> material(new Material());
    material->m_shader = std::move(shader);
    return material;
}

// Copies the property values, so changing the instance leaves the source as it was, while the
// shader stays shared. A source named "Lava" gives "Lava (Instance)".
std::shared_ptr<Material> Material::Instantiate(const Material& source) {
    std::shared_ptr<Material> material(new Material(source));
    material->m_name = source.m_name + " (Instance)";
    return material;
}

// The JSON type of a property picks its map: a number goes to the floats, an array to the vectors,
// an object to the textures. Strings, booleans and null are errors. The first error ends the parse
// and the half-filled material is discarded, so a caller gets a whole material or none.
Result<std::shared_ptr<Material>> Material::FromJson(std::string_view text,
                                                     const TextureLoader& textureLoader) {
    // With exceptions off, malformed text comes back as a discarded value, which the next line
    // turns into an Error.
    const auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) return Error("material: not a JSON object");
    const auto shaderName = json.find("shader");
    if (shaderName == json.end() || !shaderName->is_string()) return Error("material: no \"shader\" name");
    auto shader = Shader::Find(shaderName->get<std::string>());
    if (!shader) return Error("material: unknown shader \"" + shaderName->get<std::string>() + "\"");
    auto material = Create(std::move(shader));
    // A name that is absent or not a string is not an error; LoadFile can still supply one from
    // the file name.
    if (auto name = json.find("name"); name != json.end() && name->is_string()) material->SetName(*name);
    const auto properties = json.find("properties");
    if (properties == json.end()) return material;
    if (!properties->is_object()) return Error("material: \"properties\" must be an object");
    for (const auto& [key, value] : properties->items()) {
        const int id = Shader::PropertyToID(key);
        if (value.is_number()) {
            material->SetFloat(id, value.get<float>());
        } else if (value.is_array()) {
            auto vector = ReadVector(value, key);
            if (!vector) return vector.GetError();
            material->SetVector(id, *vector);
        } else if (value.is_object()) {
            const auto path = value.find("texture");
            // The texture path is optional, so an object may carry just a scale or an offset. The
            // loader is needed only once a path is present.
            if (path != value.end() && path->is_string()) {
                if (!textureLoader) return Error("material: no texture loader for " + key);
                auto texture = textureLoader(path->get<std::string>());
                if (!texture) return Error("material: " + key + ": " + texture.GetError().Message());
                material->SetTexture(id, std::move(texture.Value()));
            }
            if (auto scale = value.find("scale"); scale != value.end()) {
                auto v = ReadVector(*scale, key + ".scale");
                if (!v) return v.GetError();
                material->SetTextureScale(id, {v->x, v->y});
            }
            if (auto offset = value.find("offset"); offset != value.end()) {
                auto v = ReadVector(*offset, key + ".offset");
                if (!v) return v.GetError();
                material->SetTextureOffset(id, {v->x, v->y});
            }
        } else {
            return Error("material: property " + key + " has an unsupported value");
        }
    }
    return material;
}

// Puts the path in front of read and parse errors. A material that has no name of its own takes
// the file's stem, so "fx/glow.json" becomes "glow".
Result<std::shared_ptr<Material>> Material::LoadFile(const std::filesystem::path& path,
                                                     const TextureLoader& textureLoader) {
    auto text = io::ReadText(path);
    if (!text) return Error("material " + path.string() + ": " + text.GetError().Message());
    auto material = FromJson(*text, textureLoader);
    if (!material) return Error(path.string() + ": " + material.GetError().Message());
    if (material.Value()->Name().empty()) material.Value()->SetName(path.stem().string());
    return material;
}

// Numbers for float and int uniforms share this map; Bind converts to int when the uniform calls
// for it.
void Material::SetFloat(int id, float value) { m_floats[id] = value; }
// Colours and vectors share one map, so SetColor and SetVector on the same id overwrite each
// other, and either getter can read the result.
void Material::SetColor(int id, Color value) { m_vectors[id] = {value.r, value.g, value.b, value.a}; }
void Material::SetVector(int id, Vector4 value) { m_vectors[id] = value; }
// Texture, scale and offset live in one entry per id. Whichever setter runs first creates the
// entry, and the others change their own part of it.
void Material::SetTexture(int id, TextureSource texture) { m_textures[id].texture = std::move(texture); }
void Material::SetTextureScale(int id, Vector2 scale) { m_textures[id].scale = scale; }
void Material::SetTextureOffset(int id, Vector2 offset) { m_textures[id].offset = offset; }

float Material::GetFloat(int id) const {
    auto found = m_floats.find(id);
    return found == m_floats.end() ? 0.0f : found->second;
}
// An unset _Color reads as white, the same default that Bind sends, so an untinted material keeps
// its texture's colours. Other unset ids read as clear.
Color Material::GetColor(int id) const {
    auto found = m_vectors.find(id);
    if (found == m_vectors.end()) return id == kColor ? Color::White() : Color::Clear();
    return {found->second.x, found->second.y, found->second.z, found->second.w};
}
Vector4 Material::GetVector(int id) const {
    auto found = m_vectors.find(id);
    return found == m_vectors.end() ? Vector4{} : found->second;
}
TextureSource Material::GetTexture(int id) const {
    auto found = m_textures.find(id);
    return found == m_textures.end() ? TextureSource{} : found->second.texture;
}
// The default of (1, 1) together with a zero offset leaves texture coordinates unchanged.
Vector2 Material::GetTextureScale(int id) const {
    auto found = m_textures.find(id);
    return found == m_textures.end() ? Vector2{1, 1} : found->second.scale;
}
Vector2 Material::GetTextureOffset(int id) const {
    auto found = m_textures.find(id);
    return found == m_textures.end() ? Vector2{} : found->second.offset;
}
// True for an id with just a scale or offset set too, since that also creates a texture entry.
bool Material::HasProperty(int id) const {
    return m_floats.contains(id) || m_vectors.contains(id) || m_textures.contains(id);
}
TextureSource Material::MainTexture() const { return GetTexture(kMainTex); }
void Material::SetMainTexture(TextureSource texture) { SetTexture(kMainTex, std::move(texture)); }

// Makes the shader current, then sets uniforms, blend and depth state. Use must come first because
// glUniform calls act on the current program. On false, the uniforms, blend and depth have not
// been touched here, and the caller has nothing to draw with.
bool Material::Bind(const TextureSource* mainTextureOverride) {
    if (!m_shader || !m_shader->Use()) return false;
    // Counts samplers as they are met, so two samplers in one shader never share a texture unit.
    int unit = 0;
    // Uniforms are program state shared by every material of the shader: set each one, falling
    // back to a neutral default, so nothing leaks from the previous material.
    for (const Shader::Uniform& uniform : m_shader->Uniforms()) {
        // Pass uniforms carry camera and object state, not material values, so they are left as
        // they are.
        if (uniform.role == Shader::UniformRole::Pass) continue;
        switch (uniform.type) {
            case GL_SAMPLER_2D: {
                // Uploads bind on the active unit, so select it before preparing the texture.
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                // The override replaces _MainTex alone, and only if it is non-empty; otherwise the
                // material's own texture is used.
                auto found = m_textures.find(uniform.propertyId);
                unsigned glName = 0;
                if (mainTextureOverride && *mainTextureOverride && uniform.propertyId == kMainTex)
                    glName = mainTextureOverride->PrepareForDraw();
                else if (found != m_textures.end() && found->second.texture)
                    glName = found->second.texture.PrepareForDraw();
                // White is neutral when multiplied with a colour. It also covers a source that
                // yields 0, such as a released render texture.
                if (!glName) glName = Texture2D::White()->PrepareForDraw();
                // Needed even after PrepareForDraw: a render texture that already exists returns
                // its name without binding it.
                glBindTexture(GL_TEXTURE_2D, glName);
                glUniform1i(uniform.location, unit);
                ++unit;
                break;
            }
            case GL_FLOAT: {
                auto found = m_floats.find(uniform.propertyId);
                glUniform1f(uniform.location, found == m_floats.end() ? 0.0f : found->second);
                break;
            }
            case GL_FLOAT_VEC4:
            case GL_FLOAT_VEC3:
            case GL_FLOAT_VEC2: {
                Vector4 v{};
                if (uniform.role == Shader::UniformRole::TextureTransform) {
                    const Vector2 s = GetTextureScale(uniform.textureId),
                                  o = GetTextureOffset(uniform.textureId);
                    // Packed as scale in xy and offset in zw.
                    v = {s.x, s.y, o.x, o.y};
                } else if (uniform.role == Shader::UniformRole::TexelSize) {
                    const TextureSource t = GetTexture(uniform.textureId);
                    // Clamping to 1 avoids dividing by zero when no texture is set. A 256x128
                    // texture gives (1/256, 1/128, 256, 128); an empty one gives (1, 1, 1, 1).
                    const float w = static_cast<float>(std::max(t.Width(), 1));
                    const float h = static_cast<float>(std::max(t.Height(), 1));
                    v = {1.0f / w, 1.0f / h, w, h};
                } else if (auto found = m_vectors.find(uniform.propertyId); found != m_vectors.end()) {
                    v = found->second;
                } else if (uniform.propertyId == kColor) {
                    v = {1, 1, 1, 1};
                }
                // Narrower uniforms take the leading parts, so a vec2 receives x and y and drops
                // the rest.
                if (uniform.type == GL_FLOAT_VEC4)
                    glUniform4f(uniform.location, v.x, v.y, v.z, v.w);
                else if (uniform.type == GL_FLOAT_VEC3)
                    glUniform3f(uniform.location, v.x, v.y, v.z);
                else
                    glUniform2f(uniform.location, v.x, v.y);
                break;
            }
            case GL_INT: {
                auto found = m_floats.find(uniform.propertyId);
                // The cast truncates toward zero: a stored 2.9 is sent as 2.
                glUniform1i(uniform.location, found == m_floats.end() ? 0 : static_cast<int>(found->second));
                break;
            }
            default:
                break;
        }
    }
    // Blend and depth modes come from the shader, so materials that share a shader share these
    // too.
    gfx_internal::ApplyBlend(m_shader->Blend());
    gfx_internal::ApplyDepth(m_shader->Depth());
    return true;
}

}  // namespace engine
