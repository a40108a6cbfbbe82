#pragma once
// The small mark on board rows whose runs the score server has verified, and watching such a
// row's run: the replay is fetched from the score server and played in a window of its own
// by the launcher the executable hands over (without one, rows are marked only).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Sequence.h"
#include "server/protocol/ListText.h"

namespace qv {

class GameObject;

class VerifiedRows {
public:
    VerifiedRows() = delete;
    static constexpr const char* kMark = "\u2713 ";

    // Plays a replay file; false when it could not be started.
    using Watcher = std::function<bool(const std::string& path)>;
    static void SetWatcher(Watcher watcher) { Slot() = std::move(watcher); }

    // Marks the rows of a filled board (see FillRankedRows) that the server lists as verified
    // and lets a tap on one play its run.
    static Sequence Mark(GameObject* board, std::vector<protocol::RankedRow> rows);
    // "name;score" lines of the server's answer.
    static std::vector<std::pair<std::string, std::string>> ReadMarks(const std::string& answer);

private:
    static Sequence Watch(std::string name, std::string score);
    static Watcher& Slot() {
        static Watcher watcher;
        return watcher;
    }
};

}  // namespace qv
