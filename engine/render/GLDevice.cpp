/*
 * Draws the engine's meshes, skybox, particles and UI through OpenGL, and keeps GL copies of
 * meshes and textures keyed by their resource id. BeginFrame frees what was released, then each
 * pass runs BeginPass, SetInstances and the draw calls, with DrawUI going straight to the screen
 * framebuffer. Upload creates or refreshes a GL copy when its stored version differs from the
 * resource's. Program, texture, blend, depth and cull state are cached in members, so a GL change
 * made outside the setters must also update the cache. A GL context has to be current for all of
 * it, destructor included.
 */
#include "engine/render/GLDevice.h"

#include "engine/render/GLApi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/render/GLShaders.h"
#include "engine/render/MipChain.h"

namespace qv {

namespace {
// The interleaved layout that Upload writes and its attribute pointers describe by hand: position
// at byte 0, normal at 12, uv at 24, colour at 32. Moving a field means changing those offsets
// too.
struct MeshVertex {
    float pos[3];
    float normal[3];
    float uv[2];
    Color32 color;
};
// The attribute offsets below are literal numbers, so a size change in one of these structs must
// stop the build. For a mesh vertex the sum is 12 + 12 + 8 + 4 = 36.
static_assert(sizeof(MeshVertex) == 36);
static_assert(sizeof(UIBatch::GpuVertex) == 32);
static_assert(sizeof(ParticleInstance) == 24);

// Returns 0 on failure, with the driver's message in log, cut to what fits the 2048 byte buffer.
// On success log is left alone.
unsigned Compile(GLenum type, const char* src, std::string& log) {
    unsigned s = glCreateShader(type);
    // GL joins the two strings in order, so the prelude's text comes before the shader's own. Null
    // lengths mean both must be null-terminated.
    const char* parts[2] = {GLShaders::Prelude, src};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof(buf), nullptr, buf);
        log = buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

#ifdef __EMSCRIPTEN__
// White texels whose alpha is the coverage, for the rows and columns of r.
std::vector<uint8_t> CoverageToRgba(const Texture& tex, RectInt r) {
    // Starting from 255 everywhere leaves just each fourth byte to write. The source is indexed by
    // the full texture width and the output by the width of r: in a texture 8 wide, the first
    // texel of a region at (2, 1) is read from 1 * 8 + 2 = 10. The region must lie inside the
    // texture.
    std::vector<uint8_t> out(static_cast<size_t>(r.width) * r.height * 4, 255);
    const uint8_t* src = tex.data().data();
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            out[(static_cast<size_t>(y) * r.width + x) * 4 + 3] =
                src[static_cast<size_t>(r.y + y) * tex.width() + r.x + x];
    return out;
}

// Works on the texture bound to the active unit. An empty changed region falls through to a full
// upload, the same rule the desktop path in Upload follows.
void UploadCoverageAsRgba(const Texture& tex, bool whole, bool mips, uint32_t uploaded) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    RectInt region = whole ? RectInt{} : tex.UploadRegion(uploaded);
    if (!whole && region.width > 0 && region.height > 0) {
        std::vector<uint8_t> px = CoverageToRgba(tex, region);
        glTexSubImage2D(GL_TEXTURE_2D, 0, region.x, region.y, region.width, region.height, GL_RGBA,
                        GL_UNSIGNED_BYTE, px.data());
    } else {
        std::vector<uint8_t> px = CoverageToRgba(tex, {0, 0, tex.width(), tex.height()});
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width(), tex.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, px.data());
    }
    // The calls above fill level 0 alone, so the smaller levels are rebuilt after either kind of
    // upload.
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
}
#endif

