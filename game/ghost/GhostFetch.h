#pragma once
// "Race this run" on a board row: the row's verified replay comes from the
// score server (GET replays/best?name=&score=), is made into a ghost by the
// game's own verifier, kept in the ghost cache, and raced. A row raced before
// comes from the cache, with or without a network.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/ghost/GhostTrack.h"

namespace qv {

class Text;

class GhostFetch : public Component {
    QV_COMPONENT(GhostFetch)
public:
    Ref<Text> textNotice;  // a line over every page: fetching, or why not
    float noticeSeconds = 3;

    template <class V>
    void Reflect(V& v) {
        v("textNotice", textNotice)("noticeSeconds", noticeSeconds);
    }
    static void RegisterMethods(MethodRegistry<GhostFetch>& r) {
        r.Add("HideNotice", &GhostFetch::HideNotice);
    }

    // Replay bytes to a ghost, run off the main thread; the executable sets it
    // (its verifier is the game itself, in a process of its own).
    using Converter =
        std::function<bool(const std::string& replay, GhostTrack& out, std::string& error)>;
    static void SetConverter(Converter convert);

    static GhostFetch* Find();
    // The cache's name for a board row.
    static std::string KeyOf(const std::string& name, long long score);
    void RaceRow(const std::string& name, long long score);
    void HideNotice();
    bool busy() const { return busy_; }

private:
    Sequence FetchAndRace(std::string name, long long score);
    void Notice(const std::string& text);
    void Race(GhostTrack ghost);

    bool busy_ = false;
};

}  // namespace qv
