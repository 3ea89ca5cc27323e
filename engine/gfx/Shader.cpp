/*
 * Keeps shader sources by name and turns them into GL programs on demand. Sources come from the
 * built-in strings or from .glsl files, pass through Parse and Create without touching GL, and
 * wait in a shared registry. Use compiles on the first call and again once the context generation
 * has changed, which is why the sources stay in the object. Compile also reflects the active
 * uniforms into interned property ids, so that later lookups work with integers instead of
 * strings.
 */
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/gfx/GlInternal.h"
#include "engine/io/Io.h"

namespace engine {
namespace {

// The two members are inverses: names[id] is the string whose entry in ids is id. Both must grow
// together, and nothing may be removed, or ids already handed out would point at other names.
struct PropertyTable {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
// A function-local static is built on first call, so ids can be requested during static
// initialisation elsewhere.
PropertyTable& Properties() {
    static PropertyTable table;
    return table;
}

constexpr const char* kCommonVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec2 a_uv2;
layout(location = 4) in vec2 a_uv3;
uniform mat4 u_mvp;
uniform mat4 u_model;
uniform vec4 _MainTex_ST;
out vec4 v_color;
out vec2 v_uv;
out vec2 v_uv2;
out vec2 v_world;
void main() {
    gl_Position = u_mvp * vec4(a_position, 1.0);
    v_color = a_color;
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_uv2 = a_uv2;
    v_world = (u_model * vec4(a_position, 1.0)).xy;
}
)";

constexpr const char* kUnlitTextureFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 v_uv;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv) * _Color; }
)";

// Does not sample a texture, so the uv outputs of the common vertex stage go unread here.
constexpr const char* kVertexColorFragment = R"(#version 300 es
precision mediump float;
uniform vec4 _Color;
in vec4 v_color;
out vec4 fragColor;
void main() { fragColor = v_color * _Color; }
)";

constexpr const char* kSpriteFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec4 v_color;
in vec2 v_uv;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv) * v_color * _Color; }
)";

// Clipping multiplies alpha by 0 or 1 per axis. With a clip rectangle of (0, 0, 100, 50), stored
// as minimum and maximum corners, a fragment at (120, 20) gives step(120, 100) = 0 on x, so its
// alpha becomes 0 and it is discarded. Points exactly on an edge stay inside.
constexpr const char* kUiFragment = R"(#version 300 es
precision highp float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _ClipRect;
uniform float _UseClipRect;
in vec4 v_color;
in vec2 v_uv;
in vec2 v_world;
out vec4 fragColor;
void main() {
    vec4 colour = texture(_MainTex, v_uv) * v_color * _Color;
    if (_UseClipRect > 0.5) {
        vec2 inside = step(_ClipRect.xy, v_world) * step(v_world, _ClipRect.zw);
        colour.a *= inside.x * inside.y;
    }
    if (colour.a <= 0.0) discard;
    fragColor = colour;
}
)";

// std::less<> allows lookup by string_view without building a temporary string.
struct Registry {
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
};
// Fills the registry with the built-in shaders on first use. Create only stores text, so this
// works before a GL context exists.
Registry& Shaders() {
    static Registry registry = [] {
        Registry r;
        for (auto& shader : {
                 Shader::Create("Unlit/Texture", kCommonVertex, kUnlitTextureFragment),
                 Shader::Create("Unlit/VertexColor", kCommonVertex, kVertexColorFragment),
                 Shader::Create("Sprites/Default", kCommonVertex, kSpriteFragment),
                 Shader::Create("UI/Default", kCommonVertex, kUiFragment),
             })
            r.shaders[shader->Name()] = shader;
        return r;
    }();
    return registry;
}

// Returns a shader object the caller must delete, or 0 with the driver's message in log. A failed
// object is deleted here, so the caller has nothing to release for that stage.
GLuint CompileStage(GLenum stage, const std::string& source, std::string& log) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero filled, so the text is terminated even if the driver writes nothing; longer logs
        // are cut at 2047 characters.
        char buffer[2048] = {};
        glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
        log = buffer;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// These names are matched exactly and tested before the suffix rules in Compile, so they take the
// Pass role whatever they end in.
bool IsPassUniform(std::string_view name) {
    return name == "u_mvp" || name == "u_model" || name == "_ClipRect" || name == "_UseClipRect";
}

// The size test must come first: for a text shorter than the suffix the unsigned subtraction would
// wrap around.
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A source that already names a version is left untouched; otherwise the directive goes in front,
// since it has to precede the rest of the shader.
std::string WithVersion(std::string source) {
    if (source.find("#version") == std::string::npos) source = "#version 300 es\n" + source;
    return source;
}

}  // namespace

