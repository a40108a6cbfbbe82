/*
 * Builds the forms for the score server, sends them as sequences and turns the answers into rows,
 * counter changes and avatar sprites. A score post copies the race counters, sends that copy
 * through Request, takes the same numbers off once the server confirms, and then sends the replay
 * of an unposted best run. Values from Modules, the saved data and the device are read when a form
 * is built, so later changes don't reach a post already under way. Output pointers are written
 * after waits, so what they point at must outlive the sequence.
 */
#include "game/online/ScoreClient.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/platform/Device.h"
#include "engine/platform/HttpSystem.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "game/online/AvatarHosts.h"
#include "game/replay/RunReplay.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"
#include "server/protocol/Form.h"
#include "server/protocol/Records.h"
#include "server/protocol/ScoreProtocol.h"

namespace qv {

namespace {
const std::string kEmpty;

// An empty value goes out as the protocol's null word; LoadAvatar skips the same word when it
// comes back as an address.
std::string OrNull(const std::string& value) {
    return value.empty() ? protocol::kNull : value;
}
std::string gDeviceOverride;
}  // namespace

std::string ScoreClient::DeviceId() {
    return gDeviceOverride.empty() ? Device::UniqueIdentifier() : gDeviceOverride;
}

// Read again on each DeviceId call, so the forms, the replay address and the null check in
// PostScore follow it at once.
void ScoreClient::OverrideDeviceId(std::string id) {
    gDeviceOverride = std::move(id);
}

std::string ScoreClient::CountryCode() {
    return OrNull(SaveLoadData::LoadData("CodeCountry", true));
}

HttpForm ScoreClient::PostScoreForm(const SentCounters& counters) {
    HttpForm form;
    form.AddField("table", protocol::kTableScores)
        .AddField("idUser", DeviceId())
        .AddField("name", Modules::fbName)
        .AddField("avatar", OrNull(Modules::fbLinkAvatar))
        .AddField("score", Mathf::RoundToInt(Modules::totalScore))
        .AddField("country", CountryCode())
        .AddField("win", counters.win)
        .AddField("lose", counters.lose)
        .AddField("fail", counters.fail);
    return form;
}

HttpForm ScoreClient::ListForm() {
    HttpForm form;
    form.AddField("table", protocol::kTableScores).AddField("limit", kListLimit);
    return form;
}

HttpForm ScoreClient::CountryListForm() {
    HttpForm form = ListForm();
    form.AddField("country", CountryCode());
    return form;
}

HttpForm ScoreClient::DailyForm(const char* table) {
    HttpForm form;
    form.AddField("table", table);
    return form;
}

Sequence ScoreClient::Request(std::string url, HttpForm form, float requestTime, float maxTime,
                              std::string* answer, std::string* error) {
    std::shared_ptr<HttpRequest> request = Http::Post(url, form);
    float runTime = 0;
    // runTime adds up the waits asked for, not measured time: with requestTime 0.5 and maxTime 2
    // there are at most four waits. A requestTime of zero or less would never advance it, so
    // polling is skipped and only the open-ended wait below remains.
    while (request && !request->isDone() && runTime < maxTime && requestTime > 0) {
        runTime += requestTime;
        co_await WaitSecondsRealtime(requestTime);
    }
    // The polling phase is over; a slow server is still waited for.
    co_await WaitForRequest(request);
    if (answer) *answer = request ? request->text() : std::string();
    if (error) *error = request ? request->error() : std::string("no HTTP service");
}

ScoreClient::SentCounters ScoreClient::CurrentCounters() {
    return {Modules::winNow, Modules::loseNow, Modules::failNow};
}

// Subtracts instead of zeroing: with 2 wins sent and 3 on the counter by now, 1 stays for the next
// post. The floor at 0 covers a counter that was lowered during the wait. Any other answer changes
// nothing, so the next post carries the same results again.
bool ScoreClient::ApplyPostAnswer(std::string_view answer, const SentCounters& sent) {
    if (answer != protocol::kAnswerDone) return false;
    Modules::winNow = std::max(0, Modules::winNow - sent.win);
    Modules::loseNow = std::max(0, Modules::loseNow - sent.lose);
    Modules::failNow = std::max(0, Modules::failNow - sent.fail);
    return true;
}

Sequence ScoreClient::PostScore(bool* statusPost) {
    if (DeviceId() == protocol::kNull) {
        *statusPost = true;
        co_return;
    }
    // Taken before the wait, because the same copy must fill the form and be subtracted
    // afterwards.
    const SentCounters sent = CurrentCounters();
    std::string answer;
    co_await Request(Modules::linkPost, PostScoreForm(sent), Modules::requestTime, Modules::maxTime,
                     &answer);
    *statusPost = ApplyPostAnswer(answer, sent);
    if (*statusPost) co_await PostBestReplay();
}

std::string ScoreClient::ReplayUrl() {
    const std::string& post = Modules::linkPost;
    protocol::Form query;
    query.Add("device", DeviceId());
    // Keeps the post address up to and including its last slash, so the replay goes to a sibling
    // of the post script. Without a slash, rfind gives npos, adding 1 wraps to 0 and the prefix is
    // empty.
    return post.substr(0, post.rfind('/') + 1) + "replays?" + query.Encode();
}

Sequence ScoreClient::PostBestReplay() {
    std::string bytes;
    HttpSystem* http = HttpSystem::Current();
    // The HTTP service is checked first, so a best run is not taken when there is nothing to send
    // it with.
    if (!http || !RunReplay::TakeUnpostedBest(bytes)) co_return;
    std::shared_ptr<HttpRequest> request =
        http->client().PostData(ReplayUrl(), std::move(bytes), "application/octet-stream");
    co_await WaitForRequest(request);
    // Taken (202) or refused for good (4xx): either way it is not sent again. A server that
    // did not answer gets it with the next post.
    if (request && request->status() >= 200 && request->status() < 500) RunReplay::MarkBestPosted();
}

std::vector<protocol::RankedRow> ScoreClient::ReadList(std::string_view answer) {
    return protocol::ParseList(answer);
}

const std::string& ScoreClient::Field(const protocol::RankedRow& row, size_t i) {
    // Returns a reference into the row, valid only as long as the row; the fallback is a constant
    // of this file and not a temporary, which would dangle.
    return i < row.fields.size() ? row.fields[i] : kEmpty;
}

bool ScoreClient::AcceptDaily(std::string_view answer, size_t fieldCount, bool newDay,
                              std::string_view lastCompleted) {
    if (answer.empty() || answer == protocol::kAnswerNoData) return false;
    if (protocol::SplitFields(answer).size() != fieldCount) return false;
    // The set completed last comes back only on a new day.
    if (!newDay && answer == lastCompleted) return false;
    return true;
}

// Gives null for an empty picture or a buffer shorter than width x height x 4 bytes, which the
// copy below would read past.
std::shared_ptr<Sprite> ScoreClient::AvatarSprite(const HttpPicture& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() < static_cast<size_t>(picture.width) * picture.height * 4)
        return nullptr;
    // The download runs top-down; our pictures start at the bottom row.
    std::vector<Color32> pixels(static_cast<size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        // Row 0 of the result comes from the last source row: for a height of 100, y = 0 reads row
        // 99 and y = 99 reads row 0.
        const uint8_t* src =
            &picture.rgba[static_cast<size_t>(picture.height - 1 - y) * picture.width * 4];
        for (int x = 0; x < picture.width; ++x, src += 4)
            pixels[static_cast<size_t>(y) * picture.width + x] = {src[0], src[1], src[2], src[3]};
    }
    auto texture = Texture::FromImage(Image(picture.width, picture.height, std::move(pixels)));
    // Cuts without scaling: a 200 x 100 picture shows its left 128 columns at full height.
    Rect cut{0, 0, static_cast<float>(std::min(picture.width, kAvatarSide)),
             static_cast<float>(std::min(picture.height, kAvatarSide))};
    return Sprite::Create(texture, cut, {0, 0});
}

Sequence ScoreClient::LoadAvatar(std::string url, Ref<UIImage> target,
                                 std::shared_ptr<Sprite>* picture) {
    if (url.empty() || url == protocol::kNull || !IsTrustedAvatarAddress(url)) co_return;
    std::shared_ptr<HttpRequest> request = Http::Get(url, true);
    while (request && !request->isDone()) co_await WaitSecondsRealtime(0.1f);
    // The image may have been destroyed during the download, so target is tested only now, after
    // the last wait.
    if (!request || !request->error().empty() || !request->picture() || !target) co_return;
    std::shared_ptr<Sprite> sprite = AvatarSprite(*request->picture());
    if (!sprite) co_return;
    if (picture) *picture = sprite;
    target->sprite = sprite;
}

}  // namespace qv
