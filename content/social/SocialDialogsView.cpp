/*
 * Runs the log-in and friend-choice dialogs on behalf of the social network, with which the view
 * registers itself on waking. Each request stores a callback and shows a panel; a button then
 * hides the panel and answers through that callback, with nullopt meaning closed. The log-in side
 * keeps the chosen picture as PNG bytes. The friend side keeps three lists, of friends, selection
 * flags and rows, in which one index means the same friend.
 */
#include "content/social/SocialDialogsView.h"

#include <fstream>
#include <iterator>

#include "content/social/SocialAvatars.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/online/PageSteps.h"

namespace qv {

namespace {

// Strips spaces and tabs at both ends: for two spaces, "Ann" and a tab, a is 2 and b is 4, which
// leaves three characters. Text made of blanks alone gives an empty string.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Gives null when the row, the child or its Text is missing, so callers test the result before
// use.
Text* ChildText(GameObject* row, const char* name) {
    Transform* t = row ? row->transform().Find(name) : nullptr;
    return t ? t->gameObject()->GetComponent<Text>() : nullptr;
}

}  // namespace

void SocialDialogsView::Awake() {
    if (SocialNetwork* sdk = SocialNetwork::Current()) sdk->SetDialogs(this);
    page::SetShown(loginPanel.get(), false);
    page::SetShown(pickPanel.get(), false);
}

void SocialDialogsView::OnDestroy() {
    // Unregisters only itself: if another view has registered in the meantime, that one must stay
    // in place.
    if (SocialNetwork* sdk = SocialNetwork::Current(); sdk && sdk->dialogs() == this)
        sdk->SetDialogs(nullptr);
    // A dialog still open answers as closed, so its caller is never left waiting.
    if (auto done = std::move(loginDone_)) done(std::nullopt);
    if (auto done = std::move(pickDone_)) done(std::nullopt);
}

void SocialDialogsView::Say(Text* label, const std::string& text, bool error) {
    if (!label) return;
    label->text = text;
    label->color = error ? Color{1.0f, 0.45f, 0.40f, 1} : Color{0.75f, 0.95f, 0.75f, 1};
}

// --- log-in ---

void SocialDialogsView::AskLogin(std::function<void(std::optional<LoginAnswer>)> done) {
    // One log-in can be pending at a time, so a second request answers the first as closed before
    // taking its place.
    if (auto earlier = std::move(loginDone_)) earlier(std::nullopt);
    loginDone_ = std::move(done);
    Say(loginMessage.get(), "", false);
    // The first avatar is the default just while no picture exists; on a later opening the earlier
    // choice is kept.
    if (png_.empty()) ChooseAvatar(0);
    page::SetShown(loginPanel.get(), true);
}

// The preview and the stored PNG come from the same scaled square, so the player sees what will be
// sent. The picture must not be empty; LoadPictureFile checks this before calling.
void SocialDialogsView::SetPicture(const Image& picture) {
    Image square = social::ToAvatarSize(picture);
    png_ = square.EncodePNG();
    if (UIImage* image = preview.get())
        image->sprite =
            Sprite::Create(Texture::FromImage(square),
                           Rect(0, 0, social::kAvatarSide, social::kAvatarSide), {0.5f, 0.5f});
}

// AvatarImage wraps an index out of range but the highlight does not: 6 would paint avatar 0 and
// light no frame.
void SocialDialogsView::ChooseAvatar(int index) {
    SetPicture(social::AvatarImage(index));
    for (size_t i = 0; i < avatarFrames.size(); ++i)
        if (UIImage* frame = avatarFrames[i].get())
            frame->color =
                static_cast<int>(i) == index ? Color{1, 0.8f, 0.16f, 1} : Color{1, 1, 1, 0.25f};
}

// The stored picture changes only after the last check has passed, so a failed attempt leaves the
// previous choice in place.
std::string SocialDialogsView::LoadPictureFile(const std::string& path) {
    if (path.empty()) return "Type the path of a PNG file first.";
    std::ifstream file(path, std::ios::binary);
    if (!file) return "Cannot open " + path;
    std::vector<uint8_t> bytes;
    // Reading stops one byte past the limit. That extra byte tells a file of exactly 262144 bytes,
    // which is accepted, from a larger one, without loading the rest.
    bytes.reserve(kPictureFileMax + 1);
    std::istreambuf_iterator<char> it(file), end;
    for (; it != end && bytes.size() <= kPictureFileMax; ++it)
        bytes.push_back(static_cast<uint8_t>(*it));
    if (bytes.size() > kPictureFileMax) return "The picture is larger than 256 KB.";
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length is tested first, so the comparison cannot run past the end of a short file.
    if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin()))
        return "This is not a PNG picture.";
    std::string error;
    Image picture = Image::Decode(bytes, &error);
    if (picture.empty()) return "The picture cannot be read.";
    SetPicture(picture);
    // A picture from a file is none of the avatars, so no frame stays highlighted.
    for (auto& frame : avatarFrames)
        if (frame) frame->color = Color{1, 1, 1, 0.25f};
    return {};
}

void SocialDialogsView::UsePictureFile() {
    page::ButtonSound();
    const std::string error = LoadPictureFile(Trim(fileInput ? fileInput->text() : ""));
    Say(loginMessage.get(), error.empty() ? "Picture ready." : error, !error.empty());
}

