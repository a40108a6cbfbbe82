/*
 * Switches a board's panel between its loading, empty and failed looks. The public calls record
 * the state and turn the panel on; the two that end a wait go through a shared note step, which
 * differs only in whether the retry button shows.
 */
#include "game/online/BoardNotice.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/state/TextLoading.h"

namespace qv {

void BoardNotice::ShowLoading() {
    state_ = State::loading;
    gameObject()->SetActive(true);
    if (spinner) spinner->SetActive(true);
    if (retry) retry->gameObject()->SetActive(false);
    gameObject()->SendMessage("CallStart");  // restarts the animated loading text
}

void BoardNotice::ShowEmpty(const std::string& text) {
    state_ = State::empty;
    ShowNote(text, false);
}

void BoardNotice::ShowFailed(const std::string& text, const std::string& retryText) {
    state_ = State::failed;
    ShowNote(text, true);
    // A panel without a retry button, or a button without a text under it, still shows the note.
    if (Text* caption = retry ? retry->gameObject()->GetComponentInChildren<Text>(true) : nullptr)
        caption->text = retryText;
}

void BoardNotice::ShowNote(const std::string& text, bool withRetry) {
    gameObject()->SetActive(true);
    // The dots would otherwise keep rewriting the note.
    if (auto* dots = gameObject()->GetComponent<TextLoading>()) dots->CancelInvoke();
    if (spinner) spinner->SetActive(false);
    if (retry) retry->gameObject()->SetActive(withRetry);
    if (Text* t = label) t->text = text;
}

}  // namespace qv
