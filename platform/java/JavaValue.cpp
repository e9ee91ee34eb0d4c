#include "platform/java/JavaValue.h"

#include "platform/java/JavaSide.h"

namespace jexjava {

namespace {
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

std::string What(const std::string& javaClass, const std::string& message) {
    return message.empty() ? javaClass : javaClass + ": " + message;
}
}  // namespace

JavaException::JavaException(std::string javaClass, std::string message)
    : std::runtime_error(What(javaClass, message)),
      javaClass_(std::move(javaClass)),
      message_(std::move(message)) {}

std::string JavaTypeName(const JavaValue& v) {
    return std::visit(
        Overloaded{
            [](std::nullptr_t) -> std::string { return "null"; },
            [](bool) -> std::string { return "boolean"; }, [](std::int32_t) -> std::string { return "int"; },
            [](std::int64_t) -> std::string { return "long"; },
            [](const std::string&) -> std::string { return "String"; },
            [](const JavaInstancePtr& o) -> std::string { return o ? o->className() : std::string("null"); }},
        v);
}

const char* JavaTypeName(JavaType t) {
    switch (t) {
        case JavaType::Boolean:
            return "boolean";
        case JavaType::Int:
            return "int";
        case JavaType::Long:
            return "long";
        case JavaType::String:
            return "String";
        case JavaType::Object:
            return "Object";
    }
    return "?";
}

bool Fits(const JavaValue& v, JavaType t) {
    const bool null = std::holds_alternative<std::nullptr_t>(v) ||
                      (std::holds_alternative<JavaInstancePtr>(v) && !std::get<JavaInstancePtr>(v));
    switch (t) {
        case JavaType::Boolean:
            return std::holds_alternative<bool>(v);
        case JavaType::Int:
            return std::holds_alternative<std::int32_t>(v);
        case JavaType::Long:
            return std::holds_alternative<std::int64_t>(v);
        case JavaType::String:
            return null || std::holds_alternative<std::string>(v);
        case JavaType::Object:
            return null || std::holds_alternative<JavaInstancePtr>(v);
    }
    return false;
}

std::string JavaValueText(const JavaValue& v) {
    return std::visit(Overloaded{[](std::nullptr_t) -> std::string { return "null"; },
                                 [](bool b) -> std::string { return b ? "true" : "false"; },
                                 [](std::int32_t i) { return std::to_string(i); },
                                 [](std::int64_t l) { return std::to_string(l) + "L"; },
                                 [](const std::string& s) {
                                     std::string out = "\"";
                                     for (char c : s) {
                                         if (c == '"' || c == '\\') out += '\\';
                                         out += c;
                                     }
                                     return out + "\"";
                                 },
                                 [](const JavaInstancePtr& o) -> std::string {
                                     return o ? "<" + o->className() + ">" : std::string("null");
                                 }},
                      v);
}

}  // namespace jexjava
