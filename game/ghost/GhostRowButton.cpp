/*
 * Turns a press on a board row into a race request. Awake wires the button to this row's own
 * component, and ButtonRace reads the row's labels and hands name and score to GhostFetch.
 */
#include "game/ghost/GhostRowButton.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/ghost/GhostFetch.h"
#include "game/online/VerifiedRows.h"

namespace qv {

void GhostRowButton::Awake() {
    Button* press = gameObject()->GetComponent<Button>();
    if (!press) return;
    press->onClick.RemoveAllListeners();
    // The listener holds a Ref and asks it at each press, so a press does nothing once the Ref
    // yields no component.
    press->onClick.AddListener([ref = Ref<GhostRowButton>(this)] {
        if (GhostRowButton* b = ref.get()) b->ButtonRace();
    });
}

void GhostRowButton::ButtonRace() {
    Transform* row = transform().parent();
    Transform* name = row ? row->Find("Name") : nullptr;
    Transform* score = row ? row->Find("Score") : nullptr;
    const Text* nameText = name ? name->gameObject()->GetComponent<Text>() : nullptr;
    const Text* scoreText = score ? score->gameObject()->GetComponent<Text>() : nullptr;
    GhostFetch* fetch = GhostFetch::Find();
    if (!nameText || !scoreText || !fetch) return;
    char* end = nullptr;
    const long long value = std::strtoll(scoreText->text.c_str(), &end, 10);
    // Tests whether digits were read, not whether the value is 0: a score of "0" is a real row,
    // while "..." leaves end at the start.
    if (end == scoreText->text.c_str()) return;  // a row still loading
    // A verified row's name carries the board's mark in front; the server knows it without.
    std::string rowName = nameText->text;
    if (rowName.starts_with(VerifiedRows::kMark))
        rowName.erase(0, std::string(VerifiedRows::kMark).size());
    fetch->RaceRow(rowName, value);
}

}  // namespace qv
