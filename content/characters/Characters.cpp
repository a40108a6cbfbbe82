/*
 * Builds the hero templates from the catalogue of looks. BuildCharacter creates a root object,
 * hangs the hit volume, the ray point and the body under it, then adds the components and fills in
 * the hero's fields. The measures of the look drive both the hero's own clips and three posing
 * clips, each of which goes onto a separate figure made by BuildPoseModel. BuildCharacters returns
 * only the hero roots; the pose figures are reached through the hero's modelIdel fields.
 */
#include "content/characters/Characters.h"

#include "content/characters/CharacterLook.h"
#include "content/characters/CharacterRig.h"
#include "content/characters/HeroClips.h"
#include "content/characters/HeroShadow.h"
#include "content/characters/HeroTuning.h"
#include "engine/anim/Animation.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/hero/CheckUseSkis.h"
#include "game/hero/HeroController.h"
#include "game/state/Modules.h"

namespace qv {

namespace {
// A posed figure for the result pages: the body and a looping clip, no controls.
GameObject* BuildPoseModel(World& world, const CharacterLook& look, const std::string& name,
                           const AnimationClipRef& clip) {
    GameObject* root = world.CreateTemplate(name);
    root->SetLayer(Layers::NameToLayer("Kesh-Hero"));
    BuildCharacterBody(world, root, look);
    auto* player = root->AddComponent<Animation>();
    player->AddClip(clip);
    // AddClip only adds the clip to the player; this makes it the default that playAutomatically
    // starts, as no controller is there to play it.
    player->clip = clip;
    player->playAutomatically = true;
    return root;
}
}  // namespace

GameObject* BuildCharacter(World& world, const CharacterLook& look) {
    const int heroLayer = Layers::NameToLayer("Kesh-Hero");
    GameObject* root = world.CreateTemplate("Hero" + look.code);
    root->SetLayer(heroLayer);

    GameObject* hit = world.CreateObject("myCollider", &root->transform());
    hit->SetLayer(heroLayer);
    // The hit volume's size is its scale, so rolling can halve it by scale alone.
    hit->transform().SetLocalPosition({0, 1, 0});
    // With its centre at height 1 and a height of 2, the box runs from the feet at 0 up to 2. A
    // new height needs a new centre to keep the bottom at the feet.
    hit->transform().SetLocalScale({0.9f, 2.0f, 0.9f});
    hit->AddComponent<BoxCollider>();
    GameObject* ray = world.CreateObject("pointCheckRay", &root->transform());
    ray->SetLayer(heroLayer);
    ray->transform().SetLocalPosition({0, 0.3f, 0});
    GameObject* carried = BuildCharacterBody(world, root, look);
    auto* back = root->AddComponent<CheckUseSkis>();
    // BoardPoint comes with the bones from BuildCharacterBody, so the body has to be built before
    // this lookup.
    back->boneControllSkis = Modules::GetChildObject(root, "BoardPoint");
    back->meshShowSkis = carried;

    auto* body = root->AddComponent<Rigidbody>();
    body->interpolation = RigidbodyInterpolation::Interpolate;
    // Ramps are stairs of 0.7 for the box physics: the hero walks up them.
    body->stepOffset = 0.75f;
    auto* hero = root->AddComponent<HeroController>();
    AddHeroShadow(world, root, ray);
    auto* player = root->AddComponent<Animation>();
    player->playAutomatically = false;

    // This has to be set before AssignHeroClips, which adds every clip to this player and skips
    // that step when the reference is empty.
    hero->aniHero = player;
    hero->myCollider = hit;
    hero->pointCheckRay = ray;
    hero->idHero = look.code;
    hero->codeBody = look.codeBody;
    hero->costHero = look.cost;
    hero->noteHero = look.note;
    hero->listObjectHide = {carried};
    ApplyHeroTuning(*hero);

    const RigMeasure rig = RigMeasure::Of(look);
    AssignHeroClips(*hero, rig);
    const PoseModelClips poses = BuildPoseModelClips(rig);
    hero->modelIdelStun = BuildPoseModel(world, look, "Hero" + look.code + "Stun", poses.stun);
    hero->modelIdelWin = BuildPoseModel(world, look, "Hero" + look.code + "Win", poses.win);
    hero->modelIdelLose = BuildPoseModel(world, look, "Hero" + look.code + "Lose", poses.lose);
    return root;
}

std::vector<GameObject*> BuildCharacters(World& world) {
    std::vector<GameObject*> out;
    for (const CharacterLook& look : CharacterLooks()) out.push_back(BuildCharacter(world, look));
    return out;
}

}  // namespace qv
