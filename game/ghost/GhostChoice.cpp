/*
 * Both buttons go through Race, which loads a ghost, arms it and then closes the find box. When
 * nothing loads, or the ghost is empty, it says so in the note and leaves the box open. OnEnable
 * sets the labels and shows the name and score of the run that TopCachedKey picks.
 */
#include "game/ghost/GhostChoice.h"

#include "engine/core/GameObject.h"
#include "game/ghost/GhostLibrary.h"
#include "game/ghost/GhostRace.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/online/PageSteps.h"
#include "game/race/MessageFindOpponent.h"
#include "game/state/Modules.h"

namespace qv {

void GhostChoice::OnEnable() {
    const int lang = Modules::indexLanguage;
    LabelFonts::SetFontA(textBeatBest.get(), AllLanguages::ghostBeatBest[lang]);
    LabelFonts::SetFontA(textRaceTop.get(), AllLanguages::ghostRaceThis[lang]);
    GhostTrack top;
    std::string error;
    const std::string key = TopCachedKey();
    if (!key.empty() && ghostlib::LoadCached(key, top, error))
        Note(top.name + "   " + std::to_string(top.finalScore));
    else
        Note("");
}

std::string GhostChoice::TopCachedKey() {
    std::string best;
    // Starting below zero lets a run that scored 0 still be chosen. On equal scores the first key
    // listed stays, and entries that fail to load are passed over.
    int bestScore = -1;
    for (const std::string& key : ghostlib::CachedKeys()) {
        GhostTrack t;
        std::string error;
        if (ghostlib::LoadCached(key, t, error) && t.finalScore > bestScore) {
            bestScore = t.finalScore;
            best = key;
        }
    }
    return best;
}

void GhostChoice::ButtonBeatBest() {
    Race(true, "");
}

// The key is looked up again at the press, and an empty one ends in the "none" note.
void GhostChoice::ButtonRaceTop() {
    Race(false, TopCachedKey());
}

void GhostChoice::Race(bool ownBest, const std::string& key) {
    page::ButtonSound();
    GhostTrack ghost;
    std::string error;
    const bool found = ownBest ? ghostlib::LoadOwnBest(ghost, error)
                               : !key.empty() && ghostlib::LoadCached(key, ghost, error);
    if (!found || ghost.empty()) {
        Note(AllLanguages::ghostNone[Modules::indexLanguage]);
        return;
    }
    GhostRace::Arm(std::move(ghost), ownBest, true);
    // Leaves the search (and any room) the way its own close button does.
    if (MessageFindOpponent* box = findBox.get()) box->ButtonCloseBox();
}

void GhostChoice::Note(const std::string& text) {
    LabelFonts::SetFontB(textNote.get(), text);
}

}  // namespace qv