// The filters set here use no mip levels, because level 0 is the single one given and a mipmapping
// filter would leave the texture incomplete. px must hold w * h colours.
unsigned MakeTexture(int w, int h, const std::vector<Color32>& px, bool linear) {
    unsigned t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// Soft round spark used by particle materials without a texture.
std::vector<Color32> DotPixels(int n) {
    std::vector<Color32> px(static_cast<size_t>(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Texel centres are mapped to -1..1, so the spark is symmetric for even and odd n.
            // With n = 64 the texel at 32 gives (32.5 / 64) * 2 - 1 = 0.0156.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            // Beyond radius 1 the clamp gives 0, so the corners are fully transparent. The next
            // line is a smoothstep that flattens both ends: radius 0.5 gives a = 0.5, then 0.25 *
            // 2 = 0.5, stored as 127.
            float a = Mathf::Clamp01(1.0f - r);
            a = a * a * (3 - 2 * a);
            px[static_cast<size_t>(y) * n + x] = {255, 255, 255, static_cast<uint8_t>(a * 255)};
        }
    return px;
}

void SetColor(int loc, const Color& c) {
    // GL reports -1 for a uniform the linked program does not use, and there is nothing to set
    // then.
    if (loc >= 0) glUniform4f(loc, c.r, c.g, c.b, c.a);
}
}  // namespace

// A program that fails to build keeps id 0 and its text is added to error_. Construction still
// goes on, and the draw methods test the id and return early, so one bad shader costs just its own
// kind of drawing.
GLDevice::GLDevice() {
    world_.id = BuildProgram(GLShaders::WorldVertex, GLShaders::WorldFragment, "world");
    sky_.id = BuildProgram(GLShaders::SkyVertex, GLShaders::SkyFragment, "sky");
    particle_.id = BuildProgram(GLShaders::ParticleVertex, GLShaders::ParticleFragment, "particle");
    ui_ = BuildProgram(GLShaders::UIVertex, GLShaders::UIFragment, "ui");
    Locate(world_);
    Locate(sky_);
    Locate(particle_);
    if (ui_) {
        glUseProgram(ui_);
        uiScreen_ = glGetUniformLocation(ui_, "uScreen");
        // Sampler units belong to the program object and persist, so they are set once: pictures
        // on unit 0, glyphs on unit 1. DrawUI binds its textures to match.
        glUniform1i(glGetUniformLocation(ui_, "uImage"), 0);
        glUniform1i(glGetUniformLocation(ui_, "uGlyphs"), 1);
    }

    glGenBuffers(1, &instanceVbo_);
    // A core profile refuses to draw with no vertex array bound, even when the shader reads no
    // attributes. DrawSkybox binds this one for that reason.
    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Byte offsets into the 24 byte ParticleInstance: three floats at 0, one at 12, four
    // normalized colour bytes at 16 and a last float at 20.
    const auto ps = static_cast<GLsizei>(sizeof(ParticleInstance));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, ps, reinterpret_cast<void*>(16));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(20));
    // All four attributes advance once per particle, so the four strip vertices of one particle
    // read the same data and the shader has to tell its corners apart by itself.
    for (int i = 0; i < 4; ++i) glVertexAttribDivisor(static_cast<GLuint>(i), 1);

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiEbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // The element buffer binding is recorded in the bound vertex array, so binding uiVao_ later
    // brings uiEbo_ with it. DrawUI depends on this when it fills the index buffer without binding
    // it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo_);
    const auto us = static_cast<GLsizei>(sizeof(UIBatch::GpuVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, us, reinterpret_cast<void*>(16));
    glEnableVertexAttribArray(3);
    glVertexAttribIPointer(3, 4, GL_SHORT, us, reinterpret_cast<void*>(20));
    glEnableVertexAttribArray(4);
    glVertexAttribIPointer(4, 1, GL_UNSIGNED_BYTE, us, reinterpret_cast<void*>(28));
    // With no vertex array bound, a later element buffer bind cannot overwrite the one recorded in
    // uiVao_.
    glBindVertexArray(0);

    white_ = MakeTexture(1, 1, {Color32(255, 255, 255, 255)}, false);
    dot_ = MakeTexture(64, 64, DotPixels(64), true);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a fragment at exactly the cleared depth of 1.0 pass, as well as a second
    // draw at the same depth as the first.
    glDepthFunc(GL_LEQUAL);
}

GLDevice::~GLDevice() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [id, t] : textures_) {
        glDeleteTextures(1, &t.texture);
        // Framebuffer and depth buffer exist just for render targets; other textures keep 0 in
        // both.
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    }
    unsigned bufs[] = {instanceVbo_, particleVbo_, uiVbo_, uiEbo_};
    glDeleteBuffers(4, bufs);
    unsigned vaos[] = {particleVao_, uiVao_, emptyVao_};
    glDeleteVertexArrays(3, vaos);
    unsigned texs[] = {white_, dot_};
    glDeleteTextures(2, texs);
    for (unsigned p : {world_.id, sky_.id, particle_.id, ui_})
        if (p) glDeleteProgram(p);
}

