/*
 * Keeps the process-wide game content and makes its sound bank on a worker thread. The future is
 * valid only until Sounds() collects the bank.
 */
#include "content/scenes/GameContent.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>

namespace qv {

namespace {
// A higher nice value means a lower priority.
constexpr int kSynthesisNice = 5;
}  // namespace

void GameContent::SynthesizeSoundsAhead() {
    soundsPending = std::async(std::launch::async, [] {
        // Below the main thread, which opens the window meanwhile; the workers inherit it.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kSynthesisNice);
        return BuildSoundBank();
    });
}

// Also true when no synthesis was started or its bank is already collected.
bool GameContent::SoundsReady() const {
    return !soundsPending.valid() ||
           soundsPending.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const SoundBank& GameContent::Sounds() {
    if (soundsPending.valid()) sounds = soundsPending.get();
    return sounds;
}

AudioClipPtr GameContent::Sound(const std::string& name) {
    const SoundBank& bank = Sounds();
    auto it = bank.find(name);
    return it == bank.end() ? nullptr : it->second;
}

GameContent& CurrentGameContent() {
    static GameContent content;
    return content;
}

// Dropping a future from std::async waits for its task, so StartGame moves it out first.
void ResetGameContent() {
    CurrentGameContent() = GameContent();
}

}  // namespace qv
