#pragma once
// The older picture link: the same 60 x 80 capture every 0.1 s, sent to every
// player by the remote call "SendImage" instead of the state stream, and shown
// in a raw image. No flow of the game creates it; races use SendViewEnemyNew.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/race/RoomLink.h"

namespace qv {

class RawImage;
class Texture;

class SendViewEnemy : public Component, public RoomListener {
    QV_COMPONENT(SendViewEnemy)
public:
    std::shared_ptr<Texture> myRender;
    Ref<RawImage> myImage;
    int widthImage = 60;
    int heighImage = 80;
    int maxPing = 500;
    std::shared_ptr<Texture> sendImage, receiveImage;

    template <class V>
    void Reflect(V& v) {
        v("myImage", myImage)("widthImage", widthImage)("heighImage", heighImage)("maxPing",
                                                                                  maxPing);
    }
    static void RegisterMethods(MethodRegistry<SendViewEnemy>& r) {
        r.Add("UpdateSendImage", &SendViewEnemy::UpdateSendImage)
            .Add("SendImage", &SendViewEnemy::SendImage);
    }

    void Start() override;
    void OnDestroy() override;
    void UpdateSendImage();
    void SendImage(const std::string& bytes);
    void OnRoomCall(const RoomCall& call) override;

private:
    RoomLink* listeningTo_ = nullptr;
};

}  // namespace qv
