/*
 * Makes a template holding a soft-edged, half-transparent quad that lies flat, and hands it to a
 * character's ShadowFixed together with the ray point and a layer mask. Each call of AddHeroShadow
 * builds its own template, mesh, material and texture.
 */
#include "content/characters/HeroShadow.h"

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "game/effects/ShadowFixed.h"

namespace qv {

namespace {

std::shared_ptr<Texture> SoftDisc() {
    constexpr int kSize = 64;
    Image image(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Solid out to r = 0.55, then a linear fade to nothing at r = 1: r = 0.775 gives 1 -
            // 0.225 / 0.45 = 0.5, stored as alpha 127. The corners lie beyond 1 and stay clear.
            const float a = r >= 1 ? 0 : (r < 0.55f ? 1 : 1 - (r - 0.55f) / 0.45f);
            image.Set(x, y, Color32(255, 255, 255, static_cast<uint8_t>(a * 255)));
        }
    return Texture::FromImage(image);
}

}  // namespace

GameObject* HeroShadowTemplate(World& world) {
    GameObject* root = world.CreateTemplate("HeroShadow");
    GameObject* disc = world.CreateObject("Disc", &root->transform());
    // The turn sits on the child, so the root can be placed and rotated without losing it.
    disc->transform().SetLocalEulerAngles({90, 0, 0});
    auto* renderer = disc->AddComponent<MeshRenderer>();
    renderer->mesh = std::make_shared<Mesh>(MeshShapes::Quad(1.6f, 1.2f));
    auto material = std::make_shared<Material>(ShaderKind::Unlit, Color{0.05f, 0.04f, 0.1f, 0.5f});
    material->blend = BlendMode::Alpha;
    material->texture = SoftDisc();
    renderer->SetSharedMaterial(material);
    return root;
}

void AddHeroShadow(World& world, GameObject* hero, GameObject* rayPoint) {
    auto* shadow = hero->AddComponent<ShadowFixed>();
    shadow->fakeShadow = HeroShadowTemplate(world);
    shadow->pointRaycast = rayPoint;
    shadow->colliderAllow = Layers::GetMask("Kesh-Terrain") | Layers::GetMask("Kesh-Barrier");
}

}  // namespace qv
