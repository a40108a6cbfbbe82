#include "game/ghost/GhostRowButton.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/ghost/GhostFetch.h"

namespace qv {

void GhostRowButton::Awake() {
    Button* press = gameObject()->GetComponent<Button>();
    if (!press) return;
    press->onClick.RemoveAllListeners();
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
    if (end == scoreText->text.c_str()) return;  // a row still loading
    fetch->RaceRow(nameText->text, value);
}

}  // namespace qv