// Ids are handed out densely from 0 in order of first request: the first name gets 0, the second
// 1, and asking for the first again returns 0. An id is valid for the running process only and
// should not be stored in files.
int Shader::PropertyToID(std::string_view name) {
    PropertyTable& table = Properties();
    if (auto found = table.ids.find(std::string(name)); found != table.ids.end()) return found->second;
    const int id = static_cast<int>(table.names.size());
    table.names.emplace_back(name);
    table.ids.emplace(std::string(name), id);
    return id;
}

// An id out of range gives an empty string. The reference points into the names vector, so it must
// not be held across a PropertyToID call that may add a name and reallocate it.
const std::string& Shader::PropertyName(int id) {
    static const std::string empty;
    const PropertyTable& table = Properties();
    return id >= 0 && id < static_cast<int>(table.names.size()) ? table.names[static_cast<size_t>(id)]
                                                                : empty;
}

// Only stores the sources; compile errors surface later, in Compile.
std::shared_ptr<Shader> Shader::Create(std::string name, std::string vertexSource, std::string fragmentSource,
                                       BlendMode blend) {
    std::shared_ptr<Shader> shader(new Shader());
    shader->m_name = std::move(name);
    shader->m_vertexSource = WithVersion(std::move(vertexSource));
    shader->m_fragmentSource = WithVersion(std::move(fragmentSource));
    shader->m_blend = blend;
    // The common source already has a version directive, so WithVersion leaves it unchanged and
    // this comparison holds for shaders built on it. A single changed character makes a shader not
    // batchable.
    shader->m_batchable = shader->m_vertexSource == kCommonVertex;
    return shader;
}

// Reads the text line by line. A stage marker redirects the following lines into that stage, and
// the other directives can stand anywhere without ending it. Lines before the first marker are
// dropped. Without directives the result blends with alpha and has depth off.
Result<std::shared_ptr<Shader>> Shader::Parse(std::string name, std::string_view text) {
    std::string vertex, fragment;
    std::string* current = nullptr;
    BlendMode blend = BlendMode::Alpha;
    DepthMode depth = DepthMode::Off;
    bool useCommonVertex = false;
    std::istringstream lines{std::string(text)};
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test.
        if (line.rfind("@vertex", 0) == 0) {
            current = &vertex;
        } else if (line.rfind("@fragment", 0) == 0) {
            current = &fragment;
        } else if (line.rfind("@blend", 0) == 0) {
            // Six characters is the length of the directive: "@blend additive" leaves " additive",
            // and the stream skips the space. A missing word leaves mode empty and ends in the
            // error below.
            std::istringstream words(line.substr(6));
            std::string mode;
            words >> mode;
            if (mode == "alpha")
                blend = BlendMode::Alpha;
            else if (mode == "off")
                blend = BlendMode::Off;
            else if (mode == "additive")
                blend = BlendMode::Additive;
            else
                return Error("shader " + name + ": unknown blend '" + mode + "' on line " +
                             std::to_string(lineNumber));
        } else if (line.rfind("@depth", 0) == 0) {
            std::istringstream words(line.substr(6));
            std::string mode;
            words >> mode;
            if (mode == "on")
                depth = DepthMode::TestAndWrite;
            else if (mode == "off")
                depth = DepthMode::Off;
            else
                return Error("shader " + name + ": unknown depth '" + mode + "' on line " +
                             std::to_string(lineNumber));
        } else if (line.rfind("@common-vertex", 0) == 0) {
            useCommonVertex = true;
        } else if (current) {
            *current += line;
            *current += '\n';
        }
    }
    // The common stage wins over any vertex section in the text, wherever the directive stood.
    if (useCommonVertex) vertex = kCommonVertex;
    if (vertex.empty() || fragment.empty())
        return Error("shader " + name + ": needs a vertex and a fragment stage");
    // name is moved from here, so error messages that use it have to come earlier.
    auto shader = Create(std::move(name), std::move(vertex), std::move(fragment), blend);
    shader->SetDepth(depth);
    return shader;
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    Registry& registry = Shaders();
    auto found = registry.shaders.find(name);
    return found == registry.shaders.end() ? nullptr : found->second;
}

// Replaces an entry of the same name, built-in ones included. Holders of the old pointer keep the
// old shader alive.
void Shader::Register(std::shared_ptr<Shader> shader) {
    if (!shader) return;
    Shaders().shaders[shader->Name()] = std::move(shader);
}

