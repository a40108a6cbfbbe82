#pragma once
// A material: which shader draws it, colour and float properties by name and an
// optional texture. Materials are shared by every renderer that uses them, so
// changing one recolours all of them. Properties the shaders read:
//   all:     "_Color"; "_Cutoff" (alpha test); "_Fog" (0: no fog; Sprite/Text default 0)
//   Skybox:  "_Rotation" (degrees about Y), "_SkyColor", "_HorizonColor", "_GroundColor",
//            "_SunColor", "_SunSize", "_Clouds" (0..1), "_Exposure"; a texture is a panorama
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace qv {

enum class ShaderKind : uint8_t {
    Lit,       // diffuse + ambient from the scene light, fogged, bent
    Unlit,     // colour x texture, fogged, bent
    Sprite,    // unlit, alpha blended, no fog: world-space pictures and UI
    Particle,  // camera-facing billboards
    Skybox,    // gradient sky (or a panorama texture) behind everything
    Text,      // texture alpha as coverage (glyph atlases)
};

enum class BlendMode : uint8_t { Opaque, Alpha, Additive };
enum class CullMode : uint8_t { Back, Front, Off };

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

class Material {
public:
    explicit Material(ShaderKind kind = ShaderKind::Lit, Color color = Color::white());

    std::string name;
    ShaderKind kind;
    BlendMode blend;
    CullMode cull = CullMode::Back;
    // Unset: opaque materials write depth, blended ones do not.
    std::optional<bool> depthWrite;
    // Negative: from the kind and blend (sky 1000, opaque 2000, blended 3000).
    int renderQueue = -1;
    std::shared_ptr<Texture> texture;  // "_MainTex"
    Vector2 textureScale{1, 1};
    Vector2 textureOffset{0, 0};

    // "_Color" is the main colour every shader multiplies in.
    Color color() const { return GetColor("_Color"); }
    void setColor(const Color& c) { SetColor("_Color", c); }

    void SetColor(std::string_view name, const Color& value);
    Color GetColor(std::string_view name, Color fallback = Color::white()) const;
    bool HasColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    bool HasFloat(std::string_view name) const;

    bool isTransparent() const { return blend != BlendMode::Opaque; }
    bool writesDepth() const { return depthWrite.value_or(blend == BlendMode::Opaque); }
    int queue() const {
        if (renderQueue >= 0) return renderQueue;
        if (kind == ShaderKind::Skybox) return RenderQueue::Background;
        return isTransparent() ? RenderQueue::Transparent : RenderQueue::Geometry;
    }
    // Bumped on every property change; lets devices cache derived state.
    uint32_t version() const { return version_; }
    // Unique per material (copies get their own), used to group draws.
    uint32_t sortKey() const { return sortKey_.value; }

private:
    template <class T>
    struct Prop {
        std::string name;
        T value;
    };
    std::vector<Prop<Color>> colors_;
    std::vector<Prop<float>> floats_;
    uint32_t version_ = 1;
    struct UniqueKey {
        uint32_t value;
        UniqueKey();
        UniqueKey(const UniqueKey&) : UniqueKey() {}
        UniqueKey& operator=(const UniqueKey&) { return *this; }
    };
    UniqueKey sortKey_;
};

}  // namespace qv