void SocialDialogsView::ConfirmLogin() {
    page::ButtonSound();
    const std::string name = Trim(nameInput ? nameInput->text() : "");
    // A rejected name leaves the panel open and the callback pending, so the player can correct
    // it.
    if (name.empty()) return Say(loginMessage.get(), "Type your first name.", true);
    // The length is counted in bytes, not letters: 64 pass and 65 are refused.
    if (name.size() > 64) return Say(loginMessage.get(), "That name is too long.", true);
    // The panel is hidden before the callback runs. If the callback asks for log-in again, the
    // panel it reopens stays open and its new callback is not overwritten.
    page::SetShown(loginPanel.get(), false);
    if (auto done = std::move(loginDone_)) done(LoginAnswer{name, png_});
}

void SocialDialogsView::CancelLogin() {
    page::ButtonSound();
    page::SetShown(loginPanel.get(), false);
    if (auto done = std::move(loginDone_)) done(std::nullopt);
}

// --- friends ---

void SocialDialogsView::PickFriends(
    FriendPick pick, std::function<void(std::optional<std::vector<std::string>>)> done) {
    if (auto earlier = std::move(pickDone_)) earlier(std::nullopt);
    pickDone_ = std::move(done);
    pick_ = std::move(pick);
    if (pickTitle) pickTitle->text = pick_.title;
    if (ownCode) ownCode->text = pick_.ownCode;
    Say(pickMessage.get(), pick_.message, false);
    for (auto& row : rows_)
        if (row) Destroy(row.get());
    rows_.clear();
    selected_.clear();
    // AddFriendRow appends each friend to pick_.friends again, so the loop walks a copy and the
    // list is emptied first. A friend whose row cannot be made is then missing from all three
    // lists alike.
    const std::vector<SocialFriend> friends = pick_.friends;
    pick_.friends.clear();
    for (const SocialFriend& f : friends) AddFriendRow(f, true);
    page::SetShown(pickPanel.get(), true);
}

// Both early returns come before the first push_back, which keeps the three lists equal in length.
void SocialDialogsView::AddFriendRow(const SocialFriend& f, bool selected) {
    GameObject* model = friendRow.get();
    if (!model || !friendList) return;
    GameObject* row = Instantiate(model, &friendList->transform());
    if (!row) return;
    row->SetActive(true);
    pick_.friends.push_back(f);
    selected_.push_back(selected);
    rows_.push_back(row);
    if (Text* name = ChildText(row, "Name")) name->text = f.name;
    // The index captured by the listener stays right because rows are never removed singly;
    // PickFriends clears them together.
    const int index = static_cast<int>(rows_.size()) - 1;
    if (Button* button = row->GetComponent<Button>()) {
        Ref<SocialDialogsView> self(this);
        button->onClick.AddListener([self, index] {
            if (self) self->ToggleFriend(index);
        });
    }
    RefreshRows();
}

void SocialDialogsView::RefreshRows() {
    for (size_t i = 0; i < rows_.size(); ++i) {
        GameObject* row = rows_[i].get();
        if (!row) continue;
        if (auto* back = row->GetComponent<UIImage>())
            back->color = selected_[i] ? chosen : notChosen;
        if (Text* check = ChildText(row, "Check")) check->text = selected_[i] ? "✔" : "";
    }
}

void SocialDialogsView::ToggleFriend(int index) {
    // A press with an index beyond the current list is ignored, without a sound.
    if (index < 0 || index >= static_cast<int>(selected_.size())) return;
    page::ButtonSound();
    selected_[index] = !selected_[index];
    RefreshRows();
}

void SocialDialogsView::AddFriendByCode() {
    page::ButtonSound();
    const std::string code = Trim(codeInput ? codeInput->text() : "");
    if (code.empty()) return Say(pickMessage.get(), "Type a friend's code first.", true);
    if (!pick_.addFriend) return;
    // The answer may arrive after the view is gone, so the callback holds a reference it can test.
    Ref<SocialDialogsView> self(this);
    pick_.addFriend(code, [self](std::string error, std::optional<SocialFriend> added) {
        if (!self) return;
        if (!added) {
            // The reason is recognised by fragments of the error text, so a change to that wording
            // leads to the general message.
            const bool unknown = error.find("404") != std::string::npos;
            const bool own = error.find("own friend code") != std::string::npos;
            return self->Say(self->pickMessage.get(),
                             unknown ? "No player has this code."
                             : own   ? "That is your own code."
                                     : "The friend could not be added.",
                             true);
        }
        // Friends are compared by id, so a code entered twice adds no second row. The typed code
        // is cleared only when a friend is really added.
        for (const SocialFriend& f : self->pick_.friends)
            if (f.id == added->id)
                return self->Say(self->pickMessage.get(), added->name + " is already a friend.",
                                 false);
        self->AddFriendRow(*added, true);
        if (self->codeInput) self->codeInput->SetText("");
        self->Say(self->pickMessage.get(), added->name + " is now your friend!", false);
    });
}

void SocialDialogsView::SendInvites() {
    page::ButtonSound();
    std::vector<std::string> ids;
    // Recipients are taken in list order up to the limit: with a limit of 2 and rows 0, 1 and 3
    // chosen, the friends in rows 0 and 1 are invited.
    for (size_t i = 0; i < selected_.size(); ++i)
        if (selected_[i] && ids.size() < pick_.maxRecipients) ids.push_back(pick_.friends[i].id);
    // With nobody chosen the panel stays open and the request stays pending.
    if (ids.empty()) return Say(pickMessage.get(), "Choose at least one friend.", true);
    page::SetShown(pickPanel.get(), false);
    if (auto done = std::move(pickDone_)) done(std::move(ids));
}

// Closing answers nullopt, which the caller can tell from a list of ids. Friends added by code in
// the meantime are not undone here.
void SocialDialogsView::CancelPick() {
    page::ButtonSound();
    page::SetShown(pickPanel.get(), false);
    if (auto done = std::move(pickDone_)) done(std::nullopt);
}

}  // namespace qv