// Returns 0 if either stage or the link fails. The fragment shader is not compiled after a vertex
// failure, so the log holds the first error.
unsigned GLDevice::BuildProgram(const char* vs, const char* fs, const char* name) {
    std::string log;
    unsigned v = Compile(GL_VERTEX_SHADER, vs, log);
    unsigned f = v ? Compile(GL_FRAGMENT_SHADER, fs, log) : 0;
    unsigned p = 0;
    if (v && f) {
        p = glCreateProgram();
        glAttachShader(p, v);
        glAttachShader(p, f);
        glLinkProgram(p);
        int ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buf[2048];
            glGetProgramInfoLog(p, sizeof(buf), nullptr, buf);
            log = buf;
            glDeleteProgram(p);
            p = 0;
        }
    }
    // A shader still attached to a program is only marked for deletion and goes away with the
    // program, so this is right after a good link as well as after a failed one.
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    if (!p) {
        error_ += std::string(name) + " shader: " + log + "\n";
        std::fprintf(stderr, "render: %s shader failed: %s\n", name, log.c_str());
    }
    return p;
}

// Looks up the shared set of names for each scene program. Names a program lacks become -1, which
// UsePassUniforms tests for and glUniform calls ignore.
void GLDevice::Locate(Program& p) {
    if (!p.id) return;
    auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.view = loc("uView");
    p.proj = loc("uProj");
    p.curve = loc("uCurve");
    p.bend = loc("uBend");
    p.fogOn = loc("uFogOn");
    p.fogColor = loc("uFogColor");
    p.fog = loc("uFog");
    p.additive = loc("uAdditive");
    p.lightDir = loc("uLightDir");
    p.lightColor = loc("uLightColor");
    p.ambient = loc("uAmbient");
    p.color = loc("uColor");
    p.lit = loc("uLit");
    p.cutoff = loc("uCutoff");
    p.texST = loc("uTexST");
    p.tex = loc("uTex");
    glUseProgram(p.id);
    // The sampler value stays with the program, so draws need only bind their texture on unit 0.
    if (p.tex >= 0) glUniform1i(p.tex, 0);
}

// Skips the GL call if the program is already current. Draw code must switch programs through
// here, or program_ goes stale and a needed switch is skipped.
void GLDevice::UseProgram(unsigned id) {
    if (program_ != id) {
        glUseProgram(id);
        program_ = id;
    }
}

// Camera and scene uniforms go to a program the first time it is used in a pass.
void GLDevice::UsePassUniforms(Program& p) {
    UseProgram(p.id);
    // BeginPass raises passStamp_, which makes the stamp of each program old at once. In a pass
    // with 50 DrawMesh calls the first sends the uniforms and the other 49 return here.
    if (p.passStamp == passStamp_) return;
    p.passStamp = passStamp_;
    // pass_ holds a pointer to the environment, so that object must be non-null and stay alive
    // until the last draw of the pass.
    const RenderEnvironment& env = *pass_.environment;
    if (p.view >= 0) glUniformMatrix4fv(p.view, 1, GL_FALSE, pass_.view.m);
    if (p.proj >= 0) glUniformMatrix4fv(p.proj, 1, GL_FALSE, pass_.projection.m);
    if (p.curve >= 0)
        glUniform4f(p.curve, env.curve.bendX * CurvedWorld::kScale,
                    env.curve.bendY * CurvedWorld::kScale, env.curve.biasX, env.curve.biasY);
    if (p.bend >= 0) glUniform1i(p.bend, pass_.bend ? 1 : 0);
    if (p.fogColor >= 0) SetColor(p.fogColor, env.fog.color);
    if (p.fog >= 0) glUniform2f(p.fog, env.fog.start, env.fog.end);
    if (p.lightDir >= 0) {
        Vector3 d = env.light.direction.Normalized();
        glUniform3f(p.lightDir, d.x, d.y, d.z);
    }
    if (p.lightColor >= 0) {
        // A disabled light is sent as black rather than through a separate switch, which leaves
        // just the ambient part.
        float k = env.light.enabled ? env.light.intensity : 0.0f;
        glUniform3f(p.lightColor, env.light.color.r * k, env.light.color.g * k,
                    env.light.color.b * k);
    }
    if (p.ambient >= 0) glUniform3f(p.ambient, env.ambient.r, env.ambient.g, env.ambient.b);
}

// The drained ids do not say what kind of resource they were, so each is looked up in both maps.
// An id that was never uploaded is in neither and is passed over.
void GLDevice::FreeReleased() {
    for (uint64_t id : released_.Drain()) {
        if (auto it = meshes_.find(id); it != meshes_.end()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            meshes_.erase(it);
        }
        if (auto it = textures_.find(id); it != textures_.end()) {
            glDeleteTextures(1, &it->second.texture);
            if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
            if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
            // GL may hand a deleted name out again. If the cache kept the old number, BindTexture
            // would take a new texture with that name as already bound and skip the bind, so the
            // entry is set to a value that matches no real texture.
            for (unsigned& b : boundTex_)
                if (b == it->second.texture) b = ~0u;
            textures_.erase(it);
        }
    }
    stats_.liveMeshes = static_cast<int>(meshes_.size());
    stats_.liveTextures = static_cast<int>(textures_.size());
}

