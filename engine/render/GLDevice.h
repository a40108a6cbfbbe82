/*
 * Declares a renderer that draws meshes, a sky, particles and UI batches through OpenGL and can
 * read pixels back. GPU copies of meshes and textures live in maps keyed by 64-bit numbers, with a
 * version stored beside the GL names. The class also mirrors the current GL state in its own
 * members, so GL calls made elsewhere on the same context can leave that mirror out of step.
 */
#pragma once
// The OpenGL 3.3 core back end. Needs the window's GL context to be current.
#include <string>
#include <unordered_map>

#include "engine/render/GpuResource.h"
#include "engine/render/RenderDevice.h"

namespace qv {

class GLDevice final : public RenderDevice {
public:
    GLDevice();
    ~GLDevice() override;
    // A copy would hold the same raw GL names, leaving two owners for one set of GPU objects.
    GLDevice(const GLDevice&) = delete;
    GLDevice& operator=(const GLDevice&) = delete;

    // False when a shader failed to build; error() says why.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    bool headless() const override { return false; }
    void BeginFrame(int screenWidth, int screenHeight) override;
    void BeginPass(const PassSetup& pass) override;
    void SetInstances(std::span<const InstanceData> instances) override;
    // A mirroring transform reverses triangle winding, which affects both culling and the
    // gl_FrontFacing test in WorldFragment.
    void DrawMesh(const Mesh& mesh, int subMesh, const Material& material, uint32_t firstInstance,
                  uint32_t instanceCount, bool mirrored) override;
    void DrawSkybox(const Material& material) override;
    void DrawParticles(const Material& material,
                       std::span<const ParticleInstance> particles) override;
    void EndPass() override;
    void DrawUI(const UIBatch& batch, int screenWidth, int screenHeight) override;
    void EndFrame() override;
    Image ReadPixels(const Texture* target, RectInt area) override;
    void Prepare(const Texture& texture) override;
    void Prepare(const Mesh& mesh) override;

private:
    // Has no destructor, so erasing an entry from the map does not delete the GL objects it names.
    struct GLMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        uint32_t version = 0;
    };
    struct GLTexture {
        unsigned texture = 0, fbo = 0, depth = 0;
        uint32_t version = 0;
        int width = 0, height = 0;
        bool renderTarget = false;
    };
    struct Program {
        unsigned id = 0;
        uint32_t passStamp = 0;
        // -1 is what GL returns for a uniform a program lacks, and glUniform calls ignore it, so
        // programs with different uniforms can share this struct.
        int view = -1, proj = -1, curve = -1, bend = -1, fogOn = -1, fogColor = -1, fog = -1,
            additive = -1, lightDir = -1, lightColor = -1, ambient = -1, color = -1, lit = -1,
            cutoff = -1, texST = -1, tex = -1;
    };

    unsigned BuildProgram(const char* vs, const char* fs, const char* name);
    void Locate(Program& p);
    void UsePassUniforms(Program& p);
    void UseProgram(unsigned id);
    GLMesh& Upload(const Mesh& mesh);
    GLTexture* Upload(const Texture* texture, int unit = 0);
    void BindTexture(int unit, const Texture* texture, unsigned fallback);
    void SetBlend(BlendMode mode);
    void SetDepth(bool test, bool write);
    void SetCull(CullMode mode, bool mirrored);
    void FreeReleased();

    std::string error_;
    Program world_, sky_, particle_;
    // The UI shaders use none of the uniforms listed in Program, so a bare program name is enough
    // here.
    unsigned ui_ = 0;
    int uiScreen_ = -1;
    unsigned instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    unsigned particleVao_ = 0, particleVbo_ = 0;
    size_t particleCapacity_ = 0;
    unsigned uiVao_ = 0, uiVbo_ = 0, uiEbo_ = 0;
    size_t uiVboCapacity_ = 0, uiEboCapacity_ = 0;
    // The core profile needs a vertex array bound even for a draw that reads no attributes, as
    // with SkyVertex.
    unsigned emptyVao_ = 0;
    unsigned white_ = 0, dot_ = 0;
    std::unordered_map<uint64_t, GLMesh> meshes_;
    std::unordered_map<uint64_t, GLTexture> textures_;
    GpuReleaseQueue released_;

    PassSetup pass_;
    uint32_t passStamp_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
    // State cache.
    unsigned program_ = 0;
    int blend_ = -1, depthTest_ = -1, depthWrite_ = -1, cull_ = -1, frontFace_ = -1;
    // 0 is a real binding in GL, meaning no texture, so it could not stand for unknown.
    unsigned boundTex_[2] = {~0u, ~0u};
};

}  // namespace qv
