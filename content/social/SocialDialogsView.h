#pragma once
// The social network's own dialogs, shown over the game: log-in (first name and a
// picture: one of our avatars or a PNG file) and choosing friends for an invitation
// (the player's friend code, adding a friend by code, the friends to invite).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/SocialNetwork.h"
#include "engine/render/Image.h"

namespace qv {

class Button;
class GameObject;
class InputField;
class Text;
class Transform;
class UIImage;

class SocialDialogsView : public Component, public SocialDialogs {
    QV_COMPONENT(SocialDialogsView)
public:
    Ref<GameObject> loginPanel, pickPanel;
    Ref<InputField> nameInput, fileInput, codeInput;
    Ref<Text> loginMessage, pickTitle, pickMessage, ownCode;
    Ref<UIImage> preview;
    std::vector<Ref<UIImage>> avatarFrames;
    Ref<GameObject> friendList;  // rows are added under it
    Ref<GameObject> friendRow;   // model row: a button with "Name" and "Check"
    Color chosen{0.30f, 0.78f, 0.30f, 1}, notChosen{0.30f, 0.34f, 0.62f, 1};

    template <class V>
    void Reflect(V& v) {
        v("loginPanel", loginPanel)("pickPanel", pickPanel)("nameInput", nameInput)(
            "fileInput", fileInput)("codeInput", codeInput)("loginMessage", loginMessage)(
            "pickTitle", pickTitle)("pickMessage", pickMessage)("ownCode", ownCode)(
            "preview", preview)("avatarFrames", avatarFrames)("friendList", friendList)(
            "friendRow", friendRow)("chosen", chosen)("notChosen", notChosen);
    }

    void Awake() override;
    void OnDestroy() override;

    void AskLogin(std::function<void(std::optional<LoginAnswer>)> done) override;
    void PickFriends(FriendPick pick,
                     std::function<void(std::optional<std::vector<std::string>>)> done) override;

    // Buttons.
    void ChooseAvatar(int index);
    void UsePictureFile();
    void ConfirmLogin();
    void CancelLogin();
    void AddFriendByCode();
    void ToggleFriend(int index);
    void SendInvites();
    void CancelPick();

    // The chosen picture as it will be uploaded (128 x 128 PNG).
    const std::vector<uint8_t>& picture() const { return png_; }
    // Error text, empty when `path` held a usable PNG of at most 256 KB.
    std::string LoadPictureFile(const std::string& path);

    static constexpr size_t kPictureFileMax = 256 * 1024;

private:
    void SetPicture(const Image& picture);
    void AddFriendRow(const SocialFriend& f, bool selected);
    void RefreshRows();
    void Say(Text* label, const std::string& text, bool error);

    std::function<void(std::optional<LoginAnswer>)> loginDone_;
    std::function<void(std::optional<std::vector<std::string>>)> pickDone_;
    FriendPick pick_;
    std::vector<bool> selected_;
    std::vector<Ref<GameObject>> rows_;
    std::vector<uint8_t> png_;
};

}  // namespace qv
