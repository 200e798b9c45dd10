#pragma once
// The seam to Java classes. A class is registered under its Java name
// ("com.example.Sdk"); the game calls its static methods by name with mapped
// arguments (`JavaValue`) and passes listener proxies (`JavaProxy`): objects that
// implement a named Java interface and whose methods the Java side calls by name,
// usually on a thread of its own.
//
// Methods are found by name and argument kinds, so overloads are told apart as a
// Java signature would tell them apart. A missing class or method is an error in
// the engine log and answers null (false for a boolean call). Everything here may
// be used from any thread; no lock is held while a method or a proxy runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine::bridge {

class JavaProxy;

// What a Java argument or result is: null, boolean, int, long, float, double,
// String, long[] or a listener proxy.
enum class JavaKind { Null, Boolean, Int, Long, Float, Double, String, LongArray, Listener };

const char* javaKindName(JavaKind kind);

class JavaValue {
 public:
  JavaValue() = default;
  JavaValue(std::nullptr_t) {}
  JavaValue(bool v) : v_(v) {}
  JavaValue(std::int32_t v) : v_(v) {}
  JavaValue(std::int64_t v) : v_(v) {}
  JavaValue(float v) : v_(v) {}
  JavaValue(double v) : v_(v) {}
  JavaValue(const char* v) : v_(std::string(v ? v : "")) {}
  JavaValue(std::string v) : v_(std::move(v)) {}
  JavaValue(std::string_view v) : v_(std::string(v)) {}
  JavaValue(std::vector<std::int64_t> v) : v_(std::move(v)) {}
  // A null pointer is the Java null.
  template <class T>
  requires std::is_base_of_v<JavaProxy, T> JavaValue(std::shared_ptr<T> p)
      : v_(fromProxy(std::shared_ptr<JavaProxy>(std::move(p)))) {}
  static JavaValue Long(std::int64_t v) { return JavaValue(v); }
  // Out of line: the variant's copy, move and destruction inlined at every call site
  // made GCC 12 report uninitialized members of alternatives that are not held.
  JavaValue(const JavaValue& other);
  JavaValue(JavaValue&& other) noexcept;
  JavaValue& operator=(const JavaValue& other);
  JavaValue& operator=(JavaValue&& other) noexcept;
  ~JavaValue();

  JavaKind kind() const { return static_cast<JavaKind>(v_.index()); }
  bool isNull() const { return kind() == JavaKind::Null; }

  // Each accessor answers a neutral value (false, 0, empty) for another kind;
  // the numeric ones widen (int to long, float to double).
  bool asBool() const;
  std::int32_t asInt() const;
  std::int64_t asLong() const;
  float asFloat() const;
  double asDouble() const;
  const std::string& asString() const;
  const std::vector<std::int64_t>& asLongArray() const;
  std::shared_ptr<JavaProxy> asListener() const;

  // A short readable form for logs and journals: 12, 1.5, "text", [1, 2], null,
  // listener com.example.Sdk$Listener.
  std::string toString() const;

  bool operator==(const JavaValue& other) const = default;

 private:
  using Variant = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double,
                               std::string, std::vector<std::int64_t>, std::shared_ptr<JavaProxy>>;
  static Variant fromProxy(std::shared_ptr<JavaProxy> p) {
    if (!p) return Variant();
    return Variant(std::in_place_type<std::shared_ptr<JavaProxy>>, std::move(p));
  }
  Variant v_;
};

using JavaArgs = std::vector<JavaValue>;

// One parameter of a method: a kind, and for a listener the Java interface it
// must implement (empty: any). A null argument fits a String, long[] or listener
// parameter, as a Java null reference would.
struct JavaParam {
  JavaKind kind = JavaKind::Null;
  std::string interfaceName;

  JavaParam(JavaKind k) : kind(k) {}
  static JavaParam listener(std::string interfaceName) {
    JavaParam p(JavaKind::Listener);
    p.interfaceName = std::move(interfaceName);
    return p;
  }
  bool accepts(const JavaValue& v) const;
};

using JavaSignature = std::vector<JavaParam>;
using JavaMethod = std::function<JavaValue(const JavaArgs&)>;

// "name(String, int)" for a log line.
std::string describeCall(std::string_view name, const JavaArgs& args);

// Methods by name and signature; thread-safe.
class JavaMethodTable {
 public:
  void add(std::string name, JavaSignature params, JavaMethod method);
  // The method whose name and parameters fit the arguments; empty when none.
  JavaMethod find(std::string_view name, const JavaArgs& args) const;

 private:
  struct Entry {
    std::string name;
    JavaSignature params;
    JavaMethod method;
  };
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

// A listener proxy. The creator names the Java interface and binds the interface's
// methods; the Java side calls `invoke` on its own thread.
class JavaProxy {
 public:
  explicit JavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
  virtual ~JavaProxy() = default;
  JavaProxy(const JavaProxy&) = delete;
  JavaProxy& operator=(const JavaProxy&) = delete;

  const std::string& interfaceName() const { return interfaceName_; }

  // Calls the bound method of that name and signature. A missing one is logged
  // and answers false. Exceptions thrown by the method are logged and answer false.
  bool invoke(std::string_view method, const JavaArgs& args);

  // Binds an interface method; done by the creator, normally in its constructor.
  void bind(std::string name, JavaSignature params, std::function<void(const JavaArgs&)> fn);

 private:
  std::string interfaceName_;
  JavaMethodTable methods_;
};

// A Java class with static methods, registered under its Java name.
class JavaClass {
 public:
  explicit JavaClass(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  void addStatic(std::string name, JavaSignature params, JavaMethod method) {
    methods_.add(std::move(name), std::move(params), std::move(method));
  }
  JavaMethod findStatic(std::string_view name, const JavaArgs& args) const {
    return methods_.find(name, args);
  }

 private:
  std::string name_;
  JavaMethodTable methods_;
};

// The class registry. Registering a name again replaces the earlier class.
void registerClass(std::shared_ptr<JavaClass> cls);
// Removes the class only when it is the one registered under its name.
void unregisterClass(const std::shared_ptr<JavaClass>& cls);
std::shared_ptr<JavaClass> findClass(std::string_view name);

// Calls a static method. A missing class or method, or an exception inside the
// method, is logged as an error and answers null.
JavaValue callStatic(std::string_view className, std::string_view method, const JavaArgs& args);
// The same for a method returning boolean: false when missing or not a boolean.
bool callStaticBoolean(std::string_view className, std::string_view method, const JavaArgs& args);
// The same for a method returning nothing: true when the method was found and ran.
bool callStaticVoid(std::string_view className, std::string_view method, const JavaArgs& args);

}  // namespace engine::bridge
