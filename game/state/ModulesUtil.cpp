// Shared utilities: number parsing, step counts, worn models, layers, sounds.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/ItemAddHero.h"
#include "game/state/Modules.h"

namespace qv {

// Each character shifts the result one decimal place and adds its code minus 48: "12" goes 0, 1,
// 12, and empty text gives 0. Characters are not checked, so a minus sign has to be removed by the
// caller, as ParseThousandths does.
int Modules::IntParseFast(std::string_view value) {
    // Unsigned so that digits beyond int's range wrap instead of overflowing.
    uint32_t result = 0;
    for (char c : value) result = result * 10u + (uint32_t(static_cast<unsigned char>(c)) - 48u);
    return static_cast<int>(result);
}

int Modules::SecondsToTimePerFrame(int seconds) {
    const float step = Time::fixedDeltaTime();
    // Written as a negation so that a NaN step is caught along with zero and negative ones.
    if (!(step > 0)) return 0;
    const float steps = std::ceil(static_cast<float>(seconds) / step);
    constexpr float kLimit = 2147483520.0f;  // largest float below 2^31
    // Converting a float outside int's range is undefined, so the value is clamped to floats that
    // int can hold.
    return static_cast<int>(std::clamp(steps, -kLimit, kLimit));
}

// Searches depth first: a child's whole subtree is tried before its next sibling, and the first
// match wins. The starting object's own name is not tested.
GameObject* Modules::GetChildObject(GameObject* obj, std::string_view name) {
    if (!obj) return nullptr;
    for (Transform* child : obj->transform().children()) {
        GameObject* go = child->gameObject();
        if (go->name() == name) return go;
        if (child->childCount() > 0)
            if (GameObject* found = GetChildObject(go, name)) return found;
    }
    return nullptr;
}

// The body code selects a setup entry, which names the bone and the offsets. Entry and bone are
// both resolved before the item is created, so a failed lookup returns nullptr and leaves the
// scene unchanged.
GameObject* Modules::SetModelUseItem(Transform* tran, const std::string& codeBody,
                                     GameObject* itemAdd, const std::string& nameItem,
                                     bool autoScale) {
    if (!tran || !itemAdd) return nullptr;
    const ItemAddHero* placement = itemAdd->GetComponent<ItemAddHero>();
    if (!placement) return nullptr;
    const SetupItemBody* entry = nullptr;
    for (const SetupItemBody& s : placement->setupItem)
        if (s.codeBody == codeBody) {
            entry = &s;
            break;
        }
    if (!entry) return nullptr;

    GameObject* bone = GetChildObject(tran->gameObject(), entry->nameBoneAdd);
    if (!bone) return nullptr;

    GameObject* item = Instantiate(itemAdd, bone->transform().position(), Quaternion::identity());
    if (!item) return nullptr;
    // RemoveModelUseItem and HideModelUseItem find the item again by this name.
    item->SetName(nameItem);
    Transform& t = item->transform();
    t.SetParent(&bone->transform(), true);
    // Position and rotation are relative to the bone, so they are set after parenting.
    t.SetLocalPosition(entry->localPoint);
    t.SetLocalRotation(Quaternion::Euler(entry->localAngle));
    if (autoScale) t.SetLocalScale(Vector3::Scale(t.localScale(), entry->localScale));
    return item;
}

void Modules::RemoveModelUseItem(Transform* tran, const std::string& nameItem) {
    if (!tran) return;
    if (GameObject* item = GetChildObject(tran->gameObject(), nameItem)) Destroy(item);
}

// Returns the hidden item so that the caller can show it again; nullptr means none was found.
GameObject* Modules::HideModelUseItem(Transform* tran, const std::string& nameItem) {
    if (!tran) return nullptr;
    GameObject* item = GetChildObject(tran->gameObject(), nameItem);
    if (item) item->SetActive(false);
    return item;
}

// A name in nameStop cuts off that child and its whole subtree. The object passed in is not
// compared with the list.
void Modules::SetAllRenderer(Transform* tran, const std::vector<std::string>& nameStop,
                             bool status) {
    if (!tran) return;
    if (MeshRenderer* r = tran->gameObject()->GetComponent<MeshRenderer>()) r->SetEnabled(status);
    for (Transform* child : tran->children()) {
        const std::string& name = child->gameObject()->name();
        if (std::find(nameStop.begin(), nameStop.end(), name) != nameStop.end()) continue;
        SetAllRenderer(child, nameStop, status);
    }
}

void Modules::SetLayer(GameObject* parent, const std::string& layerName, bool includeChildren) {
    if (!parent) return;
    // A name outside the layer table changes nothing.
    int layer = Layers::NameToLayer(layerName);
    if (layer < 0) return;
    parent->SetLayer(layer);
    if (!includeChildren) return;
    for (Transform* child : parent->transform().children())
        SetLayer(child->gameObject(), layerName, true);
}

void Modules::PlayAudioClipFree(const AudioClipPtr& audio, bool typeCoin) {
    if (!audio || volumeAction < 1) return;
    const float now = Time::time();
    // With no earlier coin, pickups at 1.0, 1.05, 1.2 and 1.8 seconds play at minimum pitch, are
    // skipped, play one step higher, and return to minimum because the gap reached half a second.
    if (typeCoin) {
        // A dense row of coins would otherwise start a sound on every pickup.
        if (now - oldTimePlayCoin < 0.1f) return;
        if (oldTime == 0 || now - oldTime >= 0.5f) {
            pitchCoin = minPitchCoin;
        } else {
            pitchCoin = std::min(pitchCoin + numChangePith, maxPitchCoin);
        }
        oldTime = now;
    }

    // A fixed pool: the first idle source, or else the first one is cut off.
    AudioSource* source = nullptr;
    AudioSource* first = nullptr;
    for (const Ref<AudioSource>& ref : audioSource) {
        AudioSource* s = ref.get();
        if (!s) continue;
        if (!first) first = s;
        if (!s->isPlaying()) {
            source = s;
            break;
        }
    }
    if (!source) source = first;
    if (!source) return;

    source->SetClip(audio);
    // Sources are shared between coins and other sounds, so the pitch is set on each play;
    // otherwise a raised coin pitch would carry over.
    source->SetPitch(typeCoin ? pitchCoin : 1.0f);
    if (typeCoin) oldTimePlayCoin = now;
    source->Play();
}

// The source lives on the given object and is reused, so a second call replaces the clip there.
// The volume is read at the time of the call.
void Modules::PlayAudioClipLoop(const AudioClipPtr& audio, Transform* tran) {
    if (!tran) return;
    GameObject* go = tran->gameObject();
    AudioSource* source = go->GetComponent<AudioSource>();
    if (!source) source = go->AddComponent<AudioSource>();
    source->SetClip(audio);
    source->SetVolume(static_cast<float>(volumeBackground));
    source->SetLoop(true);
    source->Play();
}

}  // namespace qv
