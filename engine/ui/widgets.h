#pragma once
// Interactive widgets: button, toggle (and toggle group), slider, input field and
// drop-down. Each is a Selectable: it can be made non-interactable (also by a canvas
// group above it with interactable off) and tints its target graphic: the graphic's
// colour is multiplied by pressedColor while pressed and by disabledColor while not
// interactable, and restored otherwise.
//
// Template fields (every widget has the Selectable ones):
//   "Selectable": interactable (bool), targetGraphic ({"$ref"} to a graphic),
//                 normalColor, pressedColor, disabledColor (colours)
//   "Button":     onClick (bindings)
//   "Toggle":     isOn (bool), graphic ({"$ref"}: shown while on), group ({"$ref"} to a
//                 ToggleGroup), onValueChanged (bindings, bool argument)
//   "ToggleGroup": allowSwitchOff (bool)
//   "Slider":     minValue / min, maxValue / max (floats), wholeNumbers (bool),
//                 value (float), direction ("LeftToRight" | "RightToLeft" |
//                 "BottomToTop" | "TopToBottom"), fillRect, handleRect ({"$ref"}),
//                 onValueChanged (bindings, float argument)
//   "InputField": text (string), characterLimit (int, code points; 0: none),
//                 textComponent ({"$ref"} to a Text), placeholder ({"$ref"} to a
//                 graphic, shown while the text is empty), password (bool: the text
//                 component shows one bullet per character), onValueChanged,
//                 onEndEdit (bindings, string argument)
//   "Dropdown":   options (list of strings), value (int), captionText ({"$ref"} to a
//                 Text), itemHeight (float; 0: the drop-down's height),
//                 onValueChanged (bindings, int argument)
// Operations: "SetInteractable" (bool) on all; Toggle "SetIsOn" (bool); Slider
// "SetValue" (float); InputField "SetText" (string); Dropdown "SetValue" (int),
// "Show", "Hide".
//
// The input field counts its character limit in Unicode code points (a Chinese
// character is one), takes text input while it has the keyboard focus (a click gives
// it; Enter or a press elsewhere ends the edit and fires onEndEdit) and removes one
// code point per Backspace. While focused it shows a caret at the insertion point, the
// end of the text (Text::caretIndex), blinking on the game clock: shown for
// kCaretBlinkSeconds from the focus and from every edit, then hidden as long, and so on.
// The drop-down shows its options as a list of items below
// itself (a child object "Dropdown List") on click; a click on an item selects it and
// a press elsewhere closes the list.
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/graphic.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"

namespace engine {

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  bool interactable = true;
  Graphic* targetGraphic = nullptr;
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Interactable, active and enabled, and no canvas group above forbids it.
  bool isInteractable() const;
  void setInteractable(bool on);
  bool isPressed() const { return pressed_; }

  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 protected:
  void refreshTint();

 private:
  enum class State { Normal, Pressed, Disabled };
  State currentState() const;
  void restoreTint();
  bool pressed_ = false;
  bool tinted_ = false;
  Graphic* tintedGraphic_ = nullptr;
  Color baseColor_;
  State applied_ = State::Normal;
};

class Button : public Selectable, public PointerClickHandler {
 public:
  Event<> onClick;
  void onPointerClick(const PointerEvent& e) override;
};

class Toggle;

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  bool anyTogglesOn() const;
  std::vector<Toggle*> activeToggles() const;
  void setAllTogglesOff();
  // Called by toggles.
  void registerToggle(Toggle* t);
  void unregisterToggle(Toggle* t);
  void notifyToggleOn(Toggle* t);
  void onDestroy() override;

 private:
  std::vector<Toggle*> toggles_;
};

class Toggle : public Selectable, public PointerClickHandler {
 public:
  bool isOn = false;  // read it; change it with setIsOn
  Graphic* graphic = nullptr;
  ToggleGroup* group = nullptr;
  Event<bool> onValueChanged;

  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);
  void setGroup(ToggleGroup* g);

  void onPointerClick(const PointerEvent& e) override;
  void onCreate() override;
  void onEnable() override;
  void onDestroy() override;

 private:
  friend class ToggleGroup;
  void set(bool on, bool notify);
  void showGraphic();
  ToggleGroup* registeredGroup_ = nullptr;
};

class Slider : public Selectable, public DragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  SceneObject* fillRect = nullptr;
  SceneObject* handleRect = nullptr;
  Event<float> onValueChanged;

  float value() const { return value_; }
  // Clamps to [minValue, maxValue] (rounded with wholeNumbers); fires onValueChanged
  // when the value changed.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float n);
  // Lays out the fill and handle rectangles for the current value.
  void updateVisuals();
  // The value for a screen point over the slider's track.
  bool valueAt(Vec2 screenPos, float& out) const;

  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onEnable() override;

  // Sets the stored value as read from a template (clamped when enabled).
  void setRawValue(float v) { value_ = v; }

 private:
  float clampValue(float v) const;
  void set(float v, bool notify);
  bool reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  }
  int axis() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
  }
  float value_ = 0;
};

class InputField : public Selectable, public PointerClickHandler, public FocusHandler {
 public:
  int characterLimit = 0;  // code points; 0: no limit
  Text* textComponent = nullptr;
  Graphic* placeholder = nullptr;
  // Password mode: the text component draws one bullet (U+2022) per code point; the
  // field's text stays as typed.
  bool password = false;
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  // Sets the text (cut to the character limit); fires onValueChanged when it changed.
  void setText(const std::string& s);
  void setTextWithoutNotify(const std::string& s);
  bool isFocused() const { return focused_; }
  // Takes the keyboard focus.
  void activate();
  // Ends the edit: drops the focus and fires onEndEdit.
  void deactivate();

  static constexpr double kCaretBlinkSeconds = 0.5;

  void onPointerClick(const PointerEvent& e) override;
  void onTextInput(const std::string& utf8) override;
  void onKey(Key key) override;
  void onFocusLost() override;
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

  void setRawText(std::string s) { text_ = std::move(s); }

 private:
  void set(std::string s, bool notify);
  void updateDisplay();
  // Shows the caret on the text component while focused, in the blink's on phase.
  void updateCaret();
  std::string text_;
  bool focused_ = false;
  double caretSince_ = 0;  // game time of the focus or the last edit
};

class Dropdown : public Selectable, public PointerClickHandler, public FocusHandler {
 public:
  std::vector<std::string> options;
  Text* captionText = nullptr;
  float itemHeight = 0;
  Event<int> onValueChanged;

  int value() const { return value_; }
  // Clamps to the options; fires onValueChanged when it changed.
  void setValue(int v);
  void setValueWithoutNotify(int v);
  void addOptions(const std::vector<std::string>& more);
  void clearOptions();
  // Shows the caption for the current value.
  void refreshShownValue();
  void show();
  void hide();
  bool isShown() const { return list_ != nullptr; }
  SceneObject* listObject() const { return list_; }

  void onPointerClick(const PointerEvent& e) override;
  void onFocusLost() override;
  void onEnable() override;
  void onDisable() override;

  void setRawValue(int v) { value_ = v; }

 private:
  friend class DropdownItem;
  void select(int index);
  void set(int v, bool notify);
  int value_ = 0;
  SceneObject* list_ = nullptr;
};

// One entry of a shown drop-down list (made by Dropdown::show).
class DropdownItem : public Component, public PointerClickHandler {
 public:
  Dropdown* dropdown = nullptr;
  int index = 0;
  void onPointerClick(const PointerEvent& e) override;
};

}  // namespace engine
