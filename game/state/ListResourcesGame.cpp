/*
 * Publishes one scene's resources to the static fields of Modules and AllLanguages, and withdraws
 * part of them when the component is destroyed. Start calls HandOver, which copies lists and
 * pointers; a single table links each clip field here with its shared counterpart, serving both
 * lookup by name and the copying. Modules::indexLanguage must already be set by then, since the
 * waiting text is chosen with it.
 */
#include "game/state/ListResourcesGame.h"

#include "engine/platform/Application.h"
#include "engine/ui/Graphic.h"
#include "game/localization/AllLanguages.h"
#include "game/state/Modules.h"

namespace qv {

// Each row pairs a pointer to member, which needs an object to be read, with the address of a
// static field in Modules. A new clip needs a row here, or neither SetClip nor HandOver will reach
// it.
const std::vector<ListResourcesGame::ClipSlot>& ListResourcesGame::ClipSlots() {
    using L = ListResourcesGame;
    using M = Modules;
    static const std::vector<ClipSlot> slots{
        {"audioBackgrond", &L::audioBackgrond, &M::audioBackgrond},
        {"audioRoadBonus", &L::audioRoadBonus, &M::audioRoadBonus},
        {"audioButton", &L::audioButton, &M::audioButton},
        {"audioTapPlay", &L::audioTapPlay, &M::audioTapPlay},
        {"audioOpenBox", &L::audioOpenBox, &M::audioOpenBox},
        {"audioSwipeMove", &L::audioSwipeMove, &M::audioSwipeMove},
        {"audioSwipeUp", &L::audioSwipeUp, &M::audioSwipeUp},
        {"audioSwipeDown", &L::audioSwipeDown, &M::audioSwipeDown},
        {"audioUpSkis", &L::audioUpSkis, &M::audioUpSkis},
        {"audioCollider", &L::audioCollider, &M::audioCollider},
        {"audioColliderDie", &L::audioColliderDie, &M::audioColliderDie},
        {"audioSurprise", &L::audioSurprise, &M::audioSurprise},
        {"audioShowMessage", &L::audioShowMessage, &M::audioShowMessage},
        {"audioRocket", &L::audioRocket, &M::audioRocket},
        {"audioCable", &L::audioCable, &M::audioCable},
        {"audioTrapoline", &L::audioTrapoline, &M::audioTrapoline},
        {"audioBrokenGlass", &L::audioBrokenGlass, &M::audioBrokenGlass},
        {"audioParReborn", &L::audioParReborn, &M::audioParReborn},
        {"audioParColSkis", &L::audioParColSkis, &M::audioParColSkis},
        {"audioBonusText", &L::audioBonusText, &M::audioBonusText},
        {"audioEatBonusBox", &L::audioEatBonusBox, &M::audioEatBonusBox},
        {"audioPoStart", &L::audioPoStart, &M::audioPoStart},
        {"audioPoNear", &L::audioPoNear, &M::audioPoNear},
        {"audioPoFar", &L::audioPoFar, &M::audioPoFar},
    };
    return slots;
}

// Changes only this component's field. After Start, Modules keeps the earlier clip until HandOver
// runs again. The name must match exactly, including case.
bool ListResourcesGame::SetClip(const std::string& name, AudioClipPtr clip) {
    for (const ClipSlot& slot : ClipSlots())
        if (name == slot.name) {
            this->*slot.own = std::move(clip);
            return true;
        }
    return false;
}

void ListResourcesGame::Start() {
    HandOver();
}

// The mission list goes because its entries hold sprites. The challenge list holds only text and
// model references and is left in place, as are the sound sources and clips.
void ListResourcesGame::OnDestroy() {
    AllLanguages::listIconLang.clear();
    AllLanguages::listFontLangA.clear();
    AllLanguages::listFontLangB.clear();
    Modules::listIconItem.clear();
    Modules::listIconBonus.clear();
    Modules::listMissions.clear();
    Modules::iconHeadStart.reset();
    Modules::iconScoreBooster.reset();
    Modules::iconAvatarNull.reset();
}

// Copies are made, so this component keeps its own lists and the pictures and fonts are shared by
// both sides. A further call overwrites the shared values with the current ones.
void ListResourcesGame::HandOver() {
    AllLanguages::listIconLang = listIconLang;
    AllLanguages::listFontLangA = listFontLangA;
    AllLanguages::listFontLangB = listFontLangB;

    Modules::listIconItem = listIconItem;
    Modules::listIconBonus = listIconBonus;
    Modules::listMissions = listMissions;
    Modules::listChallenge = listChallenge;
    Modules::iconHeadStart = iconHeadStart;
    Modules::iconScoreBooster = iconScoreBooster;
    Modules::iconAvatarNull = iconAvatarNull;
    Modules::audioSource = audioSource;
    for (const ClipSlot& slot : ClipSlots()) *slot.shared = this->*slot.own;

    if (Text* wait = textWaitAMoment) {
        const int i = Modules::indexLanguage;
        // A language without a font of its own leaves the label's font as it was: with two fonts
        // listed, index 2 changes only the text.
        if (i >= 0 && i < static_cast<int>(listFontLangB.size()) && listFontLangB[i])
            wait->font = listFontLangB[i];
        wait->text = AllLanguages::menuWaitMoment[i];
    }
    Application::setTargetFrameRate(60);
    Application::setVSyncCount(0);
}

}  // namespace qv
