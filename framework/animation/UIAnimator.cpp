/*
 * Runs a list of UI effects as a chain. Enabling the component calls Prepare, which records each
 * target's state and moves it to where its effect begins; StartEffect then plays the first entry.
 * Play launches particles, tween and clip together and hands over to cb, either at once or through
 * the CompleteAfter task. cb fires the listeners, performs the chosen completion action and plays
 * the next entry, with playindex and curEffect carrying the position between these calls. The
 * remaining code reads the effect list from template JSON.
 */
#include "framework/animation/UIAnimator.h"

#include <random>
#include <utility>

#include "engine/anim/animation.h"
#include "engine/anim/particles.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/render/graphic.h"
#include "engine/tween/ease.h"
#include "engine/tween/shortcuts.h"
#include "framework/Tool.h"

namespace {

using T = UIAnimatorType;

// A target may carry a graphic, a canvas group, both or neither; whichever exists is made
// transparent, and fadeTo treats the same pair.
void setTransparent(UIEffect& e) {
  if (e.oriGraphic) e.oriGraphic->setAlpha(0);
  if (e.oriGroup) e.oriGroup->alpha = 0;
}

void fadeTo(UIEffect& e, float a, engine::Ease ease) {
  if (e.oriGraphic) engine::fade(e.oriGraphic, a, e.dur)->setEase(ease);
  if (e.oriGroup) engine::fade(e.oriGroup, a, e.dur)->setEase(ease);
}

template <class E>
bool readEnumByName(const engine::Json& j, E& out, std::string& err,
                    bool (*byName)(const std::string&, E&)) {
  // A number is cast without a lookup. One that matches no member ends in the default branches of
  // the switches below and so selects no action.
  if (j.is_number_integer()) {
    out = static_cast<E>(j.get<int>());
    return true;
  }
  if (j.is_string() && byName(j.get<std::string>(), out)) return true;
  err = "not a member of the enumeration: " + j.dump();
  return false;
}

bool callbackTypeFromName(const std::string& n, UIAnimatorCallbackType& out) {
  const std::pair<UIAnimatorCallbackType, const char*> names[] = {
      {UIAnimatorCallbackType::None, "None"},
      {UIAnimatorCallbackType::隐藏目标, "隐藏目标"},
      {UIAnimatorCallbackType::显示目标, "显示目标"},
      {UIAnimatorCallbackType::Callback, "Callback"}};
  for (auto& [v, name] : names)
    if (n == name) {
      out = v;
      return true;
    }
  return false;
}

// One effect of a template's list.
bool readEffect(const engine::Json& j, engine::FieldContext& ctx, UIEffect& e, std::string& err) {
  if (!j.is_object()) {
    err = "expected an effect object";
    return false;
  }
  // Fields may come in any order, and absent ones keep the defaults of UIEffect. The first unknown
  // or unreadable field ends the reading.
  for (auto& [k, v] : j.items()) {
    bool ok = true;
    if (k == "target")
      ok = engine::FieldCodec<engine::SceneObject*>::read(v, ctx, e.target, err);
    else if (k == "ps")
      ok = engine::FieldCodec<engine::ParticleEmitter*>::read(v, ctx, e.ps, err);
    else if (k == "ani")
      ok = engine::FieldCodec<engine::AnimationPlayer*>::read(v, ctx, e.ani, err);
    else if (k == "aniClipName")
      ok = engine::FieldCodec<std::string>::read(v, ctx, e.aniClipName, err);
    else if (k == "action")
      ok = readEnumByName(v, e.action, err, &UIAnimatorTypeFromName);
    else if (k == "ease")
      ok = engine::FieldCodec<int>::read(v, ctx, e.ease, err);
    else if (k == "dur")
      ok = engine::FieldCodec<float>::read(v, ctx, e.dur, err);
    else if (k == "completeTime")
      ok = engine::FieldCodec<float>::read(v, ctx, e.completeTime, err);
    else if (k == "onComplete")
      ok = readEnumByName(v, e.onComplete, err, &callbackTypeFromName);
    else if (k == "eventComplete")
      ok = engine::FieldCodec<OnUIEffectComplete>::read(v, ctx, e.eventComplete, err);
    else if (k == "data1")
      ok = engine::FieldCodec<float>::read(v, ctx, e.data1, err);
    else if (k == "data2")
      ok = engine::FieldCodec<float>::read(v, ctx, e.data2, err);
    else {
      err = "unknown effect field '" + k + "'";
      return false;
    }
    if (!ok) {
      // The field name is put in front here and the list index by the caller, giving a message
      // such as "[2]: dur: ...".
      err = k + ": " + err;
      return false;
    }
  }
  return true;
}

}  // namespace

