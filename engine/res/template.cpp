/*
 * Builds scene objects from a stored JSON tree in two passes inside one scene batch. The first
 * pass creates the objects and components and queues the component fields; the second sets those
 * fields, so a reference can point at an object that comes later in the tree. buildCopy() drives
 * both passes, destroys the partial tree on an error, and places the root before it closes the
 * batch. Builder also serves as the FieldContext through which field setters look up objects,
 * assets and event calls.
 */
#include "engine/res/template.h"

#include <exception>
#include <vector>

#include "engine/codec/json.h"
#include "engine/res/assets.h"

namespace engine {

std::shared_ptr<const Template> Template::parse(const std::string& text, const std::string& file,
                                                std::string& err) {
  auto j = parseJson(text);
  if (!j || !j->is_object()) {
    err = file + ": not a JSON object";
    return nullptr;
  }
  return fromJson(std::move(*j), file);
}

std::shared_ptr<const Template> Template::fromJson(Json root, const std::string& file) {
  auto t = std::make_shared<Template>();
  t->root_ = std::move(root);
  t->file_ = file;
  return t;
}

std::string Template::rootName() const { return jsonGetString(root_, "name"); }

namespace {

// Work left for wire(): one entry for each component made. `json` points into the template's own
// tree, so that tree must stay alive and unchanged until wiring ends.
struct PendingFields {
  Component* component;
  const ComponentType* type;
  const Json* json;
  std::string objectPath;
};

// Serves a single copy: pending_ fills during build() and is read by wire(), so build() must have
// finished for the whole tree first. Errors end in fail(), which returns false so that a check can
// report and leave in one statement.
class Builder : public FieldContext {
 public:
  Builder(Scene& scene, const std::string& file) : scene_(scene), file_(file) {}

