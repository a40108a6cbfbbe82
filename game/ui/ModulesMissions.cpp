// Missions and challenges in the shared state: reading the held records into
// run progress, the run panels, and paying a reward.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/ui/PageMainGame.h"
#include "engine/ui/Graphic.h"
#include "game/online/LabelFonts.h"
#include "game/online/PageSteps.h"
#include "game/online/ScoreClient.h"
#include "game/state/Modules.h"
#include "server/protocol/Records.h"

namespace qv {

namespace {

// One entry per character (UTF-8 code point) of the word.
std::vector<std::string> Letters(const std::string& word) {
    std::vector<std::string> letters;
    for (size_t i = 0; i < word.size();) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        // The lead byte gives the length: 0xC3 shifted right by 5 is 6, so that character takes
        // two bytes. A stray continuation byte counts as one, which keeps the loop moving forward
        // on malformed text.
        size_t n = c < 0x80           ? 1
                   : (c >> 5) == 0x6  ? 2
                   : (c >> 4) == 0xE  ? 3
                   : (c >> 3) == 0x1E ? 4
                                      : 1;
        // A character cut short at the end of the word takes just the bytes that are left.
        n = std::min(n, word.size() - i);
        letters.push_back(word.substr(i, n));
        i += n;
    }
    return letters;
}

// Head starts and boosters show as run-start buttons on the main page.
void RebuildRunStartButtons() {
    // The main page's controller sits on a child of "CamContent" (its camera).
    GameObject* content = page::PageObject(Modules::containMainGame, "CamContent");
    if (auto* mainPage = content ? content->GetComponentInChildren<PageMainGame>(true) : nullptr)
        mainPage->ReCreateButtonItemBuys();
}

// Passes null through, so lookups can be chained without a check at each level.
Transform* Child(Transform* t, int i) {
    return t ? t->GetChild(i) : nullptr;
}

}  // namespace

void Modules::ResetMissions() {
    // Progress restarts even when no usable record is held; in that case the item, total and bonus
    // fields below keep their earlier values.
    runItemMissions = 0;
    const std::vector<std::string> f = protocol::SplitFields(dataMissionsUse);
    if (f.size() != static_cast<size_t>(ScoreClient::kMissionFields)) return;
    indexItemMissions = IntParseFast(f[2]);
    totalItemMissions = IntParseFast(f[3]);
    indexBonusMissions = IntParseFast(f[4]);
    totalBonusMissions = IntParseFast(f[5]);
}

void Modules::ResetChallenge() {
    listTextColect.clear();
    const std::vector<std::string> f = protocol::SplitFields(dataChallengeUse);
    if (f.size() != static_cast<size_t>(ScoreClient::kChallengeFields)) {
        // With no required letters, UpdateValueChallenge shows an empty word instead of the
        // previous one.
        listTextRequire.clear();
        return;
    }
    listTextRequire = Letters(f[2]);
    indexBonusChallenge = IntParseFast(f[3]);
    // The amount comes as a range: "10,20" gives lo 10 and hi 20, while a lone "10" sets both
    // bounds to 10. It is drawn here once, so the reward stays the same until the next reset.
    const std::vector<std::string> range = protocol::SplitFields(f[4], ',');
    const int lo = range.empty() ? 0 : IntParseFast(range[0]);
    const int hi = range.size() < 2 ? lo : IntParseFast(range[1]);
    totalBonusChallenge = Random::Range(lo, hi);
}

// Shows progress as collected over required, such as "3/20". An item number outside the catalogue
// clears the icon.
void Modules::UpdateValueMissions() {
    GameObject* panel = panelMissions;
    if (!panel) return;
    if (Transform* icon = panel->transform().Find("IconMissions"))
        if (auto* image = icon->gameObject()->GetComponent<UIImage>())
            image->sprite =
                indexItemMissions >= 0 && indexItemMissions < static_cast<int>(listMissions.size())
                    ? listMissions[indexItemMissions].icon
                    : nullptr;
    if (Transform* label = panel->transform().Find("TextMissions/TextMissions"))
        if (auto* text = label->gameObject()->GetComponent<Text>())
            text->text = std::to_string(runItemMissions) + "/" + std::to_string(totalItemMissions);
}