// Returns the GL copy of the mesh, refilled if its version changed. An unchanged mesh returns
// without binding anything, so callers must bind g.vao themselves.
GLDevice::GLMesh& GLDevice::Upload(const Mesh& mesh) {
    auto [it, added] = meshes_.try_emplace(mesh.resourceId());
    GLMesh& g = it->second;
    if (!added && g.version == mesh.version()) return g;
    if (added) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        const auto vs = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, vs, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, vs, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, vs, reinterpret_cast<void*>(24));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, vs, reinterpret_cast<void*>(32));
        // Attributes 4 to 8 carry the per-instance data. They get no pointer here because the
        // buffer offset differs by draw; DrawMesh sets it each time.
        for (GLuint a = 4; a <= 8; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    } else {
        // The vertex array already remembers the element buffer, so binding it makes the index
        // upload further down go to g.ebo. The array buffer binding is not part of that state and
        // needs its own call.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    // Missing normals are derived here so a bare vertex/index mesh still lights.
    std::vector<Vector3> derived;
    const std::vector<Vector3>* normals = &mesh.normals;
    // A normal count that differs from the vertex count is treated as no normals at all. They are
    // computed on a temporary copy, since the mesh is const and must not change.
    if (mesh.normals.size() != mesh.vertices.size()) {
        Mesh tmp;
        tmp.vertices = mesh.vertices;
        tmp.indices = mesh.indices;
        tmp.RecalculateNormals();
        derived = std::move(tmp.normals);
        normals = &derived;
    }
    std::vector<MeshVertex> verts(mesh.vertices.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        const Vector3& p = mesh.vertices[i];
        const Vector3& n = (*normals)[i];
        // Short or absent uv and colour arrays are allowed: vertices past their end get a default
        // uv and opaque white, which leaves the material colour unchanged when multiplied.
        Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2();
        Color32 c = i < mesh.colors.size() ? mesh.colors[i] : Color32(255, 255, 255, 255);
        verts[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, c};
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)),
                 verts.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Recorded after the buffers are filled, so the next call with the same version takes the
    // early return.
    g.version = mesh.version();
    ++stats_.meshUploads;
    stats_.liveMeshes = static_cast<int>(meshes_.size());
    return g;
}

