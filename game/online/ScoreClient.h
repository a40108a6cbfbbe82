#pragma once
// The game's side of the score server: the forms it posts, the polled wait
// for an answer, and how the answers are read. The owners (leaderboard page,
// race messages, score-to-beat lists, mission and challenge dialogs) run these
// as sequences of their own, so a request stops with its owner.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/platform/Http.h"
#include "server/protocol/ListText.h"

namespace qv {

struct Sprite;
class UIImage;

class ScoreClient {
public:
    ScoreClient() = delete;

    static constexpr int kListLimit = 30;
    static constexpr int kMissionFields = 6;
    static constexpr int kChallengeFields = 5;
    static constexpr int kAvatarSide = 128;

    // The platform's device identifier. Some devices report "Null"; tests stand one in
    // (an empty override gives the platform's again).
    static std::string DeviceId();
    static void OverrideDeviceId(std::string id);

    // Saved country code for the wire: empty becomes "Null".
    static std::string CountryCode();

    struct SentCounters;
    static HttpForm PostScoreForm(const SentCounters& counters);
    static HttpForm ListForm();         // world and race lists
    static HttpForm CountryListForm();  // the player's country
    static HttpForm DailyForm(const char* table);

    // Starts a POST and waits for its answer: polled every requestTime until
    // maxTime has passed, then without limit. The request is never abandoned;
    // whatever text arrives (or none, without an HTTP service) ends up in *answer, and the
    // transfer's error in *error.
    static Sequence Request(std::string url, HttpForm form, float requestTime, float maxTime,
                            std::string* answer, std::string* error = nullptr);

    // The score post with its race counters; *statusPost tells whether it went through.
    // A device whose identifier is "Null" never posts and counts as done.
    static Sequence PostScore(bool* statusPost);
    // After a "Done": the replay of a new best, so the server can prove it and list it.
    static Sequence PostBestReplay();
    static std::string ReplayUrl();

    // The counters that the post in flight carries; a "Done" takes exactly these
    // off, so results of races finished meanwhile go with the next post.
    struct SentCounters {
        int win = 0, lose = 0, fail = 0;
    };
    static SentCounters CurrentCounters();
    // True only for the exact text "Done".
    static bool ApplyPostAnswer(std::string_view answer, const SentCounters& sent);

    // Rows in the order received; blank lines are skipped but keep their rank.
    static std::vector<protocol::RankedRow> ReadList(std::string_view answer);
    // Field i of a row, or "" when the row is shorter.
    static const std::string& Field(const protocol::RankedRow& row, size_t i);

    // The acceptance test of a downloaded mission or challenge record.
    static bool AcceptDaily(std::string_view answer, size_t fieldCount, bool newDay,
                            std::string_view lastCompleted);

    // Fetches an avatar into target (its lower-left 128 x 128 at most) and hands the
    // picture to *picture when given; a failed fetch leaves the target as it was.
    static Sequence LoadAvatar(std::string url, Ref<UIImage> target,
                               std::shared_ptr<Sprite>* picture = nullptr);
    static std::shared_ptr<Sprite> AvatarSprite(const HttpPicture& picture);
};

}  // namespace qv