// Rebuilds the row of letters from scratch. The child named "Text" is kept as the template and as
// the first letter, the other children are removed, and the rest of the word is made from copies
// of it.
void Modules::UpdateValueChallenge() {
    GameObject* panel = panelChallenge;
    if (!panel) return;
    Transform* content = panel->transform().Find("Content");
    if (!content) return;
    Transform* first = content->Find("Text");
    if (!first) return;
    // Copied, so the loop does not depend on a child list that may change while objects are
    // destroyed.
    const std::vector<Transform*> old = content->children();
    for (Transform* child : old) {
        if (child == first) continue;
        // Hidden now, gone at the end of the frame.
        child->gameObject()->SetActive(false);
        Destroy(child->gameObject());
    }
    constexpr Color kMissing = Color::FromBytes(0, 40, 70);
    for (size_t i = 0; i < listTextRequire.size(); ++i) {
        GameObject* letter =
            i == 0 ? first->gameObject() : Instantiate(first->gameObject(), content);
        if (!letter) continue;
        // The template may still be hidden from an earlier call with no word. It is switched on as
        // the first letter, before any copies are made from it.
        letter->SetActive(true);
        if (auto* text = letter->GetComponent<Text>()) {
            text->text = listTextRequire[i];
            // Letters are coloured by position: with two collected out of five, the first two are
            // yellow and the other three dark.
            text->color = i < listTextColect.size() ? Color::yellow() : kMissing;
        }
    }
    // Without a word the loop does not run, so the template is hidden here, but it is kept for the
    // next call.
    first->gameObject()->SetActive(!listTextRequire.empty());
}

// Gives whole hundreds and never less than 100: 40 becomes 100 and 270 becomes 300. Under the
// default rounding mode halves go to the even hundred, so 250 becomes 200 and 350 becomes 400.
int Modules::RoundCoinBonus(int valueBonus) {
    const double hundreds = std::nearbyint(std::max(valueBonus, 100) / 100.0);
    return static_cast<int>(hundreds) * 100;
}

void Modules::BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus,
                                     Vector3 /*pointShow*/) {
    // For coins this becomes the rounded amount, so the panel shows what was really added.
    int paid = valueBonus;
    switch (indexBonus) {
        case 0:
            paid = RoundCoinBonus(valueBonus);
            totalCoin += paid;
            SaveCoin();
            break;
        case 1:
            totalKey += valueBonus;
            SaveKey();
            break;
        case 2:
            // Stock is capped: with a limit of 100, holding 98 and winning 5 ends at 100.
            totalSkis = std::min(totalSkis + valueBonus, maxHoverboard);
            SaveSkis();
            break;
        case 3:
            totalHeadStart = std::min(totalHeadStart + valueBonus, maxHeadstart);
            SaveHeadStart();
            // Done after the total has changed, so the buttons are rebuilt from the new stock.
            RebuildRunStartButtons();
            break;
        case 4:
            totalScoreBooster = std::min(totalScoreBooster + valueBonus, maxScorebooster);
            SaveScoreBooster();
            RebuildRunStartButtons();
            break;
        default:
            return;  // a reward kind we do not know pays nothing
    }
    GameObject* panel = panelBonus;
    // The reward is already added and saved by now, so a missing panel costs the player only the
    // display.
    if (!panel) return;
    panel->SetActive(true);
    // Parts are found by child order, not by name: the panel's second child holds the icon, the
    // amount and the caption as children 0, 1 and 2. Reordering them in the scene breaks this.
    Transform* holder = Child(&panel->transform(), 1);
    // Only 0 to 4 get past the switch, so checking the upper bound is enough.
    if (Transform* icon = Child(holder, 0))
        if (auto* image = icon->gameObject()->GetComponent<UIImage>())
            if (indexBonus < static_cast<int>(listIconBonus.size()))
                image->sprite = listIconBonus[indexBonus];
    if (Transform* amount = Child(holder, 1))
        if (auto* text = amount->gameObject()->GetComponent<Text>())
            text->text = "x" + std::to_string(paid);
    if (Transform* caption = Child(holder, 2)) {
        // An empty title hides the caption; a later call with a title shows it again.
        caption->gameObject()->SetActive(!title.empty());
        if (!title.empty())
            LabelFonts::SetFontA(caption->gameObject()->GetComponent<Text>(), title);
    }
}

}  // namespace qv
