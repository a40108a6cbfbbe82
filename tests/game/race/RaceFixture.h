/*
 * Sets up a race for one player and lets a test play the other one by hand. SetUp installs the
 * scripted link as the shared RoomLink, then builds the manager, find box and panel in the world
 * w. InRoom fills in the room's state, and Racing goes on from there through the handshake to a
 * running race. Time passes only through Frame, so a test decides when the components react.
 */
#pragma once
// One device's side of a race in a bare world: the room controller with its two
// picture templates, the find box and the race panel, on a scripted room service.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "game/race/MessageFindOpponent.h"
#include "game/race/NetworkMagnager.h"
#include "game/race/RunEffectViewEnemy.h"
#include "game/race/ScriptedRoomLink.h"
#include "game/race/SendViewEnemyNew.h"
#include "game/state/Modules.h"

namespace qv {

class RaceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Modules is static state that outlives a test, so it is reset here and again in TearDown.
        Modules::InitDefaults();
        Modules::namePlayOnline = "Play1";
        Modules::iconAvatarNull = Sprite::Create(std::make_shared<Texture>(8, 8));
        link = std::make_shared<ScriptedRoomLink>();
        RoomLink::SetShared(link);

        GameObject* room = w.CreateObject("NetworkManager");
        manager = room->AddComponent<NetworkMagnager>();
        // The manager's two slots are filled in order: tranSyncServer is still null on the first
        // pass and takes PreSyncServer, so the second pass goes to tranSyncClient.
        for (const char* name : {"PreSyncServer", "PreSyncClient"}) {
            GameObject* t = w.CreateTemplate(name);
            t->AddComponent<SendViewEnemyNew>();
            (manager->tranSyncServer ? manager->tranSyncClient : manager->tranSyncServer) = t;
        }
        manager->imageShowLive = w.CreateObject("ImageShowLive")->AddComponent<UIImage>();
        manager->cameraRender = w.CreateObject("CameraRender")->AddComponent<Camera>();
        manager->cameraRender->SetEnabled(false);

        findBox = w.CreateObject("FindOpponentsBox");
        find = findBox->AddComponent<MessageFindOpponent>();
        find->enemyAvatar =
            w.CreateObject("EnemyAvatar", &findBox->transform())->AddComponent<UIImage>();
        manager->messageFindBox = findBox;

        GameObject* panel = w.CreateObject("PanelViewEnemy");
        effect = panel->AddComponent<RunEffectViewEnemy>();
        effect->textMessage =
            w.CreateObject("TextMessage", &panel->transform())->AddComponent<Text>();
        Modules::panelViewEnemy = panel;
        Frame();
    }
    void TearDown() override {
        // The world is a member and is destroyed after this call, so its objects go when the
        // shared link is already gone.
        RoomLink::SetShared(nullptr);
        Modules::InitDefaults();
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) w.Step(1.0f / 60.0f);
    }
    // In a full room of two, as master or as the joiner.
    void InRoom(bool master) {
        link->room = true;
        link->master = master;
        link->players = 2;
        // The master's name comes first. This device is Play1 either way, so as the joiner it
        // stands second.
        Modules::listNamePlayer = master ? std::vector<std::string>{"Play1", "Play2"}
                                         : std::vector<std::string>{"Play2", "Play1"};
    }
    // Both handshakes done on this side: the race runs.
    void Racing() {
        InRoom(true);
        findBox->SetActive(true);
        manager->StartGame();
        // The other side's part, in order: its picture object appears, then its handshake message
        // arrives. StartGame must have run before.
        link->RemoteObject("PreSyncClient");
        link->Arrive("SendSyncClient", {}, false);
        Frame(3);  // and the master's lead
        // A failed ASSERT leaves only this helper; the calling test carries on unless it checks
        // for the failure.
        ASSERT_TRUE(Modules::startViewOnline);
        effect->gameObject()->SetActive(true);
        // Clears the previous result, since the panel takes only the first one after a reset.
        effect->ResetView();
    }

    World w;
    std::shared_ptr<ScriptedRoomLink> link;
    // Plain pointers to objects made in w; the fixture deletes none of them.
    NetworkMagnager* manager = nullptr;
    GameObject* findBox = nullptr;
    MessageFindOpponent* find = nullptr;
    RunEffectViewEnemy* effect = nullptr;
};

}  // namespace qv
