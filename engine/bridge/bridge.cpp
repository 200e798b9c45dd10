/*
 * Stores Java-like values, matches calls to methods by name and argument kinds, and runs them. A
 * static call looks the class up in the registry, asks its method table for a fitting method, then
 * runs it and logs any failure. Listener proxies use the same kind of table for calls in the other
 * direction. The registry and each table have their own mutex, held only for the lookup or change:
 * lookups return copies, so the called code runs with no lock held and may call back into the
 * bridge.
 */
#include "engine/bridge/bridge.h"

#include <exception>
#include <map>
#include <sstream>

#include "engine/core/log.h"

namespace engine::bridge {

const char* javaKindName(JavaKind kind) {
  switch (kind) {
    case JavaKind::Null:
      return "null";
    case JavaKind::Boolean:
      return "boolean";
    case JavaKind::Int:
      return "int";
    case JavaKind::Long:
      return "long";
    case JavaKind::Float:
      return "float";
    case JavaKind::Double:
      return "double";
    case JavaKind::String:
      return "String";
    case JavaKind::LongArray:
      return "long[]";
    case JavaKind::Listener:
      return "listener";
  }
  // Reached only by a value outside the enumerators; with no default case, compilers can warn when
  // a new kind lacks a name.
  return "?";
}

// ---- JavaValue ----

JavaValue::JavaValue(const JavaValue& other) = default;
JavaValue::JavaValue(JavaValue&& other) noexcept = default;
JavaValue& JavaValue::operator=(const JavaValue& other) = default;
JavaValue& JavaValue::operator=(JavaValue&& other) noexcept = default;
JavaValue::~JavaValue() = default;

bool JavaValue::asBool() const {
  auto* b = std::get_if<bool>(&v_);
  return b && *b;
}

// Does not narrow: a value holding a long answers 0 here.
std::int32_t JavaValue::asInt() const {
  auto* i = std::get_if<std::int32_t>(&v_);
  return i ? *i : 0;
}

std::int64_t JavaValue::asLong() const {
  if (auto* l = std::get_if<std::int64_t>(&v_)) return *l;
  // Widens an int; any other kind falls through asInt() to 0.
  return asInt();
}

float JavaValue::asFloat() const {
  auto* f = std::get_if<float>(&v_);
  return f ? *f : 0.0f;
}

double JavaValue::asDouble() const {
  if (auto* d = std::get_if<double>(&v_)) return *d;
  return asFloat();
}

const std::string& JavaValue::asString() const {
  // The function returns a reference, so the fallback must outlive the call. A reference to a held
  // string is valid only while this value keeps it.
  static const std::string kEmpty;
  auto* s = std::get_if<std::string>(&v_);
  return s ? *s : kEmpty;
}

const std::vector<std::int64_t>& JavaValue::asLongArray() const {
  static const std::vector<std::int64_t> kEmpty;
  auto* a = std::get_if<std::vector<std::int64_t>>(&v_);
  return a ? *a : kEmpty;
}

std::shared_ptr<JavaProxy> JavaValue::asListener() const {
  auto* p = std::get_if<std::shared_ptr<JavaProxy>>(&v_);
  return p ? *p : nullptr;
}

std::string JavaValue::toString() const {
  std::ostringstream out;
  switch (kind()) {
    case JavaKind::Null:
      out << "null";
      break;
    case JavaKind::Boolean:
      out << (asBool() ? "true" : "false");
      break;
    case JavaKind::Int:
      out << asInt();
      break;
    case JavaKind::Long:
      out << asLong();
      break;
    case JavaKind::Float:
      out << asFloat();
      break;
    case JavaKind::Double:
      out << asDouble();
      break;
    case JavaKind::String:
      // Quotes and control characters inside the text are not escaped, so the result is for
      // reading, not for parsing back.
      out << '"' << asString() << '"';
      break;
    case JavaKind::LongArray: {
      out << '[';
      const auto& a = asLongArray();
      for (std::size_t i = 0; i < a.size(); ++i) out << (i ? ", " : "") << a[i];
      out << ']';
      break;
    }
    case JavaKind::Listener:
      // No null check is needed: a null proxy pointer is stored as the Java null, so the Listener
      // kind implies a proxy.
      out << "listener " << asListener()->interfaceName();
      break;
  }
  return out.str();
}

// ---- signatures ----

bool JavaParam::accepts(const JavaValue& v) const {
  if (v.isNull()) {
    return kind == JavaKind::String || kind == JavaKind::LongArray || kind == JavaKind::Listener;
  }
  // Kinds must match exactly, without Java's widening: an int argument does not fit a long
  // parameter, so callers must pass an std::int64_t.
  if (v.kind() != kind) return false;
  if (kind == JavaKind::Listener && !interfaceName.empty()) {
    // Compares names only; an interface that extends the wanted one does not match.
    return v.asListener()->interfaceName() == interfaceName;
  }
  return true;
}

// A listener is shown by its interface name and a null as "null", so the log tells which overload
// was looked for.
std::string describeCall(std::string_view name, const JavaArgs& args) {
  std::string out(name);
  out += '(';
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) out += ", ";
    out += args[i].kind() == JavaKind::Listener ? args[i].asListener()->interfaceName()
                                                : javaKindName(args[i].kind());
  }
  out += ')';
  return out;
}

