// Two headless worlds meeting in a room: events reach listeners on the frame that polls
// them, calls go by name to the view with the same number, network objects appear on
// both sides and stream their owner's state.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/World.h"
#include "engine/net/NetStream.h"
#include "engine/net/NetworkSystem.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RoomListener.h"
#include "server/rooms/RoomTestSupport.h"

namespace qv::test {
namespace {

using namespace qv::net;

// A stand-in for the race's room controller: logs events and honours a kick only from
// the master.
class RoomProbe : public Component, public RoomListener {
    QV_COMPONENT(RoomProbe)
public:
    std::vector<std::string> log;
    void OnConnectedToLobby() override { log.push_back("lobby"); }
    void OnCreatedRoom() override { log.push_back("created"); }
    void OnJoinedRoom() override { log.push_back("joined"); }
    void OnLeftRoom() override { log.push_back("left"); }
    void OnOtherPlayerLeft(const NetPlayer& p) override { log.push_back("other left " + p.name); }
    void OnDisconnected(const std::string&) override { log.push_back("disconnected"); }
    void Hail(const std::string& who) { log.push_back("hail " + who); }
    void SendKickPlayer(const std::string& who) {
        if (!NetworkSystem::Current()->callSender().isMaster) return log.push_back("kick refused");
        log.push_back("kicked " + who);
        NetworkSystem::Current()->client().LeaveRoom();
    }
    static void RegisterMethods(MethodRegistry<RoomProbe>& r) {
        r.Add("Hail", &RoomProbe::Hail).Add("SendKickPlayer", &RoomProbe::SendKickPlayer);
    }
    bool Saw(const std::string& s) const {
        return std::find(log.begin(), log.end(), s) != log.end();
    }
};

class PictureLink : public Component, public NetSerializable {
    QV_COMPONENT(PictureLink)
public:
    std::string next;      // the owner's newest picture
    std::string received;  // what a reader last got
    void OnSerializeNetworkView(NetStream& s) override {
        if (s.isWriting() && !next.empty())
            s.SendNext(std::exchange(next, {}));
        else if (s.isReading())
            s.ReceiveNext(received);
    }
};

struct Device {
    World world;
    NetworkSystem* net = nullptr;
    RoomProbe* probe = nullptr;
    GameObject* picture = nullptr;  // the template

    explicit Device(int port) {
        world.MakeCurrent();
        NetworkSettings s;
        s.port = port;
        s.client.roomListIntervalMs = 0;
        net = &world.AddSystem<NetworkSystem>(s);
        GameObject* manager = world.CreateObject("NetworkManager");
        probe = manager->AddComponent<RoomProbe>();
        manager->AddComponent<NetworkView>()->viewID = 1;
        picture = world.CreateTemplate("PreSyncServer");
        picture->AddComponent<NetworkView>()->observed = picture->AddComponent<PictureLink>();
        net->RegisterTemplate("PreSyncServer", picture);
    }
    void Frame() {
        world.MakeCurrent();
        world.Step(1.0f / 60);
    }
};

bool Frames(std::vector<Device*> devices, const std::function<bool()>& pred, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
        for (Device* d : devices) d->Frame();
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

TEST(NetworkSystemTest, TwoWorldsMeetCallEachOtherStreamAPictureAndSeeTheOtherLeave) {
    auto server = StartRoomServer();
    Device host(server->port()), guest(server->port());
    host.world.MakeCurrent();
    ASSERT_TRUE(host.net->Connect("v1.0", "Ann"));
    guest.world.MakeCurrent();
    ASSERT_TRUE(guest.net->Connect("v1.0", "Bob"));
    ASSERT_TRUE(Frames({&host, &guest},
                       [&] { return host.probe->Saw("lobby") && guest.probe->Saw("lobby"); }));

    host.net->client().CreateRoom("race", 2);
    ASSERT_TRUE(Frames({&host, &guest}, [&] { return host.probe->Saw("joined"); }));
    EXPECT_EQ(host.probe->log, (std::vector<std::string>{"lobby", "created", "joined"}));
    guest.net->client().JoinRoom("race");
    ASSERT_TRUE(Frames({&host, &guest}, [&] { return host.net->client().playerCount() == 2; }));

    // A call to All runs on the sender at once and on the other device later.
    host.world.MakeCurrent();
    ASSERT_TRUE(host.net->FindView(1)->RPC("Hail", CallTarget::All, std::string("Ann")));
    EXPECT_TRUE(host.probe->Saw("hail Ann"));
    ASSERT_TRUE(Frames({&host, &guest}, [&] { return guest.probe->Saw("hail Ann"); }));
    EXPECT_EQ(std::count(host.probe->log.begin(), host.probe->log.end(), "hail Ann"), 1);

    // The guest's forged kick is refused by the host; the master's kick is obeyed.
    guest.world.MakeCurrent();
    guest.net->FindView(1)->RPC("SendKickPlayer", CallTarget::Others, std::string("Ann"));
    ASSERT_TRUE(Frames({&host, &guest}, [&] { return host.probe->Saw("kick refused"); }));
    EXPECT_TRUE(host.net->client().inRoom());

    // The master's picture object appears on the guest as "<template>(Clone)" and streams.
    host.world.MakeCurrent();
    GameObject* mine = host.net->Instantiate("PreSyncServer", {}, {});
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->name(), "PreSyncServer(Clone)");
    ASSERT_TRUE(Frames({&host, &guest}, [&] {
        guest.world.MakeCurrent();
        return guest.world.Find("PreSyncServer(Clone)") != nullptr;
    }));
    guest.world.MakeCurrent();
    GameObject* theirs = guest.world.Find("PreSyncServer(Clone)");
    EXPECT_FALSE(theirs->GetComponent<NetworkView>()->isMine());
    mine->GetComponent<PictureLink>()->next = std::string("\xff\xd8jpeg", 6);
    ASSERT_TRUE(Frames({&host, &guest}, [&] {
        return theirs->GetComponent<PictureLink>()->received == std::string("\xff\xd8jpeg", 6);
    }));

    host.world.MakeCurrent();
    host.net->FindView(1)->RPC("SendKickPlayer", CallTarget::Others, std::string("Bob"));
    // Each side hears of it in its own time: wait for both.
    ASSERT_TRUE(Frames({&host, &guest}, [&] {
        return host.probe->Saw("other left Bob") && guest.probe->Saw("left");
    }));
    EXPECT_TRUE(guest.probe->Saw("kicked Bob"));
    guest.world.MakeCurrent();
    EXPECT_EQ(guest.world.Find("PreSyncServer(Clone)"), nullptr);  // gone with the room
}

}  // namespace
}  // namespace qv::test
