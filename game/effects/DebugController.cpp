/*
 * Awake publishes the label through Modules::textDebug, and Start picks one repeating job: append
 * the frame rate or just trim. Both jobs pass the text through LastLines, so lines added elsewhere
 * are cut at the next run, not at once.
 */
#include "game/effects/DebugController.h"

#include <sstream>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Input.h"
#include "game/state/Modules.h"

namespace qv {

void DebugController::Awake() {
    Modules::textDebug = textDebug;
}

void DebugController::Start() {
    // The job is chosen once, so changing checkFPS later does not switch it.
    if (checkFPS)
        InvokeRepeating("ShowFPS", 1, 1);
    else
        InvokeRepeating("ClearText", 3, 3);
}

void DebugController::Update() {
    const Input* input = Input::Current();
    Text* label = textDebug.get();
    if (input && label && input->GetKeyDown(Key::F3))
        label->gameObject()->SetActive(!label->gameObject()->activeSelf());
}

void DebugController::ShowFPS() {
    Text* label = textDebug.get();
    const float frame = Time::smoothDeltaTime();
    if (!label || frame <= 0) return;
    std::ostringstream fps;
    fps << 1.0f / frame;
    label->text += "\nFPS:" + fps.str();
    label->text = LastLines(label->text);
}

void DebugController::ClearText() {
    if (Text* label = textDebug.get()) label->text = LastLines(label->text);
}

std::string DebugController::LastLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    // getline does not report the empty line after a final newline; adding it here keeps that
    // newline when the text is cut.
    if (!text.empty() && text.back() == '\n') lines.emplace_back();
    // Returning here also keeps the unsigned subtractions below from wrapping.
    if (lines.size() <= kMaxLines) return text;
    std::string out;
    // With 32 lines this starts at index 2 and keeps 2 to 31.
    for (size_t i = lines.size() - kMaxLines; i < lines.size(); ++i) {
        if (i > lines.size() - kMaxLines) out += '\n';
        out += lines[i];
    }
    return out;
}

}  // namespace qv
