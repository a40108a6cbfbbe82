/*
 * Builds a half-transparent double of a character and holds it in the pose a recording asks for.
 * Create copies the figure once and stills its animation player; from then on the caller drives
 * the body through Pose, which samples one clip at one given time. Clips the copy lacks are
 * borrowed from the character's own player when first needed.
 */
#include "game/ghost/GhostHero.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/hero/HeroController.h"
#include "game/state/Modules.h"

namespace qv {

namespace {

const HeroController* CharacterTemplate(const std::string& id) {
    const HeroController* fallback = nullptr;
    // An exact id wins at once. Until then the hero in use is remembered, so an unknown id still
    // gets a body if that hero is listed.
    for (const Ref<HeroController>& entry : Modules::listHeroUse) {
        const HeroController* hero = entry.get();
        if (!hero) continue;
        if (hero->idHero == id) return hero;
        if (hero->idHero == Modules::codeHeroUse) fallback = hero;
    }
    return fallback;
}

}  // namespace

GhostHero* GhostHero::Create(World& world, const std::string& character, Transform* parent) {
    const HeroController* hero = CharacterTemplate(character);
    // The result pose figure is the body without the controls: copy it and
    // give it the running character's clips.
    const GameObject* figure = hero ? hero->modelIdelStun.get() : nullptr;
    if (!figure) return nullptr;
    GameObject* body = world.Instantiate(figure, parent);
    body->SetName("GhostHero");
    body->transform().SetRotation(Quaternion::Euler({0, 180, 0}));
    auto* ghost = body->AddComponent<GhostHero>();
    // The id of the hero found, not the one asked for: after a fallback, Pose must borrow clips
    // from the character whose figure was copied.
    ghost->character_ = hero->idHero;
    if (Animation* player = body->GetComponent<Animation>()) {
        player->playAutomatically = false;
        player->Stop();
    }
    ghost->MakeSeeThrough();
    body->SetActive(true);
    return ghost;
}

void GhostHero::MakeSeeThrough() {
    std::vector<MeshRenderer*> parts;
    gameObject()->GetComponentsInChildren(parts, true);
    for (MeshRenderer* r : parts) {
        Material* m = r->material();
        if (!m) continue;
        // Half the part's own colour and half tint: a red of 1.0 becomes 0.775 with the default
        // tint. A second call would tint again.
        Color c = m->color();
        c = {c.r * 0.5f + tint.r * 0.5f, c.g * 0.5f + tint.g * 0.5f, c.b * 0.5f + tint.b * 0.5f,
             alpha};
        m->setColor(c);
        m->blend = BlendMode::Alpha;
        m->depthWrite = false;
    }
}

void GhostHero::Pose(const Vector3& position, const std::string& clip, float clipTime) {
    transform().SetPosition(position);
    Animation* player = GetComponent<Animation>();
    if (!player || clip.empty()) return;
    if (clip != clip_) {
        if (!player->state(clip)) {
            // The running clips live on the character's own player.
            const HeroController* hero = CharacterTemplate(character_);
            const Animation* source = hero ? hero->aniHero.get() : nullptr;
            const AnimationState* s = source ? source->state(clip) : nullptr;
            // clip_ is left unchanged here, so the old pose stays and the lookup is tried again on
            // the next call.
            if (!s) return;
            player->AddClip(s->clip, clip);
        }
        player->Play(clip);
        clip_ = clip;
    }
    if (AnimationState* s = player->state(clip)) {
        s->speed = 0;  // the recorded time drives it, not the frame time
        s->time = clipTime;
    }
    player->Sample();
}

}  // namespace qv
