#pragma once
// The live picture link on each of the two network-made picture objects: the
// writer captures a small picture of this player's view every 0.1 s and hands
// the newest one to the state stream; the reader shows what arrives.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qv {

class Texture;
class UIImage;

class SendViewEnemyNew : public Component {
    QV_COMPONENT(SendViewEnemyNew)
public:
    static constexpr int kJpegQuality = 75;

    std::shared_ptr<Texture> myRender;  // what cameraRender draws
    Ref<UIImage> myImage;
    int widthImage = 60;
    int heighImage = 80;
    bool isWriting = true;
    int maxPing = 500;
    std::shared_ptr<Texture> sendImage, receiveImage;
    std::string byteImage;
    bool statusSend = false;
    Rect rectImage;

    template <class V>
    void Reflect(V& v) {
        v("myImage", myImage)("widthImage", widthImage)("heighImage", heighImage)(
            "isWriting", isWriting)("maxPing", maxPing)("statusSend", statusSend);
    }
    static void RegisterMethods(MethodRegistry<SendViewEnemyNew>& r) {
        r.Add("CallStart", &SendViewEnemyNew::CallStart)
            .Add("UpdateSendImage", &SendViewEnemyNew::UpdateSendImage);
    }

    void CallStart();
    void UpdateSendImage();
    // The state stream's hooks: the writer fills out when a new picture waits;
    // the reader shows the bytes it was given.
    bool OnSerializeWrite(std::string& out);
    void OnSerializeRead(const std::string& in);
};

}  // namespace qv
