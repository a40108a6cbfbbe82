#include "game/bot/BotSession.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/World.h"
#include "engine/platform/HttpSystem.h"
#include "game/bot/AutoPlayer.h"
#include "game/bot/RunCounter.h"
#include "game/race/RaceSession.h"

namespace qv::bot {

RunCounter& AttachSession(World& world, bool autoplay, uint64_t seed) {
    GameObject* session = world.CreateObject("BotSession");
    world.DontDestroyOnLoad(session);
    RunCounter* counter = session->AddComponent<RunCounter>();
    if (autoplay) session->AddComponent<AutoPlayer>()->Begin(seed);
    return *counter;
}

void AttachRace(World&, RunCounter& session) {
    GameObject* holder = session.gameObject();
    holder->AddComponent<RaceSession>();
    if (auto* player = holder->GetComponent<AutoPlayer>()) {
        player->race = true;
        // A racing bot glances away more often, so a race between two bots ends in
        // about a minute instead of lasting for minutes of careful play.
        player->lapseChance = 0.25f;
    }
}

void SettleHttp(World& world) {
    HttpSystem* http = world.GetSystem<HttpSystem>();
    if (!http) return;
    HttpClient& client = http->client();
    // Transfers already found slow are not waited for again: a server that accepts and never
    // answers costs the budget once, not a frozen menu at every visit.
    static size_t slow = 0;
    auto running = [&] {
        return client.InFlight() - std::min(client.ReadyCount(), client.InFlight());
    };
    slow = std::min(slow, running());
    const auto limit = std::chrono::steady_clock::now() + kSettleBudget;
    while (running() > slow && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    slow = running();
}

}  // namespace qv::bot
