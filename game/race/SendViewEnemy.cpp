/*
 * Sends JPEG captures of myRender through the room link and shows the ones that arrive. Start
 * creates both textures before it registers as a listener and starts the timer, so neither path
 * meets a missing texture. Incoming calls reach SendImage through OnRoomCall, which picks them by
 * method name.
 */
#include "game/race/SendViewEnemy.h"

#include <span>

#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "game/race/SendViewEnemyNew.h"
#include "game/state/Modules.h"

namespace qv {

void SendViewEnemy::Start() {
    sendImage = std::make_shared<Texture>(widthImage, heighImage, TextureFormat::RGB24);
    receiveImage = std::make_shared<Texture>(widthImage, heighImage, TextureFormat::RGB24);
    listeningTo_ = RoomLink::Shared();
    if (listeningTo_) listeningTo_->AddListener(this);
    InvokeRepeating("UpdateSendImage", 0.1f, 0.1f);
}

void SendViewEnemy::OnDestroy() {
    // The remembered link is only compared, not followed, until it proves to be the current one.
    // If the shared link was replaced since Start, the old pointer is simply dropped.
    if (listeningTo_ && listeningTo_ == RoomLink::Shared()) listeningTo_->RemoveListener(this);
    listeningTo_ = nullptr;
}

void SendViewEnemy::UpdateSendImage() {
    RoomLink* link = RoomLink::Shared();
    // A ping of exactly maxPing still sends; above it the capture is skipped, which saves the
    // texture read and the encoding too.
    if (!Modules::startViewOnline || !myRender || !link || link->pingMs() > maxPing) return;
    RenderSystem* render = RenderSystem::Current();
    if (!render || render->renderer().headless()) return;
    const Image picture = render->renderer().ReadTexture(*myRender, {0, 0, widthImage, heighImage});
    if (picture.empty()) return;
    sendImage->SetPixels(picture);
    const std::vector<uint8_t> jpeg = picture.EncodeJPG(SendViewEnemyNew::kJpegQuality);
    link->Call("SendImage", RoomTarget::all, std::string(jpeg.begin(), jpeg.end()));
}

void SendViewEnemy::SendImage(const std::string& bytes) {
    const std::span<const uint8_t> data{reinterpret_cast<const uint8_t*>(bytes.data()),
                                        bytes.size()};
    // The image gets the texture only after a successful decode.
    if (!receiveImage || !receiveImage->LoadImage(data)) return;
    if (RawImage* image = myImage.get()) image->texture = receiveImage;
}

void SendViewEnemy::OnRoomCall(const RoomCall& call) {
    if (call.method == "SendImage") SendImage(call.arg);
}

}  // namespace qv
