#pragma once
// The main scene's resource holder. On its first frame it hands the scene's
// flags, fonts, icons, sound pool, clips and mission lists to Modules and to
// the text tables, and labels the "wait a moment" overlay.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "game/state/ListChallengeClass.h"
#include "game/state/ListMissionsClass.h"

namespace qv {

class AudioSource;
class Font;
class Text;
struct Sprite;

class ListResourcesGame : public Component {
    QV_COMPONENT(ListResourcesGame)
public:
    // Per language, in the order of AllLanguages::listLangShort.
    std::vector<std::shared_ptr<Sprite>> listIconLang;
    std::vector<std::shared_ptr<Font>> listFontLangA;
    std::vector<std::shared_ptr<Font>> listFontLangB;

    std::vector<std::shared_ptr<Sprite>> listIconItem;
    std::vector<std::shared_ptr<Sprite>> listIconBonus;
    std::vector<ListMissionsClass> listMissions;
    std::vector<ListChallengeClass> listChallenge;
    std::shared_ptr<Sprite> iconHeadStart;
    std::shared_ptr<Sprite> iconScoreBooster;
    std::shared_ptr<Sprite> iconAvatarNull;
    std::vector<Ref<AudioSource>> audioSource;

    AudioClipPtr audioBackgrond, audioRoadBonus, audioButton, audioTapPlay, audioOpenBox,
        audioSwipeMove, audioSwipeUp, audioSwipeDown, audioUpSkis, audioCollider, audioColliderDie,
        audioSurprise, audioShowMessage, audioRocket, audioCable, audioTrapoline, audioBrokenGlass,
        audioParReborn, audioParColSkis, audioBonusText, audioEatBonusBox, audioPoStart,
        audioPoNear, audioPoFar;

    Ref<Text> textWaitAMoment;

    template <class V>
    void Reflect(V& v) {
        v("audioSource", audioSource)("textWaitAMoment", textWaitAMoment);
    }

    // The 24 clips by their field name, both here and in Modules.
    struct ClipSlot {
        const char* name;
        AudioClipPtr ListResourcesGame::*own;
        AudioClipPtr* shared;
    };
    static const std::vector<ClipSlot>& ClipSlots();
    // Sets the clip field of that name; false when there is none.
    bool SetClip(const std::string& name, AudioClipPtr clip);

    void Start() override;
    // Pictures and fonts belong to the renderer, which ends with the world: they are
    // dropped from the shared lists when the holder goes.
    void OnDestroy() override;
    void HandOver();
};

}  // namespace qv
