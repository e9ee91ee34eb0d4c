#pragma once
// What crosses between native code and the phone's Java side: null, a boolean, an int, a long, a
// String or an object, and the Java exceptions that a call may throw back.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace jexjava {

class JavaInstance;
using JavaInstancePtr = std::shared_ptr<JavaInstance>;

using JavaValue =
    std::variant<std::nullptr_t, bool, std::int32_t, std::int64_t, std::string, JavaInstancePtr>;
using JavaArgs = std::vector<JavaValue>;

// The Java types of a method's parameters.
enum class JavaType { Boolean, Int, Long, String, Object };

// "null", "boolean", "int", "long", "String", or the object's class name.
std::string JavaTypeName(const JavaValue& v);
const char* JavaTypeName(JavaType t);
// Whether v may be passed where t is declared: null passes for a String or an object, as in Java.
bool Fits(const JavaValue& v, JavaType t);
// v as a call log shows it: null, true, 5, 5L, "text" (quoted with \" and \\ escaped), or an object's
// class name in angle brackets.
std::string JavaValueText(const JavaValue& v);

// An exception thrown on the Java side, carried to the native caller. what() reads as Java's own
// toString(): "java.lang.ClassNotFoundException: com.example.Missing".
class JavaException : public std::runtime_error {
  public:
    JavaException(std::string javaClass, std::string message);
    const std::string& javaClass() const { return javaClass_; }
    const std::string& javaMessage() const { return message_; }

  private:
    std::string javaClass_;
    std::string message_;
};

// The exception classes the bridge itself throws.
inline constexpr const char* kClassNotFound = "java.lang.ClassNotFoundException";
inline constexpr const char* kNoSuchMethod = "java.lang.NoSuchMethodError";
inline constexpr const char* kNoSuchField = "java.lang.NoSuchFieldError";
inline constexpr const char* kNullPointer = "java.lang.NullPointerException";

}  // namespace jexjava