// Does not look for duplicates. A second entry with the same name and parameters is kept but not
// reached, because find() returns the first that fits.
void JavaMethodTable::add(std::string name, JavaSignature params, JavaMethod method) {
  std::lock_guard lock(mutex_);
  entries_.push_back({std::move(name), std::move(params), std::move(method)});
}

// Tries entries in the order they were added. With f(String) added before f(long[]), a null
// argument fits both and selects the String one.
JavaMethod JavaMethodTable::find(std::string_view name, const JavaArgs& args) const {
  std::lock_guard lock(mutex_);
  for (const Entry& e : entries_) {
    if (e.name != name || e.params.size() != args.size()) continue;
    bool fits = true;
    for (std::size_t i = 0; i < args.size() && fits; ++i) fits = e.params[i].accepts(args[i]);
    // Returns a copy, so the caller can run the method after the lock is released, even if the
    // table grows meanwhile.
    if (fits) return e.method;
  }
  return {};
}

// ---- proxies ----

void JavaProxy::bind(std::string name, JavaSignature params,
                     std::function<void(const JavaArgs&)> fn) {
  // Wraps the void function to fit JavaMethod, which must return a value; invoke() ignores the
  // null it gives.
  methods_.add(std::move(name), std::move(params), [fn = std::move(fn)](const JavaArgs& args) {
    fn(args);
    return JavaValue();
  });
}

bool JavaProxy::invoke(std::string_view method, const JavaArgs& args) {
  JavaMethod m = methods_.find(method, args);
  if (!m) {
    logError("bridge: listener " + interfaceName_ + " has no method " + describeCall(method, args));
    return false;
  }
  // Exceptions derived from std::exception stop here and become a false result, so they do not
  // unwind into the Java side's caller.
  try {
    m(args);
  } catch (const std::exception& e) {
    logError("bridge: listener " + interfaceName_ + "." + std::string(method) +
             " failed: " + e.what());
    return false;
  }
  return true;
}

// ---- registry ----

namespace {

struct Registry {
  std::mutex mutex;
  // std::less<> allows lookup by string_view without building a std::string.
  std::map<std::string, std::shared_ptr<JavaClass>, std::less<>> classes;
};

Registry& registry() {
  static Registry r;
  return r;
}

// Runs the method outside every lock; `found` tells whether it existed and ran.
JavaValue call(std::string_view className, std::string_view method, const JavaArgs& args,
               bool& found) {
  found = false;
  // This shared pointer keeps the class alive for the whole call, even if another thread
  // unregisters it.
  std::shared_ptr<JavaClass> cls = findClass(className);
  if (!cls) {
    logError("bridge: no Java class " + std::string(className) + " for " +
             describeCall(method, args));
    return {};
  }
  JavaMethod m = cls->findStatic(method, args);
  if (!m) {
    logError("bridge: no static method " + std::string(className) + "." +
             describeCall(method, args));
    return {};
  }
  try {
    JavaValue result = m(args);
    // Set only after the method has returned, so a throwing method counts as not run.
    found = true;
    return result;
  } catch (const std::exception& e) {
    logError("bridge: " + std::string(className) + "." + std::string(method) +
             " failed: " + e.what());
    return {};
  }
}

}  // namespace

void registerClass(std::shared_ptr<JavaClass> cls) {
  if (!cls) return;
  std::lock_guard lock(registry().mutex);
  // std::move is only a cast here; the pointer is emptied by the assignment itself, after
  // cls->name() has given the key.
  registry().classes[cls->name()] = std::move(cls);
}

void unregisterClass(const std::shared_ptr<JavaClass>& cls) {
  if (!cls) return;
  std::lock_guard lock(registry().mutex);
  auto it = registry().classes.find(cls->name());
  // Compares the pointer as well as the name: if A was replaced by B under one name, a late
  // unregister of A leaves B in place.
  if (it != registry().classes.end() && it->second == cls) registry().classes.erase(it);
}

std::shared_ptr<JavaClass> findClass(std::string_view name) {
  std::lock_guard lock(registry().mutex);
  auto it = registry().classes.find(name);
  return it == registry().classes.end() ? nullptr : it->second;
}

JavaValue callStatic(std::string_view className, std::string_view method, const JavaArgs& args) {
  bool found = false;
  return call(className, method, args, found);
}

bool callStaticBoolean(std::string_view className, std::string_view method, const JavaArgs& args) {
  bool found = false;
  JavaValue v = call(className, method, args, found);
  // Logs only a wrong result kind, since call() has already logged a missing or failed method. In
  // either case asBool() then answers false.
  if (found && v.kind() != JavaKind::Boolean) {
    logError("bridge: " + std::string(className) + "." + std::string(method) +
             " did not answer a boolean");
  }
  return v.asBool();
}

bool callStaticVoid(std::string_view className, std::string_view method, const JavaArgs& args) {
  bool found = false;
  // The result is dropped whatever its kind; only whether the method completed matters.
  call(className, method, args, found);
  return found;
}

}  // namespace engine::bridge
