/*
 * RaceRow tries the cache first and otherwise starts FetchAndRace, a coroutine that downloads the
 * replay, converts it on another thread, caches the ghost and ends in the same Race call as a
 * cache hit. Race returns to the main menu's page before it arms the ghost. A failed fetch ends in
 * a notice, which hides itself after noticeSeconds. SetConverter has to come first, or a row that
 * is not cached is refused.
 */
#include "game/ghost/GhostFetch.h"

#include <chrono>
#include <cstdio>
#include <future>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/HttpSystem.h"
#include "game/ghost/GhostLibrary.h"
#include "game/ghost/GhostRace.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/online/PageSteps.h"
#include "game/state/Modules.h"
#include "game/ui/PageMainGame.h"

namespace qv {

namespace {

// A local static is built on first use, so SetConverter works however early it is called.
GhostFetch::Converter& TheConverter() {
    static GhostFetch::Converter convert;
    return convert;
}

// The score server's base address, as the score scripts have it.
std::string ServerBase() {
    const std::string& get = Modules::linkGet;
    // Keeps everything up to and including the last slash: "a/b/get.php" gives "a/b/". With no
    // slash, npos + 1 wraps to 0 and the result is empty.
    return get.substr(0, get.rfind('/') + 1);
}

}  // namespace

void GhostFetch::SetConverter(Converter convert) {
    TheConverter() = std::move(convert);
}

GhostFetch* GhostFetch::Find() {
    World* world = World::Current();
    return world ? world->FindObjectOfType<GhostFetch>(true) : nullptr;
}

std::string GhostFetch::KeyOf(const std::string& name, long long score) {
    // FNV-1a of the row: a fixed-size name of letters and digits, whatever the player's name.
    uint64_t h = 0xcbf29ce484222325ull;
    // The unsigned char matters: bytes above 127 in a UTF-8 name would otherwise be sign-extended
    // and change the hash. The score is part of the key, so a player's new score gets its own
    // cache entry.
    for (unsigned char c : name + ";" + std::to_string(score)) h = (h ^ c) * 0x100000001b3ull;
    // "row-" and 16 hex digits take 20 characters, 21 with the terminator.
    char key[24];
    std::snprintf(key, sizeof key, "row-%016llx", static_cast<unsigned long long>(h));
    return key;
}

void GhostFetch::RaceRow(const std::string& name, long long score) {
    page::ButtonSound();
    if (busy_) return;
    GhostTrack cached;
    std::string error;
    if (ghostlib::LoadCached(KeyOf(name, score), cached, error)) {
        cached.name = name;
        Race(std::move(cached));
        return;
    }
    // Stays set until FetchAndRace is refused or its conversion has finished; presses in between
    // only click.
    busy_ = true;
    StartSequence(FetchAndRace(name, score));
}

// The parameters are taken by value because the coroutine outlives the call, and references could
// dangle after the first co_await.
Sequence GhostFetch::FetchAndRace(std::string name, long long score) {
    const int lang = Modules::indexLanguage;
    Notice(AllLanguages::menuWaitMoment[lang]);
    HttpForm query;
    query.AddField("name", name).AddField("score", std::to_string(score));
    std::shared_ptr<HttpRequest> request = Http::Get(ServerBase() + "replays/best?" + query.data());
    co_await WaitForRequest(request);
    if (!request || !request->error().empty() || request->status() != 200 || !TheConverter()) {
        // Offline, or a row without a verified run behind it.
        Notice(AllLanguages::ghostRefused[lang]);
        busy_ = false;
        co_return;
    }
    // The verifier takes a while for a long run: off the main thread, polled each frame.
    auto made = std::make_shared<std::future<std::pair<bool, GhostTrack>>>(
        std::async(std::launch::async, [bytes = request->text(), convert = TheConverter()] {
            GhostTrack ghost;
            std::string error;
            const bool ok = convert(bytes, ghost, error);
            if (!ok) std::fprintf(stderr, "quorvane: ghost refused: %s\n", error.c_str());
            return std::make_pair(ok, std::move(ghost));
        }));
    // A zero wait only asks whether the result is there, so the frame is not held up. The future
    // sits behind a shared_ptr because it cannot be copied, while the lambda holding it then can.
    co_await WaitUntil(
        [made] { return made->wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    auto [ok, ghost] = made->get();
    busy_ = false;
    if (!ok) {
        Notice(AllLanguages::ghostRefused[lang]);
        co_return;
    }
    ghost.name = name;
    std::string error;
    // A failed save is only logged; the ghost in memory is raced all the same.
    if (!ghostlib::SaveCached(KeyOf(name, score), ghost, error))
        std::fprintf(stderr, "quorvane: ghost not cached: %s\n", error.c_str());
    HideNotice();
    Race(std::move(ghost));
}

void GhostFetch::Race(GhostTrack ghost) {
    // Back to the main page's menu, where the armed ghost starts the run.
    for (const Ref<GameObject>* page :
         {&Modules::containAchievement, &Modules::containHighScore, &Modules::containOpenBox})
        page::SetShown(page->get(), false);
    page::SetShown(Modules::containMainGame, true);
    if (PageMainGame* main = PageMainGame::Find()) main->ResetGame();
    GhostRace::Arm(std::move(ghost), false, true);
}

void GhostFetch::Notice(const std::string& text) {
    Text* label = textNotice.get();
    if (!label) return;
    LabelFonts::SetFontB(label, text);
    label->gameObject()->SetActive(true);
    // Drops the hide booked by an earlier notice, which would otherwise cut this one short.
    CancelInvoke("HideNotice");
    Invoke("HideNotice", noticeSeconds);
}

void GhostFetch::HideNotice() {
    if (Text* label = textNotice.get()) label->gameObject()->SetActive(false);
}

}  // namespace qv
