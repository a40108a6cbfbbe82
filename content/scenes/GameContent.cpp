#include "content/scenes/GameContent.h"

namespace qv {

GameContent& CurrentGameContent() {
    static GameContent content;
    return content;
}

void ResetGameContent() {
    CurrentGameContent() = GameContent();
}

}  // namespace qv