void UIAnimator::onCreate() {
  if (object()) pslist = object()->getComponentsInChildren<engine::ParticleEmitter>(true);
  // Effects without a player of their own fall back to the one on the animator's object, so such
  // an entry needs only a clip name.
  for (UIEffect& e : 动作列表)
    if (!e.ani && object()) e.ani = object()->getComponent<engine::AnimationPlayer>();
}

void UIAnimator::onEnable() {
  // Must precede StartEffect: Play tweens towards the positions, scale and alpha recorded here,
  // starting from the state Prepare has set.
  Prepare();
  if (自动播放) StartEffect(nullptr);
}

engine::Vec3 UIAnimator::toParent(const engine::SceneObject* target, engine::Vec3 world) const {
  const engine::SceneObject* parent = target ? target->parent() : nullptr;
  // Local positions are relative to the parent, so the point goes through the inverse of the
  // parent's matrix; without a parent, world and local space coincide.
  return parent ? parent->worldMatrix().inverseAffine().transformPoint(world) : world;
}

void UIAnimator::Prepare() {
  engine::Scene* s = scene();
  const float w = s ? static_cast<float>(s->screenWidth()) : 0;
  const float h = s ? static_cast<float>(s->screenHeight()) : 0;
  lbwPos = {0, 0, 0};
  rbwPos = {w, 0, 0};
  ltwPos = {0, h, 0};
  rtwPos = {w, h, 0};
  for (UIEffect& e : 动作列表) {
    engine::SceneObject* t = e.target;
    if (!t) continue;
    // oriTarget starts as null, so each effect records its target on first sight and again after
    // the target is swapped. Later activations keep the record, because by then the object may
    // have been left transparent, scaled to zero or moved away by an effect.
    if (!isInit || e.oriTarget != t) {
      isInit = true;
      e.oriTarget = t;
      e.oriGraphic = t->getComponent<engine::Graphic>();
      e.oriGroup = t->getComponent<engine::CanvasGroup>();
      e.oriLocalPos = t->localPosition();
      e.oriLocalScale = t->localScale();
      if (e.oriGraphic) e.oriColor = e.oriGraphic->color;
      // When both exist, the group's alpha replaces the graphic's as the value that fade-ins
      // return to.
      if (e.oriGroup) e.oriColor.a = e.oriGroup->alpha;
      e.oriRotation = t->worldRotation();
    }
    // The size serves as the margin beyond the edge. If the left corner converts to x = -960 and
    // the target is 200 wide, a slide from the left begins at -1160. Only the axis of the slide
    // changes; the other coordinates keep their recorded values.
    const float tw = t->rect().width, th = t->rect().height;
    engine::Vec3 p = e.oriLocalPos;
    switch (e.action) {
      case T::淡入:
        setTransparent(e);
        break;
      case T::渐大:
        setTransparent(e);
        t->setLocalScale({0, 0, 0});
        break;
      case T::从左淡入:
        setTransparent(e);
        [[fallthrough]];
      case T::从左移入:
        p.x = toParent(t, lbwPos).x - tw;
        t->setLocalPosition(p);
        break;
      case T::从右淡入:
        setTransparent(e);
        [[fallthrough]];
      case T::从右移入:
        p.x = toParent(t, rbwPos).x + tw;
        t->setLocalPosition(p);
        break;
      case T::从上淡入:
        setTransparent(e);
        [[fallthrough]];
      case T::从上移入:
        p.y = toParent(t, ltwPos).y + th;
        t->setLocalPosition(p);
        break;
      case T::从下淡入:
        setTransparent(e);
        [[fallthrough]];
      case T::从下移入:
        // The lower edge is taken from the right bottom corner; both bottom corners have the same
        // screen height, 0.
        p.y = toParent(t, rbwPos).y - th;
        t->setLocalPosition(p);
        break;
      // Exit effects, turns and the bounce need no preparation, as they begin from the state the
      // target is in.
      default:
        break;
    }
  }
}

