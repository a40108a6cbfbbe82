/*
 * Keeps a fixed set of paper chips falling for as long as the component is enabled. The chips are
 * created on the first enable and reused after that: a chip that drops below the bottom edge is
 * launched again from above the top, so nothing is created or destroyed during the shower. Motion
 * is held in the chip records and copied to the rectangles in each update, on unscaled time, so a
 * slowed or paused game does not freeze it.
 */
#include "content/ui/LeaderboardConfetti.h"

#include <cmath>

#include "content/ui/LeaderboardArt.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

namespace qv {

namespace {
// Launch draws its index with the bounds 0 and 6, so a change in the number of colours must be
// made there too.
const Color kColors[] = {{1.0f, 0.32f, 0.36f, 1},  {1.0f, 0.80f, 0.16f, 1},
                         {0.30f, 0.85f, 0.45f, 1}, {0.30f, 0.62f, 1.00f, 1},
                         {0.85f, 0.42f, 1.00f, 1}, {1.0f, 0.55f, 0.15f, 1}};
constexpr float kHalfWidth = 260, kTop = 430, kBottom = -440;
}  // namespace

void LeaderboardConfetti::OnEnable() {
    // Changing count after the first enable has no effect, because the chips are made only while
    // the list is empty.
    if (chips_.empty()) {
        for (int i = 0; i < count; ++i) {
            RectTransform* rt = CreateUIRect(world(), "Chip", &transform(), {0, 0}, {10, 15});
            auto* image = rt->gameObject()->AddComponent<UIImage>();
            image->sprite = board::Confetti();
            // Chips cover the page, so they must let presses through to the buttons beneath.
            image->raycastTarget = false;
            Chip chip;
            chip.image = image;
            chips_.push_back(chip);
        }
    }
    for (Chip& chip : chips_) Launch(chip, false);
}

void LeaderboardConfetti::Launch(Chip& chip, bool fromTop) {
    // The first wave starts spread over the upper screen, so the page opens mid-shower.
    chip.position = {
        Random::ForLooks(-kHalfWidth, kHalfWidth),
        fromTop ? kTop + Random::ForLooks(0.0f, 40.0f) : Random::ForLooks(-150.0f, kTop + 250.0f)};
    chip.velocity = {Random::ForLooks(-40.0f, 40.0f), Random::ForLooks(-160.0f, -60.0f)};
    chip.spin = Random::ForLooks(-360.0f, 360.0f);
    chip.angle = Random::ForLooks(0.0f, 360.0f);
    chip.sway = Random::ForLooks(20.0f, 60.0f);
    // A random start within one full turn of the sine keeps the chips from swaying in step.
    chip.phase = Random::ForLooks(0.0f, 6.28f);
    if (chip.image) {
        chip.image->color = kColors[Random::ForLooks(0, 6)];
        const float s = Random::ForLooks(0.7f, 1.3f);
        chip.image->transform().SetLocalScale({s, s, 1});
        chip.image->gameObject()->SetActive(true);
    }
}

void LeaderboardConfetti::Update() {
    const float dt = Time::unscaledDeltaTime();
    for (Chip& chip : chips_) {
        if (!chip.image || !chip.image->gameObject()->activeSelf()) continue;
        // Paper falls at a terminal speed; the sway is what makes it flutter.
        chip.velocity.y = std::max(chip.velocity.y - gravity * dt, -220.0f);
        // Three radians a second makes one sway last about 2.1 seconds.
        chip.phase += dt * 3;
        chip.position +=
            Vector2{chip.velocity.x + std::sin(chip.phase) * chip.sway, chip.velocity.y} * dt;
        chip.angle += chip.spin * dt;
        if (chip.position.y < kBottom) {
            // The fresh position reaches the rectangle in the next update.
            Launch(chip, true);
            continue;
        }
        if (auto* rt = chip.image->GetComponent<RectTransform>())
            rt->anchoredPosition = chip.position;
        chip.image->transform().SetLocalRotation(Quaternion::Euler({0, 0, chip.angle}));
    }
}

}  // namespace qv
