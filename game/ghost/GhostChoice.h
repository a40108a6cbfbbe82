#pragma once
// The find box's ghost buttons: race one's own best at once, or the best run
// of the world's board as a ghost (fetched once, then raced from the cache,
// offline too). Either closes the search and starts the run.
#include <string>

#include "engine/core/Component.h"

namespace qv {

class MessageFindOpponent;
class Text;

class GhostChoice : public Component {
    QV_COMPONENT(GhostChoice)
public:
    Ref<Text> textBeatBest;
    Ref<Text> textRaceTop;
    Ref<Text> textNote;  // the run on offer, or why there is none
    Ref<MessageFindOpponent> findBox;

    template <class V>
    void Reflect(V& v) {
        v("textBeatBest", textBeatBest)("textRaceTop", textRaceTop)("textNote", textNote)("findBox",
                                                                                          findBox);
    }
    static void RegisterMethods(MethodRegistry<GhostChoice>& r) {
        r.Add("ButtonBeatBest", &GhostChoice::ButtonBeatBest);
        r.Add("ButtonRaceTop", &GhostChoice::ButtonRaceTop);
    }

    void OnEnable() override;
    void ButtonBeatBest();
    void ButtonRaceTop();
    // The cached ghost with the best score, empty when there is none.
    static std::string TopCachedKey();

private:
    void Race(bool ownBest, const std::string& key);
    void Note(const std::string& text);
};

}  // namespace qv