void UIAnimator::StartEffect(std::function<void(engine::SceneObject*)> callback) {
  mCallback = std::move(callback);
  playindex = 0;
  if (!动作列表.empty()) Play(动作列表.front());
  // The countdown begins with the list, not after its end, and also runs when the list is empty. A
  // destoryTime shorter than the whole chain therefore cuts it off.
  if (destoryTime > 0 && scene() && object()) scene()->destroy(object(), destoryTime);
}

void UIAnimator::Play(UIEffect& e) {
  if (e.ps) {
    std::uniform_int_distribution<int> pick(120752680, 520752679);
    const int seed = pick(Tool::Random());
    bool shared = false;
    // Other emitters under this object that have the same seed as e.ps are moved together with it
    // to one new random seed, so they stay matched while the run differs. The comparison needs the
    // old seed, which is why e.ps itself is changed only after the loop.
    for (engine::ParticleEmitter* other : pslist)
      if (other && other != e.ps && other->seed == e.ps->seed) {
        other->seed = seed;
        shared = true;
      }
    if (shared) e.ps->seed = seed;
    if (e.ps->object()) {
      e.ps->object()->setActive(true);
      // The emitter's object is activated first, then it and the emitters below it are started,
      // inactive children included.
      for (auto* p : e.ps->object()->getComponentsInChildren<engine::ParticleEmitter>(true))
        p->play();
    }
  }
  engine::SceneObject* t = e.target;
  if (e.action != T::无 && t) {
    const engine::Ease ease = engine::easeFromNumber(e.ease);
    const float A = e.oriColor.a;
    const float tw = t->rect().width, th = t->rect().height;
    engine::Vec3 p = e.oriLocalPos;
    auto move = [&](engine::Vec3 to) { engine::moveLocal(t, to, e.dur)->setEase(ease); };
    switch (e.action) {
      case T::淡入:
        fadeTo(e, A, ease);
        break;
      case T::淡出:
        fadeTo(e, 0, ease);
        break;
      case T::渐大:
        fadeTo(e, A, ease);
        engine::scaleTo(t, e.oriLocalScale, e.dur)->setEase(ease);
        break;
      case T::渐小:
        fadeTo(e, 0, ease);
        engine::scaleTo(t, engine::Vec3{0, 0, 1}, e.dur)->setEase(ease);
        break;
      case T::左旋转:
      case T::右旋转: {
        const float turn = e.action == T::左旋转 ? 360.0f : -360.0f;
        engine::rotateEuler(t, t->localEulerAngles() + engine::Vec3{0, 0, turn}, e.dur,
                            engine::RotateMode::Full)
            ->setEase(ease);
        break;
      }
      case T::从左淡入:
      case T::从右淡入:
      case T::从上淡入:
      case T::从下淡入:
        fadeTo(e, A, ease);
        // Prepare has already placed the target outside the edge, so moving to the recorded
        // position brings it in.
        move(e.oriLocalPos);
        break;
      case T::从左移入:
      case T::从右移入:
      case T::从上移入:
      case T::从下移入:
        move(e.oriLocalPos);
        break;
      case T::从左淡出:
        fadeTo(e, 0, ease);
        [[fallthrough]];
      case T::从左移出:
        // The edge is converted again here instead of being kept from Prepare, so the exit point
        // follows the parent's present transform.
        p.x = toParent(t, lbwPos).x - tw;
        move(p);
        break;
      case T::从右淡出:
        fadeTo(e, 0, ease);
        [[fallthrough]];
      case T::从右移出:
        p.x = toParent(t, rbwPos).x + tw;
        move(p);
        break;
      case T::从上淡出:
        fadeTo(e, 0, ease);
        [[fallthrough]];
      case T::从上移出:
        p.y = toParent(t, ltwPos).y + th;
        move(p);
        break;
      case T::从下淡出:
        fadeTo(e, 0, ease);
        [[fallthrough]];
      case T::从下移出:
        p.y = toParent(t, rbwPos).y - th;
        move(p);
        break;
      case T::弹跳:
        // The jump ends where it began. data2 is cut to a whole number, so 2.9 gives 2 bounces.
        engine::jump(t, t->localPosition(), e.data1, static_cast<int>(e.data2), e.dur)
            ->setEase(ease);
        break;
      default:
        break;
    }
  }
  if (e.ani && !e.aniClipName.empty()) e.ani->play(e.aniClipName);
  // On an inactive or disabled animator the chain ends here: no completion step is scheduled and
  // no later effect starts, though the tweens above have been launched.
  if (!isActiveAndEnabled()) return;
  // This points into 动作列表, so the vector must not be resized or replaced while a completion is
  // pending.
  curEffect = &e;
  // completeTime is independent of dur, so the next effect can start while this one's tween still
  // runs. With zero or less, cb calls Play again within the same call: completion times 0, 0 and 2
  // start three effects at once, and the third completes 2 seconds later.
  if (e.completeTime > 0) {
    startTask(CompleteAfter(e.completeTime));
  } else {
    cb();
  }
}