// Returns null for a null texture. An up-to-date texture comes back without being bound, which is
// why BindTexture still checks the unit; a refreshed one is left bound on the given unit and noted
// in boundTex_.
GLDevice::GLTexture* GLDevice::Upload(const Texture* tex, int unit) {
    if (!tex) return nullptr;
    auto [it, added] = textures_.try_emplace(tex->resourceId());
    GLTexture& g = it->second;
    if (!added && g.version == tex->version()) return &g;
    if (added) glGenTextures(1, &g.texture);
    // On the unit it is meant for: uploading the glyph atlas through unit 0 once left it
    // in place of the picture bound there just before, and the pills drew the glyphs.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, g.texture);
    boundTex_[unit] = g.texture;
    // Compared before g.width and g.height are updated at the end. A new size needs new storage,
    // as glTexSubImage2D cannot change it.
    const bool resized = g.width != tex->width() || g.height != tex->height();
    const GLint wrap = tex->wrap == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Nothing here builds smaller levels for a render target, so a mipmapping filter would leave
    // it incomplete when sampled.
    const bool mips = tex->mipmaps() && !tex->isRenderTarget();
    GLint minF = tex->filter == FilterMode::Point               ? GL_NEAREST
                 : mips && tex->filter == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                 : mips                                         ? GL_LINEAR_MIPMAP_NEAREST
                                                                : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minF);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    tex->filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR);

    if (tex->isRenderTarget()) {
        g.renderTarget = true;
        // New storage drops the picture, so it is made just for a new or resized target. A version
        // change alone refreshes the wrap and filter settings and keeps the contents.
        if (resized || added) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, nullptr);
            if (!g.fbo) glGenFramebuffers(1, &g.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture,
                                   0);
            if (tex->hasDepth()) {
                if (!g.depth) glGenRenderbuffers(1, &g.depth);
                glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, tex->width(),
                                      tex->height());
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT,
                                          GL_RENDERBUFFER, g.depth);
            }
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
                std::fprintf(stderr, "render: render target %dx%d is incomplete\n", tex->width(),
                             tex->height());
            // The screen framebuffer is left bound after a target is built. BeginPass therefore
            // uploads first and binds its target afterwards.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            ++stats_.textureUploads;
        }
    } else {
        const bool alpha = tex->format() == TextureFormat::Alpha8;
#ifdef __EMSCRIPTEN__
        // WebGL2 has no texture swizzle: coverage goes up as white texels with alpha.
        if (alpha) {
            // g.version still holds the last uploaded version here, which is what the changed
            // region is measured from.
            UploadCoverageAsRgba(*tex, added || resized, mips, g.version);
        } else
#endif
        {
            const GLenum fmt = alpha ? GL_RED : GL_RGBA;
            // One-byte coverage rows need not be a multiple of four long. At GL's default
            // alignment of 4, a row 5 wide would be read as 8 bytes and the picture would shear.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            bool mipsDone = false;
            // An empty region stands for a full upload: for a new or resized texture, or when the
            // texture reports no usable region.
            RectInt region = added || resized ? RectInt{} : tex->UploadRegion(g.version);
            if (region.width > 0 && region.height > 0) {
                // These three settings let GL pick the rectangle out of the full pixel array
                // without a copy. In a texture 256 wide, a region at (10, 4) starts at texel 4 *
                // 256 + 10 = 1034.
                glPixelStorei(GL_UNPACK_ROW_LENGTH, tex->width());
                glPixelStorei(GL_UNPACK_SKIP_PIXELS, region.x);
                glPixelStorei(GL_UNPACK_SKIP_ROWS, region.y);
                glTexSubImage2D(GL_TEXTURE_2D, 0, region.x, region.y, region.width, region.height,
                                fmt, GL_UNSIGNED_BYTE, tex->data().data());
                // Unpack settings are global to the context. Left in place, they would make the
                // next full upload read from the wrong offsets.
                glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
                glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
                glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
            } else {
                const GLint internal = alpha ? GL_R8 : GL_RGBA8;
                glTexImage2D(GL_TEXTURE_2D, 0, internal, tex->width(), tex->height(), 0, fmt,
                             GL_UNSIGNED_BYTE, tex->data().data());
                if (mips) {
                    int w = tex->width(), h = tex->height();
                    std::vector<uint8_t> level;
                    // Each level is made from the one before it, the first from the texture's own
                    // data, until both sides are 1. GL needs the whole chain: with a level absent,
                    // the texture is incomplete under a mipmapping filter.
                    for (GLint i = 1; w > 1 || h > 1; ++i) {
                        int nw = 0, nh = 0;
                        level = HalveTexels(i == 1 ? tex->data().data() : level.data(), w, h,
                                            alpha ? 1 : 4, nw, nh);
                        w = nw;
                        h = nh;
                        glTexImage2D(GL_TEXTURE_2D, i, internal, w, h, 0, fmt, GL_UNSIGNED_BYTE,
                                     level.data());
                    }
                    mipsDone = true;
                }
            }
#ifndef __EMSCRIPTEN__
            if (alpha) {
                // Coverage-only textures read as white with alpha, like any picture.
                const GLint swz[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
                // The single channel is stored as red, and the swizzle makes shaders read (1, 1,
                // 1, red).
                glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swz);
            }
#endif
            // After a partial update the smaller levels still show the old pixels, so the driver
            // rebuilds them from level 0.
            if (mips && !mipsDone) glGenerateMipmap(GL_TEXTURE_2D);
        }
        tex->UploadDone();
        ++stats_.textureUploads;
    }
    g.width = tex->width();
    g.height = tex->height();
    g.version = tex->version();
    stats_.liveTextures = static_cast<int>(textures_.size());
    // Unit 0 is the resting state between calls. Code that binds or uploads for unit 0 may then
    // rely on it being active.
    if (unit != 0) glActiveTexture(GL_TEXTURE0);
    return &g;
}

void GLDevice::Prepare(const Texture& tex) {
    Upload(&tex, 0);
}

// Uploads ahead of the first draw, then unbinds the vertex array so a later element buffer bind
// cannot alter the mesh's own.
void GLDevice::Prepare(const Mesh& mesh) {
    Upload(mesh);
    glBindVertexArray(0);
}

