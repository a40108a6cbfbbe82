#pragma once
// The interactive UI pieces: button, slider, input field and touch area.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace qv {

class RectTransform;

// A list of listeners, called in order.
template <class... Args>
class UIEvent {
public:
    void AddListener(std::function<void(Args...)> f) { listeners_.push_back(std::move(f)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke(Args... args) const {
        auto copy = listeners_;  // a listener may add or clear listeners
        for (auto& f : copy) f(args...);
    }
    size_t size() const { return listeners_.size(); }

private:
    std::vector<std::function<void(Args...)>> listeners_;
};

// Tints its target graphic by state and can be switched off.
class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    template <class V>
    void Reflect(V& v) {
        v("interactable", interactable)("targetGraphic", targetGraphic)("normalColor", normalColor)(
            "pressedColor", pressedColor)("disabledColor", disabledColor);
    }
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }
    // Multiplied into the target graphic's colour while drawing.
    Color tint() const;
    void OnPointerDown(const PointerData&) override { pressed_ = true; }
    void OnPointerUp(const PointerData&) override { pressed_ = false; }
    void OnDisable() override { pressed_ = false; }

protected:
    bool pressed_ = false;
};

class Button : public Selectable {
    QV_COMPONENT(Button)
public:
    UIEvent<> onClick;
    void OnPointerClick(const PointerData&) override;
    // Same as a player's tap: used by scripts and the bot too.
    void Press();
};

class Slider : public Selectable {
    QV_COMPONENT(Slider)
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    UIEvent<float> onValueChanged;

    template <class V>
    void Reflect(V& v) {
        Selectable::Reflect(v);
        v("fillRect", fillRect)("handleRect", handleRect)("minValue", minValue)(
            "maxValue", maxValue)("wholeNumbers", wholeNumbers)("value", value_);
    }
    float value() const { return value_; }
    void SetValue(float v);  // raises onValueChanged when it changes
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void OnPointerDown(const PointerData& p) override;
    void OnDrag(const PointerData& p) override;
    bool WantsDrag() const override { return true; }
    void LateUpdate() override;  // places fill and handle

private:
    void SetFromPointer(const PointerData& p);
    float value_ = 0;
};

class InputField : public Selectable {
    QV_COMPONENT(InputField)
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // 0: none
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    template <class V>
    void Reflect(V& v) {
        Selectable::Reflect(v);
        v("textComponent", textComponent)("placeholder", placeholder)(
            "characterLimit", characterLimit)("text", text_);
    }
    const std::string& text() const { return text_; }
    void SetText(const std::string& t);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    void OnPointerClick(const PointerData&) override { ActivateInputField(); }
    // Typed text and editing keys, fed by the event system while focused.
    void AppendText(const std::string& utf8);
    void Backspace();  // the key going down: one character, and the repeat starts over
    // The key held on for `seconds` more: after a short delay it repeats, as a keyboard does.
    void HoldBackspace(float seconds);
    // Caret blink and the shown text: the end where the caret is while editing, the start
    // otherwise, cut to the box so a long path never runs out of its field.
    void Update() override;

    static constexpr float kRepeatDelay = 0.5f, kRepeatInterval = 0.05f;

private:
    std::string FitToBox(const std::string& shown, bool keepEnd) const;
    std::string text_;
    bool focused_ = false;
    float caretTime_ = 0;
    float held_ = 0;
    std::string fitted_, fittedText_;  // the shown text and what it was fitted from
    bool fittedFocus_ = false;
    float fittedWidth_ = -1;
};

// A surface that reports press, drag and release in screen pixels (swipes).
class TouchArea : public Component, public PointerHandler {
    QV_COMPONENT(TouchArea)
public:
    UIEvent<Vector2> onPress;
    UIEvent<Vector2> onDrag;
    UIEvent<Vector2> onRelease;
    void OnPointerDown(const PointerData& p) override { onPress.Invoke(p.position); }
    void OnDrag(const PointerData& p) override { onDrag.Invoke(p.position); }
    void OnPointerUp(const PointerData& p) override { onRelease.Invoke(p.position); }
    bool WantsDrag() const override { return true; }
};

}  // namespace qv
