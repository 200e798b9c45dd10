/*
 * Implements the interactive controls (tinted selectables, buttons, toggles, sliders, text entry
 * and drop-down lists) and registers them, with the scroll and layout components, for templates.
 * User input and the public setters meet in a control's set(), which stores the new value, updates
 * the visuals and only then invokes the change event; the WithoutNotify setters skip that event.
 * Overrides of Selectable's onEnable, onDisable and onFrame call the base first, since it keeps
 * the tint in step. InputField and Dropdown also take the EventSystem's focus while in use and
 * give it back when they finish.
 */
#include "engine/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/utf8.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/registration.h"
#include "engine/ui/scroll.h"

namespace engine {
namespace {

// Multiplies alpha as well as colour, so a tint can fade a graphic; white leaves the colour
// unchanged, which refreshTint() relies on.
Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The valid code points of `s`, without control characters when `dropControls`.
// `bad` tells whether anything was dropped for being invalid UTF-8.
std::string cleanUtf8(const std::string& s, bool dropControls, bool& bad) {
  std::string out;
  bad = false;
  for (std::size_t i = 0; i < s.size();) {
    // Zero means no valid sequence starts here. Skipping a single byte lets the scan pick up again
    // at the next valid character instead of losing what follows.
    std::size_t n = utf8SequenceLength(s, i);
    if (n == 0) {
      bad = true;
      ++i;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(s[i]);
    // Control characters are one byte long: those below 0x20 and 0x7F. Typed text drops them, line
    // breaks included, while set() keeps them so that code can supply text of several lines.
    if (!(dropControls && n == 1 && (c < 0x20 || c == 0x7F))) out.append(s, i, n);
    i += n;
  }
  return out;
}

// The first `count` code points of valid UTF-8.
std::string firstCodePoints(const std::string& s, std::size_t count) {
  // Counts lead bytes, since continuation bytes have the form 10xxxxxx, and cuts just before the
  // lead byte that would exceed the count. For "héy" and 2, the leads are at bytes 0, 1 and 3, so
  // the first three bytes are returned. A shorter string comes back whole.
  std::size_t seen = 0;
  for (std::size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && seen++ == count) return s.substr(0, i);
  return s;
}

// Removes bytes from the end up to and including a lead byte, so a character of several bytes goes
// as a unit: for "é" (C3 A9) both bytes are removed. An empty string stays empty.
void popCodePoint(std::string& s) {
  while (!s.empty()) {
    unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

}  // namespace

// ---------------------------------------------------------------- Selectable

bool Selectable::isInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  // The walk starts at the control's own object and goes up to the root. One enabled CanvasGroup
  // with interactable off is enough to block the control, whatever the groups above or below it
  // say.
  for (SceneObject* o = object(); o; o = o->parent())
    for (auto* g : o->getComponents<CanvasGroup>())
      if (g->enabled() && !g->interactable) return false;
  return true;
}

void Selectable::setInteractable(bool on) {
  interactable = on;
  // Forgets a press in progress, so the control does not come back looking pressed when it is made
  // interactable again.
  if (!on) pressed_ = false;
  // An inactive control has had its tint removed by onDisable(); onEnable() applies the right one
  // later.
  if (isActiveAndEnabled()) refreshTint();
}

// Disabled wins over Pressed, so a control blocked in the middle of a press shows the disabled
// colour.
Selectable::State Selectable::currentState() const {
  if (!isInteractable()) return State::Disabled;
  return pressed_ ? State::Pressed : State::Normal;
}

// Puts back the colour saved before tinting and forgets the graphic, so the next tint saves a
// fresh base colour. Does nothing to a graphic that is not tinted.
void Selectable::restoreTint() {
  if (tinted_ && tintedGraphic_) tintedGraphic_->color = baseColor_;
  tinted_ = false;
  tintedGraphic_ = nullptr;
}

// Tints from the saved base colour, not from the colour on show, so repeated calls do not darken
// the graphic step by step. With a base red of 0.8 and a tint of 0.5 the result stays 0.4; working
// from the shown colour would give 0.2 the second time.
void Selectable::refreshTint() {
  // When the target was swapped, the old graphic gets its own colour back before the new one is
  // touched.
  if (tintedGraphic_ != targetGraphic) restoreTint();
  State s = currentState();
  applied_ = s;
  if (!targetGraphic) return;
  Color tint = s == State::Normal    ? normalColor
               : s == State::Pressed ? pressedColor
                                     : disabledColor;
  // A white tint means no tint: the graphic is let go with its own colour, and colour changes made
  // by other code then last. Changes made during a tint are overwritten when it is restored.
  if (tint == Color::white()) {
    restoreTint();
    return;
  }
  // The base is saved only on the way from untinted to tinted; going from Pressed to Disabled
  // keeps the first one.
  if (!tinted_) {
    baseColor_ = targetGraphic->color;
    tinted_ = true;
    tintedGraphic_ = targetGraphic;
  }
  targetGraphic->color = multiply(baseColor_, tint);
}

void Selectable::onPointerDown(const PointerEvent&) {
  if (!isInteractable()) return;
  pressed_ = true;
  refreshTint();
}

// Has no isInteractable() test, so a control blocked while held down still drops its pressed
// state.
void Selectable::onPointerUp(const PointerEvent&) {
  pressed_ = false;
  refreshTint();
}

void Selectable::onEnable() { refreshTint(); }

// The graphic is left in its own colour while the control is off, and applied_ matches that
// untinted look.
void Selectable::onDisable() {
  pressed_ = false;
  restoreTint();
  applied_ = State::Normal;
}

// Polls for changes that arrive without a callback, such as a CanvasGroup further up being
// switched or targetGraphic being replaced. While untinted, tintedGraphic_ is null and is compared
// with null, so an idle control does no work here.
void Selectable::onFrame() {
  if (currentState() != applied_ || tintedGraphic_ != (tinted_ ? targetGraphic : nullptr))
    refreshTint();
}

// ---------------------------------------------------------------- Button

void Button::onPointerClick(const PointerEvent&) {
  // Tested again at the click, because the control may have been blocked since the press.
  if (isInteractable()) onClick.invoke();
}

// ---------------------------------------------------------------- Toggle

bool ToggleGroup::anyTogglesOn() const { return !activeToggles().empty(); }

std::vector<Toggle*> ToggleGroup::activeToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles_)
    if (t->isOn && t->isActiveAndEnabled()) out.push_back(t);
  return out;
}

void ToggleGroup::setAllTogglesOff() {
  // Works on a copy because set() runs listeners, which may add toggles to the group or remove
  // them and so invalidate the iteration. allowSwitchOff is not consulted: it limits clicks, not
  // code.
  auto copy = toggles_;
  for (Toggle* t : copy) t->set(false, true);
}

// Ignores null and duplicates, so a toggle may register again without being handled twice.
void ToggleGroup::registerToggle(Toggle* t) {
  if (t && std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::unregisterToggle(Toggle* t) { std::erase(toggles_, t); }

// Keeps at most one toggle of the group on by switching off the others. Their onValueChanged
// events fire even if the winner was set without notification. There is no endless recursion,
// since set() calls back here only when turning a toggle on.
void ToggleGroup::notifyToggleOn(Toggle* on) {
  auto copy = toggles_;
  for (Toggle* t : copy)
    if (t != on && t->isOn) t->set(false, true);
}

// Cuts the links from the toggles' side so that none calls into a destroyed group. The group field
// is cleared only if it still names this group, as it may already point to another that the toggle
// has yet to join.
void ToggleGroup::onDestroy() {
  for (Toggle* t : toggles_) {
    if (t->group == this) t->group = nullptr;
    t->registeredGroup_ = nullptr;
  }
  toggles_.clear();
}

void Toggle::setIsOn(bool on) { set(on, true); }
void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

// Leaves the group last joined, not the one in the group field: that field can be written
// directly, and registeredGroup_ records where the toggle is really listed.
void Toggle::setGroup(ToggleGroup* g) {
  if (registeredGroup_) registeredGroup_->unregisterToggle(this);
  group = g;
  registeredGroup_ = g;
  if (g) {
    g->registerToggle(this);
    // A toggle that is on when it joins takes over, switching off the one that was on before.
    if (isOn && isActiveAndEnabled()) g->notifyToggleOn(this);
  }
}

void Toggle::set(bool on, bool notify) {
  // Catches up with a direct write to the group field before the group's rule is applied.
  if (group != registeredGroup_) setGroup(group);
  // No change means no event, but the graphic is still refreshed because isOn can also be written
  // directly.
  if (isOn == on) {
    showGraphic();
    return;
  }
  // Stored before the group is told. The other toggles then switch off and send their events
  // first, so a listener of this toggle finds the group already settled.
  isOn = on;
  if (on && registeredGroup_) registeredGroup_->notifyToggleOn(this);
  showGraphic();
  if (notify) onValueChanged.invoke(isOn);
}

void Toggle::showGraphic() {
  if (graphic) graphic->setEnabled(isOn);
}

void Toggle::onPointerClick(const PointerEvent&) {
  if (!isInteractable()) return;
  // In a group without allowSwitchOff, clicking the toggle that is on does nothing, so a user
  // cannot leave the group with none selected. setIsOn(false) from code still can.
  if (isOn && registeredGroup_ && !registeredGroup_->allowSwitchOff) return;
  setIsOn(!isOn);
}

// Joins the group without switching others off; that waits for onEnable(). Setting
// registeredGroup_ here keeps onEnable() from joining a second time.
void Toggle::onCreate() {
  if (group) {
    registeredGroup_ = group;
    group->registerToggle(this);
  }
  showGraphic();
}

// Both branches apply the one-on rule: setGroup() does it while joining, and the second branch
// does it for a toggle that is already a member.
void Toggle::onEnable() {
  Selectable::onEnable();
  if (group != registeredGroup_)
    setGroup(group);
  else if (isOn && registeredGroup_)
    registeredGroup_->notifyToggleOn(this);
  showGraphic();
}

// Leaves the group so its list does not keep a pointer to a destroyed toggle.
void Toggle::onDestroy() {
  if (registeredGroup_) registeredGroup_->unregisterToggle(this);
  registeredGroup_ = nullptr;
}

// ---------------------------------------------------------------- Slider

float Slider::clampValue(float v) const {
  // Sorted, because minValue may be larger than maxValue for a slider that counts down.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // NaN and both infinities become the lower bound; clamping alone would not get rid of NaN.
  if (!std::isfinite(v)) v = lo;
  v = clampf(v, lo, hi);
  // Rounding can leave the range, so the result is clamped to the whole numbers inside it. For 0.5
  // to 3.7, the value 3.7 rounds to 4 and comes back to 3. The inner max keeps the clamp bounds in
  // order.
  if (wholeNumbers)
    v = clampf(std::round(v), std::ceil(lo), std::max(std::ceil(lo), std::floor(hi)));
  return v;
}

void Slider::set(float v, bool notify) {
  float nv = clampValue(v);
  // Visuals are redrawn even for an equal value, since the range, direction or linked rectangles
  // may have changed.
  if (nv == value_) {
    updateVisuals();
    return;
  }
  value_ = nv;
  updateVisuals();
  if (notify) onValueChanged.invoke(value_);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

// Uses the signed range, so reversed limits work: from 10 to 0, the value 2.5 gives -7.5 / -10 =
// 0.75. A range close to zero returns 0 instead of dividing.
float Slider::normalizedValue() const {
  float range = maxValue - minValue;
  if (std::fabs(range) < 1e-9f) return 0;
  return clamp01((value_ - minValue) / range);
}

void Slider::setNormalizedValue(float n) { setValue(lerpf(minValue, maxValue, clamp01(n))); }

// Moves the fill and handle by their anchors along the slider's axis and leaves the other axis as
// it was. At 0.3 in a reversed direction, t is 0.7: the fill spans 0.7 to 1 and the handle sits at
// 0.7.
void Slider::updateVisuals() {
  float n = normalizedValue();
  float t = reversed() ? 1 - n : n;
  int a = axis();
  auto setAxis = [a](Vec2& v, float x) { (a == 0 ? v.x : v.y) = x; };
  if (fillRect) {
    Vec2 lo = fillRect->anchorMin(), hi = fillRect->anchorMax();
    setAxis(lo, reversed() ? t : 0);
    setAxis(hi, reversed() ? 1 : t);
    fillRect->setAnchors(lo, hi);
  }
  if (handleRect) {
    Vec2 lo = handleRect->anchorMin(), hi = handleRect->anchorMax();
    setAxis(lo, t);
    setAxis(hi, t);
    handleRect->setAnchors(lo, hi);
  }
}

// The inverse of updateVisuals(). Anchors are fractions of the parent, so the track is the
// handle's parent, else the fill's, else the slider's own object. On false, out is not written and
// must not be read.
bool Slider::valueAt(Vec2 screenPos, float& out) const {
  SceneObject* track = object();
  if (handleRect && handleRect->parent())
    track = handleRect->parent();
  else if (fillRect && fillRect->parent())
    track = fillRect->parent();
  if (!track) return false;
  Vec2 local;
  if (!screenToLocal(*track, screenPos, local)) return false;
  LocalRect r = track->rect();
  float size = axis() == 0 ? r.width : r.height;
  // Written as a negation so that a NaN size is refused along with zero and negative ones.
  if (!(size > 0)) return false;
  // Fraction from the track's low edge. With r.x = -50, a width of 200 and local.x = 100 it is 150
  // / 200 = 0.75, or 0.25 when reversed; positions beyond the ends stick to them.
  float t = clamp01(((axis() == 0 ? local.x - r.x : local.y - r.y)) / size);
  if (reversed()) t = 1 - t;
  out = lerpf(minValue, maxValue, t);
  return true;
}

// The base runs first to show the press, then the value jumps to the pointer without waiting for a
// drag.
void Slider::onPointerDown(const PointerEvent& e) {
  Selectable::onPointerDown(e);
  float v;
  if (isInteractable() && valueAt(e.position, v)) setValue(v);
}

void Slider::onDrag(const PointerEvent& e) {
  float v;
  if (isInteractable() && valueAt(e.position, v)) setValue(v);
}

// Brings a raw value loaded from a template into range, which has to wait until the limits are
// loaded too. No event is sent.
void Slider::onEnable() {
  Selectable::onEnable();
  value_ = clampValue(value_);
  updateVisuals();
}

// ---------------------------------------------------------------- InputField

void InputField::set(std::string s, bool notify) {
  bool bad = false;
  s = cleanUtf8(s, false, bad);
  if (bad) logWarning("InputField: dropped invalid UTF-8 from the text");
  // The limit counts code points, not bytes, and zero or less means no limit.
  if (characterLimit > 0 && countCodePoints(s) > static_cast<std::size_t>(characterLimit))
    s = firstCodePoints(s, static_cast<std::size_t>(characterLimit));
  // Equal text sends no event, but the display is refreshed in case textComponent or password
  // changed.
  if (s == text_) {
    updateDisplay();
    return;
  }
  text_ = std::move(s);
  // Must come before updateCaret(), which counts the characters of the displayed text.
  updateDisplay();
  // Restarts the blink so the caret is visible right after an edit.
  if (scene()) caretSince_ = scene()->time();
  updateCaret();
  if (notify) onValueChanged.invoke(text_);
}

void InputField::setText(const std::string& s) { set(s, true); }
void InputField::setTextWithoutNotify(const std::string& s) { set(s, false); }

void InputField::updateDisplay() {
  if (textComponent) {
    if (password) {
      // One bullet for each code point keeps the displayed length, and so the caret position,
      // equal to that of the real text. Only the bullets reach the text component.
      std::string bullets;
      for (std::size_t n = countCodePoints(text_); n > 0; --n) bullets += "\u2022";
      textComponent->text = std::move(bullets);
    } else {
      textComponent->text = text_;
    }
  }
  if (placeholder) placeholder->setEnabled(text_.empty());
}

void InputField::activate() {
  if (!isInteractable()) return;
  EventSystem* es = EventSystem::of(scene());
  if (!es) {
    logWarning("InputField: no EventSystem in the scene, text input cannot reach the field");
    return;
  }
  es->setFocus(this);
  const bool was = focused_;
  // Reads the focus back instead of assuming the request was granted. The blink restarts only when
  // focus is new, so clicking a field already in use does not disturb it.
  focused_ = es->focus() == this;
  if (focused_ && !was) caretSince_ = scene()->time();
  updateCaret();
}

void InputField::deactivate() {
  if (!focused_) return;
  // Cleared before the focus is released: if that leads to onFocusLost(), it returns at once and
  // onEndEdit is sent a single time.
  focused_ = false;
  updateCaret();
  if (EventSystem* es = EventSystem::of(scene())) es->releaseFocus(this);
  onEndEdit.invoke(text_);
}

// Shows the caret for the first half of each blink period and hides it with -1 for the second. At
// 2.5 times kCaretBlinkSeconds the remainder is 0.5, so it shows; at 3.5 it is 1.5, so it is
// hidden. The caret stands after the last displayed character, where typing adds text.
void InputField::updateCaret() {
  if (!textComponent) return;
  int index = -1;
  if (focused_ && isActiveAndEnabled() && scene()) {
    const double t = scene()->time() - caretSince_;
    if (std::fmod(t, 2 * kCaretBlinkSeconds) < kCaretBlinkSeconds)
      index = static_cast<int>(countCodePoints(textComponent->text.get()));
  }
  textComponent->caretIndex = index;
}

void InputField::onFrame() {
  Selectable::onFrame();
  updateCaret();
}

void InputField::onPointerClick(const PointerEvent&) { activate(); }

void InputField::onTextInput(const std::string& utf8) {
  if (!focused_ || !isInteractable()) return;
  bool bad = false;
  std::string add = cleanUtf8(utf8, true, bad);
  if (bad) logWarning("InputField: dropped invalid UTF-8 from the typed text");
  if (characterLimit > 0) {
    std::size_t have = countCodePoints(text_);
    std::size_t limit = static_cast<std::size_t>(characterLimit);
    if (have >= limit) return;
    // Takes what still fits: with a limit of 5 and 3 characters present, the first 2 of 4 typed
    // ones are added.
    add = firstCodePoints(add, limit - have);
  }
  if (!add.empty()) set(text_ + add, true);
}

// Enter ends the edit even if the field has been blocked meanwhile, whereas Backspace changes the
// text and needs an interactable field.
void InputField::onKey(Key key) {
  if (!focused_) return;
  if (key == Key::Enter) {
    deactivate();
  } else if (key == Key::Backspace && !text_.empty() && isInteractable()) {
    std::string s = text_;
    popCodePoint(s);
    set(s, true);
  }
}

// The focus is already gone, so unlike deactivate() this releases nothing; it only ends the edit
// and reports it.
void InputField::onFocusLost() {
  if (!focused_) return;
  focused_ = false;
  updateCaret();
  onEndEdit.invoke(text_);
}

// Puts raw text from a template through the usual cleaning and limit, and fills the display,
// without an event.
void InputField::onEnable() {
  Selectable::onEnable();
  set(text_, false);
}

// Gives up the focus without sending onEndEdit, unlike deactivate(). With focused_ cleared, the
// last call hides the caret.
void InputField::onDisable() {
  Selectable::onDisable();
  if (focused_) {
    focused_ = false;
    if (EventSystem* es = EventSystem::of(scene())) es->releaseFocus(this);
  }
  updateCaret();
}

// ---------------------------------------------------------------- Dropdown

void Dropdown::set(int v, bool notify) {
  int n = static_cast<int>(options.size());
  // With three options, 7 becomes 2. With none, the inner max keeps the upper bound at 0, so the
  // value is 0.
  v = std::clamp(v, 0, std::max(0, n - 1));
  if (v == value_) {
    refreshShownValue();
    return;
  }
  value_ = v;
  refreshShownValue();
  if (notify) onValueChanged.invoke(value_);
}

void Dropdown::setValue(int v) { set(v, true); }
void Dropdown::setValueWithoutNotify(int v) { set(v, false); }

void Dropdown::addOptions(const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
  refreshShownValue();
}

// Resets the value directly, so no change event is sent.
void Dropdown::clearOptions() {
  options.clear();
  value_ = 0;
  refreshShownValue();
}

void Dropdown::refreshShownValue() {
  if (!captionText) return;
  // The options can be replaced without going through set(), so the index is checked here; one out
  // of range shows an empty caption.
  bool ok = value_ >= 0 && value_ < static_cast<int>(options.size());
  captionText->text = ok ? options[value_] : std::string();
}

void Dropdown::show() {
  if (list_ || options.empty() || !scene() || !object()) return;
  SceneObject* o = object();
  // Row height falls back from itemHeight to the control's own height, then to 40, so the rows do
  // not collapse to nothing.
  float h = itemHeight > 0 ? itemHeight : o->rect().height;
  if (!(h > 0)) h = 40;
  int n = static_cast<int>(options.size());
  list_ = scene()->createUIObject("Dropdown List", o);
  // Anchored to the control's bottom edge with the pivot at its own top, the list hangs below the
  // control at the same width. Four rows of height 30 make it 120 high.
  list_->setAnchors({0, 0}, {1, 0});
  list_->setPivot({0.5f, 1});
  list_->setAnchoredPosition({0, 0});
  list_->setSizeDelta({0, h * n});
  list_->addComponent<UIImage>()->color = Color::white();
  for (int i = 0; i < n; ++i) {
    SceneObject* item = scene()->createUIObject("Item", list_);
    item->setAnchors({0, 1}, {1, 1});
    item->setPivot({0.5f, 1});
    // Rows stack downwards from the top of the list: at height 30, row 2 sits at -60.
    item->setAnchoredPosition({0, -h * i});
    item->setSizeDelta({0, h});
    auto* bg = item->addComponent<UIImage>();
    bg->color = i == value_ ? Color{0.85f, 0.85f, 0.85f, 1} : Color::white();
    auto* di = item->addComponent<DropdownItem>();
    // Lets the row report its index to select() when it is clicked.
    di->dropdown = this;
    di->index = i;
    SceneObject* label = scene()->createUIObject("Item Label", item);
    label->setAnchors({0, 0}, {1, 1});
    label->setSizeDelta({-20, 0});
    label->setAnchoredPosition({0, 0});
    auto* t = label->addComponent<Text>();
    t->text = options[i];
    t->color = Color::black();
    t->alignment = TextAnchor::MiddleLeft;
    // Leaves the row's background as the pointer target instead of the label.
    t->raycastTarget = false;
    if (captionText) {
      t->font = captionText->font;
      t->fontSize = captionText->fontSize;
    } else {
      t->fontSize = std::max(10, static_cast<int>(h * 0.5f));
    }
  }
  // Holding the focus is what closes the list when the user turns elsewhere, through
  // onFocusLost().
  if (EventSystem* es = EventSystem::of(scene())) es->setFocus(this);
}

void Dropdown::hide() {
  if (!list_) return;
  SceneObject* l = list_;
  // Cleared first, so an onFocusLost() caused by releasing the focus below finds no list and does
  // not destroy it twice.
  list_ = nullptr;
  l->setActive(false);
  if (scene()) scene()->destroy(l);
  if (EventSystem* es = EventSystem::of(scene())) es->releaseFocus(this);
}

// The event goes out while the list is still open; hide() then removes it together with the row
// that was clicked.
void Dropdown::select(int index) {
  setValue(index);
  hide();
}

void Dropdown::onPointerClick(const PointerEvent&) {
  if (!isInteractable()) return;
  if (isShown())
    hide();
  else
    show();
}

// Same teardown as hide(), but the focus has already moved on and is not released.
void Dropdown::onFocusLost() {
  if (!list_) return;
  SceneObject* l = list_;
  list_ = nullptr;
  l->setActive(false);
  if (scene()) scene()->destroy(l);
}

// Brings a raw value from a template into the range of the loaded options, without an event.
void Dropdown::onEnable() {
  Selectable::onEnable();
  int n = static_cast<int>(options.size());
  value_ = std::clamp(value_, 0, std::max(0, n - 1));
  refreshShownValue();
}

void Dropdown::onDisable() {
  Selectable::onDisable();
  hide();
}

void DropdownItem::onPointerClick(const PointerEvent&) {
  if (dropdown) dropdown->select(index);
}

// ---------------------------------------------------------------- registration

namespace {

// Accepts four numbers in the order left, right, top, bottom, or an object naming sides. The
// padding is written only after everything has been read, so an error leaves it unchanged.
bool readPadding(Padding& p, const Json& j, std::string& err) {
  float v[4];
  if (j.is_array()) {
    if (!readFloats(j, v, 4, err)) {
      err = "expected padding [left, right, top, bottom]";
      return false;
    }
    p = {v[0], v[1], v[2], v[3]};
    return true;
  }
  if (j.is_object()) {
    // Starts from a default Padding, so sides left out of the object take its defaults, not the
    // values p had before.
    Padding out;
    for (auto& [k, val] : j.items()) {
      if (!val.is_number()) {
        err = "padding '" + k + "' is not a number";
        return false;
      }
      float f = val.get<float>();
      if (k == "left")
        out.left = f;
      else if (k == "right")
        out.right = f;
      else if (k == "top")
        out.top = f;
      else if (k == "bottom")
        out.bottom = f;
      else {
        err = "unknown padding side '" + k + "'";
        return false;
      }
    }
    p = out;
    return true;
  }
  err = "expected padding [left, right, top, bottom] or {\"left\": ...}";
  return false;
}

}  // namespace

void registerWidgetComponents() {
  auto& reg = ComponentRegistry::instance();

  reg.add<EventSystem>("EventSystem").field("dragThreshold", &EventSystem::dragThreshold);

  reg.add<Selectable>("Selectable")
      .field("interactable", &Selectable::interactable)
      .field("targetGraphic", &Selectable::targetGraphic)
      .field("normalColor", &Selectable::normalColor)
      .field("pressedColor", &Selectable::pressedColor)
      .field("disabledColor", &Selectable::disabledColor)
      .op("SetInteractable", &Selectable::setInteractable);

  reg.add<Button, Selectable>("Button").field("onClick", &Button::onClick);

  reg.add<ToggleGroup>("ToggleGroup").field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
  reg.add<Toggle, Selectable>("Toggle")
      .field("isOn", &Toggle::isOn)
      .field("graphic", &Toggle::graphic)
      .field("group", &Toggle::group)
      .field("onValueChanged", &Toggle::onValueChanged)
      .op("SetIsOn", &Toggle::setIsOn);

  // The limits answer to two names each, bound to the same member, so if a template gives both,
  // they write to one place.
  reg.add<Slider, Selectable>("Slider")
      .field("minValue", &Slider::minValue)
      .field("min", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("max", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .custom("value",
              [](Slider& s, const Json& j, FieldContext&, std::string& err) {
                if (!j.is_number()) {
                  err = "expected a number";
                  return false;
                }
                // Stored raw because the limits may not have been read yet; onEnable() clamps it.
                s.setRawValue(j.get<float>());
                return true;
              })
      .enumField("direction", &Slider::direction,
                 {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"})
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("onValueChanged", &Slider::onValueChanged)
      .op("SetValue", &Slider::setValue);

  reg.add<InputField, Selectable>("InputField")
      .custom("text",
              [](InputField& f, const Json& j, FieldContext&, std::string& err) {
                if (!j.is_string()) {
                  err = "expected a string";
                  return false;
                }
                // Stored raw; onEnable() cleans it and applies characterLimit once all fields are
                // in place.
                f.setRawText(j.get<std::string>());
                return true;
              })
      .field("characterLimit", &InputField::characterLimit)
      .field("textComponent", &InputField::textComponent)
      .field("placeholder", &InputField::placeholder)
      .field("password", &InputField::password)
      .field("onValueChanged", &InputField::onValueChanged)
      .field("onEndEdit", &InputField::onEndEdit)
      .op("SetText", &InputField::setText);

  reg.add<Dropdown, Selectable>("Dropdown")
      .field("options", &Dropdown::options)
      .custom("value",
              [](Dropdown& d, const Json& j, FieldContext&, std::string& err) {
                // A fraction such as 2.5 is refused instead of being cut down to a neighbouring
                // option.
                if (!j.is_number_integer()) {
                  err = "expected a whole number";
                  return false;
                }
                d.setRawValue(j.get<int>());
                return true;
              })
      .field("captionText", &Dropdown::captionText)
      .field("itemHeight", &Dropdown::itemHeight)
      .field("onValueChanged", &Dropdown::onValueChanged)
      .op("SetValue", &Dropdown::setValue)
      .op("Show", &Dropdown::show)
      .op("Hide", &Dropdown::hide);
  // Has no template fields: Dropdown::show() fills in its owner and index.
  reg.add<DropdownItem>("DropdownItem");

  reg.add<ScrollRect>("ScrollRect")
      .field("content", &ScrollRect::content)
      .field("viewport", &ScrollRect::viewport)
      .field("horizontal", &ScrollRect::horizontal)
      .field("vertical", &ScrollRect::vertical)
      .enumField("movementType", &ScrollRect::movementType, {"Unrestricted", "Elastic", "Clamped"})
      .field("elasticity", &ScrollRect::elasticity)
      .field("inertia", &ScrollRect::inertia)
      .field("decelerationRate", &ScrollRect::decelerationRate)
      .field("onValueChanged", &ScrollRect::onValueChanged)
      .op("SetHorizontalNormalizedPosition", &ScrollRect::setHorizontalNormalizedPosition)
      .op("SetVerticalNormalizedPosition", &ScrollRect::setVerticalNormalizedPosition)
      .op("StopMovement", &ScrollRect::stopMovement);

  const std::vector<std::string> alignments = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                               "MiddleLeft", "MiddleCenter", "MiddleRight",
                                               "LowerLeft",  "LowerCenter",  "LowerRight"};
  reg.add<LayoutGroup>("LayoutGroup")
      .custom("padding", [](LayoutGroup& g, const Json& j, FieldContext&,
                            std::string& err) { return readPadding(g.padding, j, err); })
      .enumField("childAlignment", &LayoutGroup::childAlignment, alignments)
      .op("LayoutNow", &LayoutGroup::layoutNow);
  // The spacing member belongs to the shared base, so its pointer has the base's type; the cast
  // turns it into a member pointer of the class being registered.
  reg.add<HorizontalLayoutGroup, LayoutGroup>("HorizontalLayoutGroup")
      .field("spacing", static_cast<float HorizontalLayoutGroup::*>(
                            &HorizontalOrVerticalLayoutGroup::spacing));
  reg.add<VerticalLayoutGroup, LayoutGroup>("VerticalLayoutGroup")
      .field("spacing",
             static_cast<float VerticalLayoutGroup::*>(&HorizontalOrVerticalLayoutGroup::spacing));
  reg.add<GridLayoutGroup, LayoutGroup>("GridLayoutGroup")
      .field("cellSize", &GridLayoutGroup::cellSize)
      .field("spacing", &GridLayoutGroup::spacing)
      .enumField("startCorner", &GridLayoutGroup::startCorner,
                 {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"})
      .enumField("startAxis", &GridLayoutGroup::startAxis, {"Horizontal", "Vertical"})
      .enumField("constraint", &GridLayoutGroup::constraint,
                 {"Flexible", "FixedColumnCount", "FixedRowCount"})
      .field("constraintCount", &GridLayoutGroup::constraintCount);
  reg.add<ContentSizeFitter>("ContentSizeFitter")
      .enumField("horizontalFit", &ContentSizeFitter::horizontalFit,
                 {"Unconstrained", "PreferredSize"})
      .enumField("verticalFit", &ContentSizeFitter::verticalFit, {"Unconstrained", "PreferredSize"})
      .op("LayoutNow", &ContentSizeFitter::layoutNow);
}

}  // namespace engine
