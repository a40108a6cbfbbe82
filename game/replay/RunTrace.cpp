/*
 * Writes the hero's position, score, coins, speed and power-up flags as plain text, one line for
 * each Frame() call, so two runs can be compared line by line.
 */
#include "game/replay/RunTrace.h"

#include "engine/core/GameObject.h"
#include "game/state/Modules.h"

namespace qv {

bool RunTrace::Open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "w");
    if (file_)
        std::fputs("# frame x y z score coins speed magnet,jetpack,sneaker,board,xpoint,bonus\n",
                   file_);
    return file_ != nullptr;
}

RunTrace::~RunTrace() {
    if (file_) std::fclose(file_);
}

// Without a hero the frame gets no line, so frame numbers may skip.
void RunTrace::Frame(uint32_t frame) {
    GameObject* hero = Modules::mainCharacter.get();
    if (!file_ || !hero) return;
    const Vector3 p = hero->transform().position();
    // The six flags form one word: 100100 means magnet and board are on.
    std::fprintf(file_, "%u %.5f %.5f %.5f %.3f %d %.5f %d%d%d%d%d%d\n", frame, p.x, p.y, p.z,
                 Modules::scorePlayer, Modules::coinPlayer, Modules::speedGame, Modules::useMagnet,
                 Modules::useRocket, Modules::usePower, Modules::useSkis, Modules::useXPoint,
                 Modules::useBonus);
}

}  // namespace qv
