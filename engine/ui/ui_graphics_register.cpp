// Registration of the canvas and drawing components for templates.
#include "engine/anim/animation.h"
#include "engine/anim/particles.h"
#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "engine/render/graphic.h"
#include "engine/render/line_renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/res/asset_fields.h"
#include "engine/ui/image.h"
#include "engine/ui/registration.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

namespace engine {

// Binds template names to component classes and their members in the shared ComponentRegistry. A
// second template argument names the base component, whose fields come along: Text is documented
// with color, raycastTarget and material, yet only the Graphic entry lists them. Each enumField
// name list follows the order of the enumerators, so reordering one side alone would change what
// existing templates mean.
void registerGraphicComponents() {
  auto& reg = ComponentRegistry::instance();

  reg.add<Canvas>("Canvas").field("sortingOrder", &Canvas::sortingOrder);
  reg.add<CanvasScaler>("CanvasScaler")
      .field("referenceResolution", &CanvasScaler::referenceResolution)
      .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  reg.add<CanvasGroup>("CanvasGroup")
      .field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  reg.add<RectMask>("RectMask");

  reg.add<Graphic>("Graphic")
      .field("color", &Graphic::color)
      .field("raycastTarget", &Graphic::raycastTarget)
      .field("material", &Graphic::material);

  // Templates know UIImage by the shorter name "Image", so renaming the class leaves them valid as
  // long as this string stays.
  reg.add<UIImage, Graphic>("Image")
      .field("sprite", &UIImage::sprite)
      .field("preserveAspect", &UIImage::preserveAspect)
      .enumField("type", &UIImage::type, {"Simple", "Filled"})
      .enumField("fillMethod", &UIImage::fillMethod, {"Horizontal", "Vertical"})
      .field("fillOrigin", &UIImage::fillOrigin)
      .field("fillAmount", &UIImage::fillAmount)
      .op("SetNativeSize", &UIImage::setNativeSize);

  // The alignment names follow TextAnchor because Text::settings() splits the number into column
  // and row: "LowerCenter" is 7, so 7 % 3 = 1 is the centre column and 7 / 3 = 2 the bottom row.
  // The font and caretIndex members are left out: code sets the first and InputField drives the
  // second.
  reg.add<Text, Graphic>("Text")
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .enumField("alignment", &Text::alignment,
                 {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"})
      .field("bestFit", &Text::bestFit)
      .field("minSize", &Text::minSize)
      .field("maxSize", &Text::maxSize)
      .field("lineSpacing", &Text::lineSpacing)
      .enumField("horizontalOverflow", &Text::horizontalOverflow, {"Wrap", "Overflow"})
      .enumField("verticalOverflow", &Text::verticalOverflow, {"Truncate", "Overflow"});

  reg.add<ParticleEmitter, Graphic>("ParticleEmitter")
      .field("playOnStart", &ParticleEmitter::playOnStart)
      .field("loop", &ParticleEmitter::loop)
      .field("duration", &ParticleEmitter::duration)
      .field("rate", &ParticleEmitter::rate)
      .field("burst", &ParticleEmitter::burst)
      .field("lifetime", &ParticleEmitter::lifetime)
      .field("speed", &ParticleEmitter::speed)
      .field("direction", &ParticleEmitter::direction)
      .field("spread", &ParticleEmitter::spread)
      .field("gravity", &ParticleEmitter::gravity)
      .field("size", &ParticleEmitter::size)
      .field("endSize", &ParticleEmitter::endSize)
      .field("fadeOut", &ParticleEmitter::fadeOut)
      .field("round", &ParticleEmitter::round)
      .field("seed", &ParticleEmitter::seed)
      .field("maxParticles", &ParticleEmitter::maxParticles)
      .op("Play", &ParticleEmitter::play)
      .op("Stop", &ParticleEmitter::stop)
      .op("Clear", &ParticleEmitter::clear);

  reg.add<LineRenderer, Graphic>("LineRenderer")
      .field("points", &LineRenderer::points)
      .field("startWidth", &LineRenderer::startWidth)
      .field("endWidth", &LineRenderer::endWidth)
      .field("startColor", &LineRenderer::startColor)
      .field("endColor", &LineRenderer::endColor)
      .field("loop", &LineRenderer::loop)
      .field("useWorldSpace", &LineRenderer::useWorldSpace);

  reg.add<Camera>("Camera");

  // Clips need a custom reader because each list element is parsed by AnimationClip::fromJson. The
  // Play operation goes through a lambda that turns the generic argument into the string play()
  // takes.
  reg.add<AnimationPlayer>("AnimationPlayer")
      .field("playOnStart", &AnimationPlayer::playOnStart)
      .custom("clips",
              [](AnimationPlayer& p, const Json& j, FieldContext&, std::string& err) {
                if (!j.is_array()) {
                  err = "expected a list of clips";
                  return false;
                }
                // Parsed into a local list first, so a bad clip anywhere in the array leaves the
                // player's present clips untouched.
                std::vector<AnimationClip> clips;
                for (const Json& c : j) {
                  AnimationClip clip;
                  // The first clip that fails ends the read, with err handed to fromJson for the
                  // reason.
                  if (!AnimationClip::fromJson(c, clip, err)) return false;
                  clips.push_back(std::move(clip));
                }
                // Replaces the old list instead of adding to it; an empty array therefore clears
                // the clips.
                p.clips = std::move(clips);
                return true;
              })
      .op("Play", [](AnimationPlayer& p, const Value& v) { p.play(valueAsString(v)); })
      .op("Stop", &AnimationPlayer::stop);
}

}  // namespace engine