engine::Task UIAnimator::CompleteAfter(float seconds) {
  co_await engine::WaitSeconds{seconds};
  cb();
}

void UIAnimator::cb() {
  if (!curEffect) return;
  UIEffect& e = *curEffect;
  // Listeners run before the built-in action, and both run before the next effect starts.
  e.eventComplete.invoke(this);
  switch (e.onComplete) {
    case UIAnimatorCallbackType::显示目标:
      if (目标 && !目标->activeSelf()) 目标->setActive(true);
      break;
    case UIAnimatorCallbackType::隐藏目标:
      if (目标 && 目标->activeSelf()) 目标->setActive(false);
      break;
    case UIAnimatorCallbackType::Callback:
      if (mCallback) mCallback(nullptr);
      break;
    default:
      break;
  }
  playindex += 1;
  if (playindex >= 0 && static_cast<std::size_t>(playindex) < 动作列表.size())
    Play(动作列表[static_cast<std::size_t>(playindex)]);
}

void registerUIAnimator() {
  engine::ComponentRegistry::instance()
      .add<UIAnimator>("UIAnimator")
      .field("自动播放", &UIAnimator::自动播放)
      .field("目标", &UIAnimator::目标)
      .field("destoryTime", &UIAnimator::destoryTime)
      .custom(
          "动作列表",
          [](UIAnimator& a, const engine::Json& j, engine::FieldContext& ctx, std::string& err) {
            if (!j.is_array()) {
              err = "expected a list of effects";
              return false;
            }
            // The list is read into a local vector and moved over only when every entry succeeded,
            // so a bad template leaves the animator's existing list unchanged.
            std::vector<UIEffect> list(j.size());
            for (std::size_t i = 0; i < j.size(); ++i)
              if (!readEffect(j[i], ctx, list[i], err)) {
                err = "[" + std::to_string(i) + "]: " + err;
                return false;
              }
            a.动作列表 = std::move(list);
            return true;
          })
      .op("cb", &UIAnimator::cb);
}
