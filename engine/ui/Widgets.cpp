/*
 * Holds the behaviour of the interactive widgets: whether they accept input, how a slider maps
 * pointer positions to values, and how a text field edits and shows UTF-8 text. Values change
 * through SetValue and SetText, which notify listeners only on a real change. The visuals follow
 * later, in Slider::LateUpdate and InputField::Update, which read the stored state.
 */
#include "engine/ui/Widgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Wiring.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace qv {

// One non-interactable CanvasGroup on the object itself or on an ancestor is enough to disable it.
bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const Transform* t = &gameObject()->transform(); t; t = t->parent())
        if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && !g->interactable)
            return false;
    return true;
}

Color Selectable::tint() const {
    if (!IsInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Button::OnPointerClick(const PointerData&) {
    Press();
}

void Button::Press() {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    if (onClick.size() == 0 && wiring::kTrace)
        wiring::Report("Button::Press", gameObject(), "no listener");
    onClick.Invoke();
}

float Slider::normalizedValue() const {
    return maxValue > minValue ? Mathf::Clamp01((value_ - minValue) / (maxValue - minValue)) : 0;
}

void Slider::SetValueWithoutNotify(float v) {
    // Taking the smaller and larger bound first keeps the clamp valid when minValue is above
    // maxValue.
    v = Mathf::Clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::nearbyint(v);
    value_ = v;
}

void Slider::SetValue(float v) {
    float before = value_;
    SetValueWithoutNotify(v);
    // Compared after clamping and rounding, so dragging on past the end of the slider does not
    // notify again.
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetFromPointer(const PointerData& p) {
    if (!IsInteractable()) return;
    RectTransform* area = GetComponent<RectTransform>();
    // The fill's own rectangle changes with the value, so its parent is the stable track to
    // measure against, and the one the fill's anchors refer to.
    if (fillRect && fillRect->parentRect()) area = fillRect->parentRect();
    if (!area) return;
    Vector2 local = area->ScreenToLocal(p.position);
    Rect r = area->rect();
    // For a track 200 wide starting at -100, a local x of -50 gives 0.25, which is 2.5 on a range
    // of 0 to 10.
    float t = r.width > 0 ? Mathf::Clamp01((local.x - r.x) / r.width) : 0;
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(const PointerData& p) {
    Selectable::OnPointerDown(p);
    SetFromPointer(p);
}

void Slider::OnDrag(const PointerData& p) {
    SetFromPointer(p);
}

void Slider::LateUpdate() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin = {0, f->anchorMin.y};
        f->anchorMax = {t, f->anchorMax.y};
    }
    if (RectTransform* h = handleRect.get()) {
        h->anchorMin = {t, h->anchorMin.y};
        h->anchorMax = {t, h->anchorMax.y};
    }
}

void InputField::SetText(const std::string& t) {
    std::string v = t;
    if (characterLimit > 0) {
        // Count code points, not bytes.
        size_t cps = 0, i = 0;
        // Bytes of the form 10xxxxxx continue a code point and are not counted. The loop stops at
        // the first byte of the one over the limit, so with a limit of 2, "aéb" is cut after the
        // third byte and é stays whole.
        for (; i < v.size(); ++i)
            if ((static_cast<unsigned char>(v[i]) & 0xC0) != 0x80 && ++cps > size_t(characterLimit))
                break;
        v.resize(i);
    }
    if (v == text_) return;
    text_ = v;
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused_ = true;
    caretTime_ = 0;
}

void InputField::DeactivateInputField() {
    // Keeps onEndEdit to one call per focus, however often this is called.
    if (!focused_) return;
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::AppendText(const std::string& utf8) {
    std::string clean;
    // The cast matters where char is signed: bytes of multi-byte characters would be negative and
    // get dropped.
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            clean += c;  // no control characters
    if (!clean.empty()) SetText(text_ + clean);
}

void InputField::Backspace() {
    held_ = 0;
    if (text_.empty()) return;
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    SetText(text_.substr(0, i));
}

// Deletes fall due at kRepeatDelay and every kRepeatInterval after it. If those were 0.5 and 0.1,
// a step from 0.45 to 0.65 would delete twice, and a later step skips the instants at or before
// `before`.
void InputField::HoldBackspace(float seconds) {
    const float before = held_;
    held_ += seconds;
    // Every repeat instant passed in this step deletes once.
    for (float at = kRepeatDelay; at <= held_ && !text_.empty(); at += kRepeatInterval) {
        if (at <= before) continue;
        // Backspace resets `held_`, so the running time is put back after each delete.
        const float keep = held_;
        Backspace();
        held_ = keep;
    }
}

// Trims whole code points until the text fits: from the front when keepEnd is set, which keeps the
// caret in view, otherwise from the back with an ellipsis added. Measuring writes each candidate
// into the text component, so the caller has to set the final text afterwards.
std::string InputField::FitToBox(const std::string& shown, bool keepEnd) const {
    Text* t = textComponent.get();
    auto* box = t ? t->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!box || box->rect().width <= 0) return shown;
    const float width = box->rect().width;
    auto fits = [&](const std::string& s) {
        t->text = s;
        return t->PreferredSize(-1).x <= width;
    };
    if (fits(shown)) return shown;
    std::string s = shown;
    auto isStart = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; };
    if (keepEnd) {
        while (!s.empty() && !fits(s)) {
            size_t next = 1;
            while (next < s.size() && !isStart(s[next])) ++next;
            s.erase(0, next);
        }
        return s;
    }
    const std::string more = "\u2026";
    while (!s.empty() && !fits(s + more)) {
        size_t last = s.size() - 1;
        while (last > 0 && !isStart(s[last])) --last;
        s.resize(last);
    }
    return s + more;
}

void InputField::Update() {
    caretTime_ += Time::unscaledDeltaTime();
    if (Text* t = textComponent.get()) {
        // Measured again only when the text, the focus or the box changes.
        const float width = t->gameObject()->GetComponent<RectTransform>()
                                ? t->gameObject()->GetComponent<RectTransform>()->rect().width
                                : 0;
        if (text_ != fittedText_ || focused_ != fittedFocus_ || width != fittedWidth_) {
            fitted_ = focused_ ? FitToBox(text_ + "|", true) : FitToBox(text_, false);
            fittedText_ = text_;
            fittedFocus_ = focused_;
            fittedWidth_ = width;
        }
        // The caret's place is kept while it blinks off, so the text does not jump.
        const bool caret = std::fmod(caretTime_, 1.0f) < 0.5f;
        // The caret is a single byte at the end of `fitted_`, so dropping one byte hides it.
        t->text = focused_ && !caret ? fitted_.substr(0, fitted_.size() - 1) : fitted_;
    }
    if (Graphic* p = placeholder.get()) p->gameObject()->SetActive(text_.empty() && !focused_);
}

}  // namespace qv