  // Creates one node and then its children, depth first. `path` is the parent's path and is used
  // for messages only: under "Menu/Panel" a node named "Close" reports as "Menu/Panel/Close". It
  // stops at the first error and leaves what was made for the caller to remove.
  bool build(const Json& node, SceneObject* parent, const std::string& path, SceneObject*& out,
             std::string& err) {
    if (!node.is_object()) return fail(path, "a node must be a JSON object", err);
    // Every value's type is checked before it is read: nlohmann's typed reads throw.
    if (node.contains("name") && !node["name"].is_string())
      return fail(path, "'name' must be a string", err);
    const std::string name = jsonGetString(node, "name", "Object");
    std::string here = path.empty() ? name : path + "/" + name;
    // Checked before the object is created, so a misspelled key in the root fails with nothing to
    // destroy.
    for (auto& [key, v] : node.items()) {
      if (key != "name" && key != "active" && key != "rect" && key != "position" &&
          key != "rotation" && key != "scale" && key != "components" && key != "children")
        return fail(here, "unknown key '" + key + "'", err);
    }
    SceneObject* o = scene_.createObject(name, parent);
    // Handed out at once, not at the end: if a later step fails, or throws, buildCopy() needs this
    // pointer to destroy the partial tree.
    out = o;
    if (node.contains("active")) {
      if (!node["active"].is_boolean()) return fail(here, "'active' must be true or false", err);
      o->setActive(node["active"].get<bool>());
    }
    std::string e;
    if (node.contains("rect")) {
      const Json& r = node["rect"];
      if (!r.is_object()) return fail(here, "'rect' must be an object", err);
      RectData rd = o->rectData();
      // Size and position start from zero, whatever the new object had; anchors and pivot keep the
      // object's current values unless the template names them.
      rd.sizeDelta = {0, 0};
      rd.anchoredPosition = {0, 0};
      for (auto& [key, v] : r.items()) {
        Vec2* target = nullptr;
        if (key == "anchorMin")
          target = &rd.anchorMin;
        else if (key == "anchorMax")
          target = &rd.anchorMax;
        else if (key == "pivot")
          target = &rd.pivot;
        else if (key == "pos")
          target = &rd.anchoredPosition;
        else if (key == "size")
          target = &rd.sizeDelta;
        else if (key != "offsetMin" && key != "offsetMax")
          return fail(here, "unknown rect key '" + key + "'", err);
        // Both floats are written through the address of x, so this needs y to follow x directly
        // in Vec2. For the offset keys `target` is null and the value is read further down.
        if (target && !readFloats(v, &target->x, 2, e))
          return fail(here, "rect." + key + ": " + e, err);
      }
      o->setRectData(rd);
      // The offsets come after setRectData() because their setters act on the object itself, whose
      // anchors and pivot must be in place by then; storing `rd` later would overwrite their
      // result. The fixed order also makes the outcome independent of the key order in the file.
      for (const char* k : {"offsetMin", "offsetMax"}) {
        if (!r.contains(k)) continue;
        Vec2 v;
        if (!readFloats(r[k], &v.x, 2, e))
          return fail(here, std::string("rect.") + k + ": " + e, err);
        if (std::string(k) == "offsetMin")
          o->setOffsetMin(v);
        else
          o->setOffsetMax(v);
      }
    }
    if (node.contains("position")) {
      Vec3 p;
      const Json& pj = node["position"];
      // Two numbers set x and y and leave z as Vec3 initialises it; any other shape must pass as
      // three numbers, so the error text speaks of three.
      bool ok =
          pj.is_array() && pj.size() == 2 ? readFloats(pj, &p.x, 2, e) : readFloats(pj, &p.x, 3, e);
      if (!ok) return fail(here, "position: " + e, err);
      o->setLocalPosition(p);
    }
    if (node.contains("rotation")) {
      Vec3 r;
      if (!readFloats(node["rotation"], &r.x, 3, e)) return fail(here, "rotation: " + e, err);
      o->setLocalEulerAngles(r);
    }
    if (node.contains("scale")) {
      Vec3 s;
      if (!readFloats(node["scale"], &s.x, 3, e)) return fail(here, "scale: " + e, err);
      o->setLocalScale(s);
    }
    if (node.contains("components")) {
      const Json& cs = node["components"];
      if (!cs.is_array()) return fail(here, "'components' must be a list", err);
      auto& reg = ComponentRegistry::instance();
      for (const Json& c : cs) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          return fail(here, "a component needs a \"type\"", err);
        std::string type = c["type"].get<std::string>();
        const ComponentType* t = reg.byName(type);
        if (!t) return fail(here, "unknown component type '" + type + "'", err);
        if (!t->make) return fail(here, "component type '" + type + "' cannot be made", err);
        Component* comp = o->addComponent(t->make());
        if (c.contains("enabled") && !c["enabled"].is_boolean())
          return fail(here, "'enabled' must be true or false", err);
        if (c.contains("enabled")) comp->setEnabled(c["enabled"].get<bool>());
        // Fields wait in the queue because objects they refer to may not exist yet. The address of
        // `c` is stored, which holds only because the loop walks the template's tree by reference.
        pending_.push_back({comp, t, &c, here});
      }
    }
    if (node.contains("children")) {
      const Json& ch = node["children"];
      if (!ch.is_array()) return fail(here, "'children' must be a list", err);
      for (const Json& c : ch) {
        // The child's pointer is dropped: on failure the outermost object is the one destroyed.
        SceneObject* child = nullptr;
        if (!build(c, o, here, child, err)) return false;
      }
    }
    return true;
  }

  // Sets the queued fields in the order the components were made, a node's own before those of its
  // children. The first unknown field or refused value ends the pass.
  bool wire(std::string& err) {
    for (auto& p : pending_) {
      // Paths in this component's fields are relative to the object that holds it, so this must
      // change before its setters call back into resolveObject().
      current_ = p.component->object();
      for (auto& [key, v] : p.json->items()) {
        if (key == "type" || key == "enabled") continue;
        const FieldSetter* f = p.type->findField(key);
        if (!f) return fail(p.objectPath, p.type->name + ": unknown field '" + key + "'", err);
        std::string e;
        bool ok = false;
        // A setter that throws on a value of the wrong type is reported like one that returns
        // false, with the object path and field name that the outer handler in buildCopy() could
        // not add.
        try {
          ok = (*f)(*p.component, v, *this, e);
        } catch (const std::exception& ex) {
          e = ex.what();
        }
        if (!ok) return fail(p.objectPath, p.type->name + "." + key + ": " + e, err);
      }
    }
    return true;
  }

  SceneObject* resolveObject(const std::string& path) override {
    if (!current_) return nullptr;
    return current_->find(path);
  }

  std::shared_ptr<void> resolveAsset(const std::string& kind, const std::string& ref,
                                     std::string& err) override {
    return AssetRegistry::instance().load(kind, ref, err);
  }