// A file that cannot be read or parsed does not stop the walk: its message joins the returned
// error while the remaining files are still registered. An error result can therefore come with
// newly available shaders.
Status Shader::LoadFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return Error("shaders: no folder " + folder.string());
    std::string failures;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const auto& path = it->path();
        if (!it->is_regular_file() || path.extension() != ".glsl") continue;
        auto text = io::ReadText(path);
        if (!text) {
            failures += text.GetError().Message() + "; ";
            continue;
        }
        // The registry name is the path below the folder without its extension, with forward
        // slashes on each platform: ui/glow.glsl becomes ui/glow.
        std::string name = std::filesystem::relative(path, folder).replace_extension().generic_string();
        auto shader = Parse(name, *text);
        if (!shader) {
            Log::EngineError("{}", shader.GetError().Message());
            failures += shader.GetError().Message() + "; ";
            continue;
        }
        Register(std::move(shader.Value()));
    }
    if (!failures.empty()) return Error(failures);
    return {};
}

// The generation test matters because a new context can reuse the same number for another program,
// which must not be deleted here.
Shader::~Shader() {
    if (gfx_internal::GlNameValid(m_program, m_glGeneration)) glDeleteProgram(m_program);
}

// Returns at once while the program belongs to the current context, so calling it on each use is
// cheap. A program is stored only after a successful link; the failing paths delete the objects
// they created.
Status Shader::Compile() {
    if (gfx_internal::GlNameValid(m_program, m_glGeneration)) return {};
    if (!gfx_internal::HasContext()) return Error("shader " + m_name + ": no graphics device");
    // Names and cached locations from a lost context mean nothing in the new one.
    m_program = 0;
    m_locations.clear();
    std::string log;
    GLuint vertex = CompileStage(GL_VERTEX_SHADER, m_vertexSource, log);
    if (!vertex) return Error("shader " + m_name + ": vertex stage: " + log);
    GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, m_fragmentSource, log);
    if (!fragment) {
        glDeleteShader(vertex);
        return Error("shader " + m_name + ": fragment stage: " + log);
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Locations are fixed by name too, for sources that omit layout qualifiers.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_uv");
    glBindAttribLocation(program, 3, "a_uv2");
    glBindAttribLocation(program, 4, "a_uv3");
    // Attribute bindings take effect at link time, so they have to be set before this call.
    glLinkProgram(program);
    // The stages are still attached, so GL only marks them for deletion and frees them together
    // with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        glGetProgramInfoLog(program, sizeof buffer, nullptr, buffer);
        glDeleteProgram(program);
        return Error("shader " + m_name + ": link: " + buffer);
    }
    m_program = program;
    m_glGeneration = GraphicsDevice::ContextGeneration();
    m_uniforms.clear();
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        std::string uniformName = name;
        // GL reports an array as name[0]; cutting at the bracket gives the plain name callers use,
        // which still locates the first element.
        if (auto bracket = uniformName.find('['); bracket != std::string::npos) uniformName.resize(bracket);
        const GLint location = glGetUniformLocation(program, uniformName.c_str());
        // Uniforms without a location, such as members of uniform blocks, cannot be set by
        // location and are left out.
        if (location < 0) continue;
        Uniform uniform{PropertyToID(uniformName), location, type};
        if (IsPassUniform(uniformName)) {
            uniform.role = UniformRole::Pass;
        } else if (EndsWith(uniformName, "_ST")) {
            uniform.role = UniformRole::TextureTransform;
            // Links the transform to its texture: _MainTex_ST loses three characters and yields
            // the id of _MainTex.
            uniform.textureId = PropertyToID(std::string_view(uniformName).substr(0, uniformName.size() - 3));
        } else if (EndsWith(uniformName, "_TexelSize")) {
            uniform.role = UniformRole::TexelSize;
            uniform.textureId =
                PropertyToID(std::string_view(uniformName).substr(0, uniformName.size() - 10));
        }
        m_uniforms.push_back(uniform);
    }
    return {};
}

// A failed compile latches m_failed, so a broken shader is logged once and not on each draw. On
// success the program is left current for the caller's uniform calls.
bool Shader::Use() {
    if (m_failed) return false;
    if (Status status = Compile(); !status) {
        m_failed = true;
        Log::EngineError("gfx: {}", status.GetError().Message());
        return false;
    }
    glUseProgram(m_program);
    return true;
}

// Gives -1 until the shader is compiled. Misses are cached as -1 too, so an absent uniform costs
// one GL query per program, and the glUniform calls ignore that location.
int Shader::UniformLocation(int propertyId) {
    if (!gfx_internal::GlNameValid(m_program, m_glGeneration)) return -1;
    if (auto found = m_locations.find(propertyId); found != m_locations.end()) return found->second;
    const int location = glGetUniformLocation(m_program, PropertyName(propertyId).c_str());
    m_locations.emplace(propertyId, location);
    return location;
}

int Shader::UniformLocation(std::string_view name) { return UniformLocation(PropertyToID(name)); }

}  // namespace engine