// A null texture uses the fallback. Upload runs first because it may itself bind the texture on
// this unit, in which case the cache already matches and the function returns.
void GLDevice::BindTexture(int unit, const Texture* tex, unsigned fallback) {
    GLTexture* g = Upload(tex, unit);
    unsigned id = g ? g->texture : fallback;
    if (boundTex_[unit] == id) return;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, id);
    boundTex_[unit] = id;
    if (unit != 0) glActiveTexture(GL_TEXTURE0);
}

// Opaque turns blending off and leaves the old factors in place. That is harmless, since any later
// change to another mode sets them again.
void GLDevice::SetBlend(BlendMode mode) {
    int m = static_cast<int>(mode);
    if (blend_ == m) return;
    blend_ = m;
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target's alpha stays meaningful: 0.5 drawn over an opaque 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75. Additive drawing leaves
    // the target's alpha untouched.
    if (mode == BlendMode::Alpha)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
}

void GLDevice::SetDepth(bool test, bool write) {
    if (depthTest_ != static_cast<int>(test)) {
        depthTest_ = test;
        if (test)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
    }
    if (depthWrite_ != static_cast<int>(write)) {
        depthWrite_ = write;
        glDepthMask(write ? GL_TRUE : GL_FALSE);
    }
}

void GLDevice::SetCull(CullMode mode, bool mirrored) {
    int c = static_cast<int>(mode);
    if (cull_ != c) {
        cull_ = c;
        if (mode == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(mode == CullMode::Back ? GL_BACK : GL_FRONT);
        }
    }
    // Our meshes wind clockwise seen from the front; a mirroring transform flips that.
    int f = mirrored ? 1 : 0;
    // Winding is tracked apart from the cull mode, so going from a normal to a mirrored batch with
    // the same mode costs just this one call.
    if (frontFace_ != f) {
        frontFace_ = f;
        glFrontFace(mirrored ? GL_CCW : GL_CW);
    }
}

// The size is kept for ReadPixels, which has no other measure of the screen framebuffer. Released
// resources go here, before any draw of the frame.
void GLDevice::BeginFrame(int screenWidth, int screenHeight) {
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
    stats_.BeginFrame();
    FreeReleased();
}

void GLDevice::BeginPass(const PassSetup& pass) {
    // Copied, so later draws can read the view, projection and sky vectors. The new stamp makes
    // each program resend its pass uniforms on first use.
    pass_ = pass;
    ++passStamp_;
    ++stats_.passes;
    GLTexture* rt = pass.target ? Upload(pass.target) : nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, rt ? rt->fbo : 0);
    const RectInt& v = pass.viewport;
    glViewport(v.x, v.y, v.width, v.height);
    if (pass.clear != CameraClear::Nothing) {
        GLbitfield bits = GL_DEPTH_BUFFER_BIT;
        if (pass.clear != CameraClear::DepthOnly) {
            const Color& c = pass.clearColor;
            glClearColor(c.r, c.g, c.b, 1.0f);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        // glClear obeys the depth mask. If the last draw had depth writes off, the depth buffer
        // would keep its old values without this.
        SetDepth(true, true);
        // glClear ignores the viewport, so the scissor keeps it inside this pass's rectangle and
        // spares other views on the same target.
        glEnable(GL_SCISSOR_TEST);
        glScissor(v.x, v.y, v.width, v.height);
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
    }
}

// Replaces the instance data that following DrawMesh calls index into with firstInstance, so it
// must run before them.
void GLDevice::SetInstances(std::span<const InstanceData> instances) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    size_t bytes = instances.size_bytes();
    // Grows by at least half to avoid resizing for each small increase: at capacity 1000, a need
    // of 1200 gives max(1200, 1500) = 1500. It never shrinks.
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 3 / 2);
    // Orphan last pass's storage so the driver never waits on it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