  // Splits at the last colon and the last dot: "..:UISave.Close" gives path "..", type "UISave"
  // and operation "Close". A dot before the colon does not count, so "a.b:Close" is refused.
  bool resolveCall(const std::string& spec, EventBinding& out, std::string& err) override {
    auto colon = spec.rfind(':');
    auto dot = spec.rfind('.');
    if (colon == std::string::npos || dot == std::string::npos || dot < colon) {
      err = "a call is written \"path:Type.Operation\", not '" + spec + "'";
      return false;
    }
    std::string path = spec.substr(0, colon);
    std::string type = spec.substr(colon + 1, dot - colon - 1);
    std::string op = spec.substr(dot + 1);
    SceneObject* o = resolveObject(path);
    if (!o) {
      err = "no object at path '" + path + "'";
      return false;
    }
    auto& reg = ComponentRegistry::instance();
    // The first component of the type, or of a type derived from it, decides. If it lacks the
    // operation the call fails, even when a later component would match too.
    for (auto& c : o->components()) {
      auto* t = reg.of(*c);
      if (t && t->isOrDerivesFrom(type)) {
        if (!t->findOperation(op)) {
          err = type + " has no operation '" + op + "'";
          return false;
        }
        out.target = c.get();
        out.operation = op;
        return true;
      }
    }
    err = "no component '" + type + "' at path '" + path + "'";
    return false;
  }

 private:
  bool fail(const std::string& path, const std::string& what, std::string& err) {
    err = file_ + ": " + (path.empty() ? std::string("(root)") : path) + ": " + what;
    return false;
  }
  Scene& scene_;
  std::string file_;
  std::vector<PendingFields> pending_;
  SceneObject* current_ = nullptr;
};

// Where the copy's root goes in the world.
struct Placement {
  Vec3 position;
  Quat rotation;
};

// Builds and wires a copy of `root` under `parent`, puts it at `place` when given, then
// lets the creation hooks run. Null with `err` set on any error; nothing of it stays.
SceneObject* buildCopy(const Json& root, const std::string& file, Scene& scene, SceneObject* parent,
                       const Placement* place, std::string& err) {
  // The batch opened here is closed on both ways out. Inside a caller's batch, as in
  // loadSceneFile(), the hooks wait for the outer one.
  Builder b(scene, file);
  scene.beginBatch();
  SceneObject* made = nullptr;
  bool ok = false;
  // Exceptions must not pass this point, since the batch is open and the partial tree still has to
  // be removed.
  try {
    ok = b.build(root, parent, "", made, err) && b.wire(err);
  } catch (const std::exception& ex) {
    // A typed read that a check above missed: the template is refused, not the game.
    err = file + ": " + ex.what();
  }
  if (!ok) {
    // Null when the root failed before its object was made, for example on an unknown key.
    // Destroying comes before endBatch() so that no creation hook runs on a half-built tree.
    if (made) scene.destroyImmediate(made);
    scene.endBatch();
    return nullptr;
  }
  // Placed before the creation hooks run.
  if (place) {
    made->setWorldRotation(place->rotation);
    made->setWorldPosition(place->position);
  }
  scene.endBatch();
  return made;
}

}  // namespace

SceneObject* Template::instantiate(Scene& scene, SceneObject* parent, std::string& err) const {
  return buildCopy(root_, file_, scene, parent, nullptr, err);
}

SceneObject* Template::instantiate(Scene& scene, SceneObject* parent, Vec3 worldPosition,
                                   const Quat& worldRotation, std::string& err) const {
  const Placement place{worldPosition, worldRotation};
  return buildCopy(root_, file_, scene, parent, &place, err);
}

// Reads the JSON only and builds nothing. A "position" of [3, 4] gives (3, 4, 0). When it is
// absent or unreadable, the rectangle's "pos" is tried, and an unreadable value there gives zero
// without reporting an error.
Vec3 Template::rootPosition() const {
  float p[3] = {0, 0, 0};
  std::string err;
  if (auto it = root_.find("position");
      it != root_.end() && it->is_array() && readFloats(*it, p, it->size() == 2 ? 2 : 3, err))
    return {p[0], p[1], p[2]};
  if (auto r = root_.find("rect"); r != root_.end() && r->is_object())
    if (auto it = r->find("pos"); it != r->end() && readFloats(*it, p, 2, err))
      return {p[0], p[1], 0};
  return {0, 0, 0};
}

}  // namespace engine
