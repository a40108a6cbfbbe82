/*
 * Keeps a material's colours and floats in small lists searched by name, and picks blending and
 * culling from the shader kind. Setters overwrite a matching entry or append one, then raise the
 * version; getters return the caller's fallback when the name is absent.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace qv {

namespace {
uint32_t g_nextMaterialKey = 1;

// A template so that const and mutable lists share it; a missing name yields end().
template <class V>
auto Find(V& props, std::string_view name) {
    return std::find_if(props.begin(), props.end(), [&](const auto& p) { return p.name == name; });
}
}  // namespace

// Copy construction also comes through here, so a copied material is grouped separately from its
// source.
Material::UniqueKey::UniqueKey() : value(g_nextMaterialKey++) {}

Material::Material(ShaderKind k, Color color)
    : kind(k),
      blend(k == ShaderKind::Sprite || k == ShaderKind::Text ? BlendMode::Alpha
            : k == ShaderKind::Particle                      ? BlendMode::Additive
                                                             : BlendMode::Opaque) {
    // Sprites and text are drawn from both sides, so a mirrored or turned one does not vanish.
    if (k == ShaderKind::Sprite || k == ShaderKind::Text) cull = CullMode::Off;
    SetColor("_Color", color);
}

void Material::SetColor(std::string_view n, const Color& value) {
    auto it = Find(colors_, n);
    if (it != colors_.end()) {
        it->value = value;
    } else {
        colors_.push_back({std::string(n), value});
    }
    // Raised even when the value is unchanged.
    ++version_;
}

Color Material::GetColor(std::string_view n, Color fallback) const {
    auto it = Find(colors_, n);
    return it != colors_.end() ? it->value : fallback;
}

bool Material::HasColor(std::string_view n) const {
    return Find(colors_, n) != colors_.end();
}

void Material::SetFloat(std::string_view n, float value) {
    auto it = Find(floats_, n);
    if (it != floats_.end()) {
        it->value = value;
    } else {
        floats_.push_back({std::string(n), value});
    }
    ++version_;
}

float Material::GetFloat(std::string_view n, float fallback) const {
    auto it = Find(floats_, n);
    return it != floats_.end() ? it->value : fallback;
}

bool Material::HasFloat(std::string_view n) const {
    return Find(floats_, n) != floats_.end();
}

}  // namespace qv