void GLDevice::DrawMesh(const Mesh& mesh, int subMesh, const Material& mat, uint32_t firstInstance,
                        uint32_t instanceCount, bool mirrored) {
    if (!world_.id || instanceCount == 0) return;
    SubMesh range = mesh.subMesh(subMesh);
    // An empty range, or one running past the index array, draws nothing and is not counted in the
    // stats.
    if (range.indexCount == 0 || range.firstIndex + range.indexCount > mesh.indices.size()) return;
    GLMesh& g = Upload(mesh);
    UsePassUniforms(world_);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const auto is = static_cast<GLsizei>(sizeof(InstanceData));
    // GLES 3.0 has no draw call with a base instance, so the start is put into the attribute
    // pointers instead. This is why they are set again on each draw, with instanceVbo_ bound, as
    // the pointer call captures the current array buffer.
    const size_t base = static_cast<size_t>(firstInstance) * sizeof(InstanceData);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, is,
                              reinterpret_cast<void*>(base + c * 16));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, is, reinterpret_cast<void*>(base + 64));

    const RenderEnvironment& env = *pass_.environment;
    // Fog needs both the scene switch and the material's. A material without _Fog counts as fogged
    // if it is Lit or Unlit, and as unfogged for other kinds.
    const bool fog = env.fog.enabled && mat.GetFloat("_Fog", mat.kind == ShaderKind::Lit ||
                                                                     mat.kind == ShaderKind::Unlit
                                                                 ? 1.0f
                                                                 : 0.0f) > 0.5f;
    glUniform1i(world_.fogOn, fog ? 1 : 0);
    glUniform1i(world_.additive, mat.blend == BlendMode::Additive ? 1 : 0);
    glUniform1i(world_.lit, mat.kind == ShaderKind::Lit ? 1 : 0);
    // Without a _Cutoff the value is -1, below any alpha in the 0 to 1 range.
    glUniform1f(world_.cutoff, mat.GetFloat("_Cutoff", -1.0f));
    SetColor(world_.color, mat.color());
    glUniform4f(world_.texST, mat.textureScale.x, mat.textureScale.y, mat.textureOffset.x,
                mat.textureOffset.y);
    BindTexture(0, mat.texture.get(), white_);
    SetBlend(mat.blend);
    SetDepth(true, mat.writesDepth());
    SetCull(mat.cull, mirrored);
    // The start is a byte offset into the element buffer at 4 bytes per index, so firstIndex 300
    // becomes 1200.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(range.firstIndex) * 4),
                            static_cast<GLsizei>(instanceCount));
    ++stats_.drawCalls;
    stats_.instances += instanceCount;
    // For 36 indices and 10 instances this adds 12 * 10 = 120.
    stats_.triangles += static_cast<int64_t>(range.indexCount / 3) * instanceCount;
}

// Skips UsePassUniforms and sends the camera as axis vectors, the tangent of half the field of
// view and the aspect, taken from pass_. BeginPass must have run.
void GLDevice::DrawSkybox(const Material& mat) {
    if (!sky_.id) return;
    UseProgram(sky_.id);
    auto loc = [&](const char* n) { return glGetUniformLocation(sky_.id, n); };
    glUniform3f(loc("uRight"), pass_.right.x, pass_.right.y, pass_.right.z);
    glUniform3f(loc("uUp"), pass_.up.x, pass_.up.y, pass_.up.z);
    glUniform3f(loc("uForward"), pass_.forward.x, pass_.forward.y, pass_.forward.z);
    glUniform1f(loc("uTanY"), pass_.tanHalfFov);
    glUniform1f(loc("uAspect"), pass_.aspect);
    glUniform1f(loc("uRotation"), mat.GetFloat("_Rotation") * Mathf::Deg2Rad);
    SetColor(loc("uTop"), mat.GetColor("_SkyColor", Color(0.22f, 0.47f, 0.86f)));
    SetColor(loc("uHorizon"), mat.GetColor("_HorizonColor", Color(0.80f, 0.89f, 0.98f)));
    SetColor(loc("uGround"), mat.GetColor("_GroundColor", Color(0.42f, 0.45f, 0.5f)));
    SetColor(loc("uSun"), mat.GetColor("_SunColor", Color(1.0f, 0.93f, 0.75f)));
    glUniform1f(loc("uSunSize"), mat.GetFloat("_SunSize", 0.0025f));
    glUniform1f(loc("uClouds"), mat.GetFloat("_Clouds", 0.5f));
    glUniform1f(loc("uExposure"), mat.GetFloat("_Exposure", 1.0f));
    SetColor(loc("uTint"), mat.color());
    glUniform1i(loc("uHasTex"), mat.texture ? 1 : 0);
    BindTexture(0, mat.texture.get(), white_);
    SetBlend(BlendMode::Opaque);
    // Tests depth but does not write it, so the sky can be hidden by what is already drawn and
    // does not hide what follows.
    SetDepth(true, false);
    SetCull(CullMode::Off, false);
    glBindVertexArray(emptyVao_);
    // One triangle with no vertex data; the shader has to derive its corners from the vertex
    // index.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    ++stats_.triangles;
}

