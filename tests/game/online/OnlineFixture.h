/*
 * Drives online game code from a test by stepping a world in small frames while HTTP transfers run
 * in real time. SetUp builds the world and a host component for sequences; a test then starts
 * either the real score server or a scripted one and points the static addresses in Modules at it.
 * RunUntil steps frames until a condition holds or a real-time limit passes, while Frames advances
 * game time alone. Modules is static state shared by the whole process, so addresses and counters
 * must be set by the test that relies on them.
 */
#pragma once
// A world with an HTTP service over the saved-data fixture, a component to run
// sequences on, and either a real score server (SQLite in the test's directory)
// or a scripted one for answers a real server never gives.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "content/scenes/GameContent.h"
#include "content/scenes/MainSceneContext.h"
#include "content/ui/UiBuild.h"
#include "engine/core/World.h"
#include "engine/platform/HttpSystem.h"
#include "engine/platform/LoopbackServer.h"
#include "game/online/ScoreClient.h"
#include "game/state/SaveLoadData.h"
#include "game/state/StatePrefsFixture.h"
#include "server/score/ScoreServer.h"

namespace qv {

// Adds nothing of its own; it exists because a sequence has to be started on some component.
class SequenceHost : public Component {
    QV_COMPONENT(SequenceHost)
};

// Answers every request with the reply of `answer` and keeps what was sent.
class ScriptedServer {
public:
    using Answer = std::function<test::LoopbackServer::Reply(const test::LoopbackServer::Request&)>;
    explicit ScriptedServer(Answer answer)
        : answer_(std::move(answer)), server_([this](const test::LoopbackServer::Request& r) {
              {
                  // The lock covers only the record and is released before the answer runs. A test
                  // can therefore block its answer on a gate and still call requests() to see that
                  // the request has arrived.
                  std::lock_guard<std::mutex> lock(mutex_);
                  requests_.push_back(r);
              }
              return answer_(r);
          }) {}
    std::string base() const { return server_.Url("/"); }
    // Returns a copy made under the lock, since the server may append from its own thread while
    // the test reads.
    std::vector<test::LoopbackServer::Request> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    Answer answer_;
    mutable std::mutex mutex_;
    std::vector<test::LoopbackServer::Request> requests_;
    // Declared last so that it is built after, and destroyed before, the answer, mutex and list
    // that its handler uses.
    test::LoopbackServer server_;
};

class OnlineFixture : public StatePrefsFixture {
protected:
    void SetUp() override {
        StatePrefsFixture::SetUp();
        world = std::make_unique<World>();
        world->AddSystem<HttpSystem>();
        host = world->CreateObject("Host")->AddComponent<SequenceHost>();
        Modules::fbName = "Runner";
    }
    void TearDown() override {
        // The world goes first, so its sequences and transfers end while the server they talk to
        // is still there.
        world.reset();
        server.Stop();
        ScoreClient::OverrideDeviceId("");
        StatePrefsFixture::TearDown();
    }

    void StartScoreServer() {
        score::ScoreServerConfig config;
        // Port 0 lets the system choose a free port, so the base address is known only after Start
        // has succeeded.
        config.port = 0;
        config.dataDir = dir_ + "/server";
        config.threads = 4;
        // With no list caching, a list read right after a post already shows the new score.
        config.listCacheTime = std::chrono::milliseconds(0);
        ASSERT_EQ(server.Start(config), "");
        Modules::SetServerAddresses(server.baseUrl(), server.baseUrl());
    }
    // A main scene's context with a page of its own: container, "MainCamera", canvas.
    MainSceneContext Context() {
        return MainSceneContext{.world = *world,
                                .content = CurrentGameContent(),
                                .listResources = nullptr,
                                .resources = nullptr,
                                .icons = {},
                                .mainGame = {},
                                .heroConstruct = {},
                                .achievement = {},
                                .shopItem = {},
                                .highScore = {},
                                .openBox = {},
                                .camContent = nullptr,
                                .terrain = nullptr,
                                .overlay = nullptr};
    }
    MainScenePage Page(const std::string& name) {
        MainScenePage page;
        page.container = world->CreateObject(name);
        page.camera = world->CreateObject("MainCamera", &page.container->transform());
        page.canvas = CreateChildCanvas(*world, "Canvas", &page.container->transform());
        return page;
    }
    static void SaveCountry(const std::string& code) {
        SaveLoadData::SaveData("CodeCountry", code, true);
    }

    // Frames of dt game seconds, giving the transfer thread real time, until done().
    bool RunUntil(const std::function<bool()>& done, float dt = 0.02f, double realSeconds = 10) {
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        // The condition is tested before the deadline and before any step, so one that already
        // holds returns true without advancing the world.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            world->Step(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void Frames(int n, float dt = 0.02f) {
        // No sleep between steps: much game time can pass here while a transfer gets hardly any
        // real time.
        for (int i = 0; i < n; ++i) world->Step(dt);
    }

    std::unique_ptr<World> world;
    SequenceHost* host = nullptr;
    score::ScoreServer server;
};

}  // namespace qv
