#pragma once
// The pieces the plain OpenGL ES 3 baselines share: the vertex layout of the engine's 2D shaders
// (position, colour, uv at locations 0, 1, 2), a static vertex array, and a program from sources.

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

struct RawVertex {
    float position[3];
    std::uint8_t colour[4];
    float uv[2];
};

struct RawVertexArray {
    GLuint vao = 0, vbo = 0, ibo = 0;

    // Index is std::uint16_t or std::uint32_t; draws take the matching GL index type.
    template <typename Index>
    void Upload(const std::vector<RawVertex>& vertices, const std::vector<Index>& indices) {
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(RawVertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(Index)),
                     indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RawVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(RawVertex),
                              reinterpret_cast<const void*>(offsetof(RawVertex, colour)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(RawVertex),
                              reinterpret_cast<const void*>(offsetof(RawVertex, uv)));
        glBindVertexArray(0);
    }
    void Delete() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        vao = vbo = ibo = 0;
    }
};

// Compiled, linked and made current; the baselines' shaders are fixed texts, so no log is read.
inline GLuint LinkProgram(const char* vertexSource, const char* fragmentSource) {
    const auto compile = [](GLenum stage, const char* source) {
        GLuint shader = glCreateShader(stage);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    };
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    glUseProgram(program);
    return program;
}

// Where a window would show the frame: the engine's Present() blits the screen target into the
// window's back buffer. Headless has none, so both sides of a bench blit into this stand-in.
class PresentTarget {
public:
    PresentTarget(int width, int height) : m_width(width), m_height(height) {
        glGenRenderbuffers(1, &m_colour);
        glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenFramebuffers(1, &m_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    }
    ~PresentTarget() {
        glDeleteFramebuffers(1, &m_fbo);
        glDeleteRenderbuffers(1, &m_colour);
    }
    PresentTarget(const PresentTarget&) = delete;
    PresentTarget& operator=(const PresentTarget&) = delete;
    void BlitFrom(unsigned fbo) const {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_fbo);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }

private:
    int m_width = 0, m_height = 0;
    GLuint m_fbo = 0;
    GLuint m_colour = 0;
};

}  // namespace bench