void GLDevice::DrawParticles(const Material& mat, std::span<const ParticleInstance> particles) {
    if (!particle_.id || particles.empty()) return;
    UsePassUniforms(particle_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    size_t bytes = particles.size_bytes();
    if (bytes > particleCapacity_) particleCapacity_ = std::max(bytes, particleCapacity_ * 3 / 2);
    // Fresh storage each time, so writing new particles need not wait for an earlier draw that
    // still reads the old ones.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particles.data());
    const RenderEnvironment& env = *pass_.environment;
    glUniform1i(particle_.fogOn, env.fog.enabled && mat.GetFloat("_Fog", 1.0f) > 0.5f ? 1 : 0);
    glUniform1i(particle_.additive, mat.blend == BlendMode::Additive ? 1 : 0);
    SetColor(particle_.color, mat.color());
    // With no texture on the material, the soft dot made in the constructor is used instead of
    // plain white, which would show square particles.
    BindTexture(0, mat.texture.get(), dot_);
    // An opaque material is drawn with alpha blending, as the dot's soft edge exists in its alpha
    // alone. Depth is tested but not written, so particles do not cut holes in each other.
    SetBlend(mat.blend == BlendMode::Opaque ? BlendMode::Alpha : mat.blend);
    SetDepth(true, false);
    SetCull(CullMode::Off, false);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
    ++stats_.drawCalls;
    stats_.instances += static_cast<int64_t>(particles.size());
    stats_.triangles += static_cast<int64_t>(particles.size()) * 2;
}

void GLDevice::EndPass() {}

// Needs no BeginPass: it binds the screen framebuffer and sets the viewport itself. Run it after
// the scene passes, because it ignores depth and covers what is there.
void GLDevice::DrawUI(const UIBatch& batch, int screenWidth, int screenHeight) {
    if (!ui_ || batch.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    UseProgram(ui_);
    glUniform2f(uiScreen_, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    size_t vb = batch.vertices().size() * sizeof(UIBatch::GpuVertex);
    if (vb > uiVboCapacity_) uiVboCapacity_ = std::max(vb, uiVboCapacity_ * 3 / 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVboCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), batch.vertices().data());
    // The index buffer is written through uiVao_, bound above; with another vertex array bound,
    // this would overwrite that one's indices.
    size_t ib = batch.indices().size() * sizeof(uint32_t);
    if (ib > uiEboCapacity_) uiEboCapacity_ = std::max(ib, uiEboCapacity_ * 3 / 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiEboCapacity_), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib),
                    batch.indices().data());
    SetBlend(BlendMode::Alpha);
    SetDepth(false, false);
    SetCull(CullMode::Off, false);
    // Ranges are drawn in batch order. With depth testing off, that order alone decides what lies
    // on top.
    for (const UIBatch::Range& r : batch.ranges()) {
        if (r.indexCount == 0) continue;
        // White stands in for an absent picture or glyph atlas, so both samplers have a texture to
        // read. Each is uploaded on its own unit if it changed.
        BindTexture(0, r.image, white_);
        BindTexture(1, r.glyphs, white_);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(r.firstIndex) * 4));
        ++stats_.drawCalls;
        ++stats_.uiDrawCalls;
        stats_.triangles += r.indexCount / 3;
    }
}

void GLDevice::EndFrame() {
    // Leaves no mesh's vertex array or render target bound for GL code that runs between frames.
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Copies part of a render target, or of the screen if target is null, with rows from the bottom
// up. glReadPixels into memory waits until the GPU has finished drawing, so a call stalls the
// frame.
Image GLDevice::ReadPixels(const Texture* target, RectInt area) {
    int w = screenWidth_, h = screenHeight_;
    unsigned fbo = 0;
    if (target) {
        GLTexture* g = Upload(target);
        // A texture that is not a render target has no framebuffer to read, and gives an empty
        // image.
        if (!g || !g->fbo) return {};
        w = g->width;
        h = g->height;
        fbo = g->fbo;
    }
    // Both corners are clamped, so the image may be smaller than asked: x = -10 with width 50 on a
    // screen 100 wide gives columns 0 to 40. An area fully outside collapses to nothing and
    // returns before any GL call.
    int x0 = std::clamp(area.x, 0, w), y0 = std::clamp(area.y, 0, h);
    int x1 = std::clamp(area.x + area.width, 0, w), y1 = std::clamp(area.y + area.height, 0, h);
    Image img(x1 - x0, y1 - y0);
    if (img.empty()) return img;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    if (!fbo) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, img.width(), img.height(), GL_RGBA, GL_UNSIGNED_BYTE, img.pixels().data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The screen's alpha is whatever blending left, or absent, so it is made opaque. A render
    // target's alpha is kept as drawn.
    if (!fbo)
        for (Color32& c : img.pixels()) c.a = 255;
    return img;
}

}  // namespace qv
