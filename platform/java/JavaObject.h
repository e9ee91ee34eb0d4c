#pragma once
// A handle of an object on the Java side, as native code calls it: methods by name with typed
// arguments and a typed result, and fields. Every call goes through the bridge's call log.
//
//   jexjava::JavaObject activity = ...;                  // from a static field or method, or New
//   activity.Call("downloadApk", url, size);             // void method, two Strings
//   bool wifi = activity.Call<bool>("isWifi");
//
// Arguments: bool (boolean), std::int32_t (int), std::int64_t (long), strings (String), nullptr
// (null) and JavaObject. The result type is part of the method's signature, as in Java: a method
// that answers with another type than asked for throws NoSuchMethodError. A null String result
// reads as the empty string.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/java/JavaBridge.h"

namespace jexjava {

class JavaObject;

namespace detail {
template <class T>
JavaValue ToJava(T&& v);
template <class R>
R FromJava(JavaValue v, const std::string& where);
}  // namespace detail

class JavaObject {
  public:
    JavaObject() = default;  // null
    explicit JavaObject(JavaInstancePtr instance) : instance_(std::move(instance)) {}

    bool isNull() const { return !instance_; }
    explicit operator bool() const { return !isNull(); }
    const JavaInstancePtr& instance() const { return instance_; }
    // The object's class name; empty for null.
    std::string className() const { return instance_ ? instance_->className() : std::string(); }

    // Calls on null throw a NullPointerException, as Java would.
    template <class R = void, class... A>
    R Call(const std::string& method, A&&... args) const {
        JavaArgs list{detail::ToJava(std::forward<A>(args))...};
        std::string where = className() + "#" + method;
        return FromResult<R>(where, [&] {
            return detail::Logged({JavaCall::Kind::Call, Target(), method, list, {}},
                                  [&] { return Live(method).Call(method, list); });
        });
    }
    template <class R>
    R Get(const std::string& field) const {
        return FromResult<R>(className() + "#" + field, [&] {
            return detail::Logged({JavaCall::Kind::Get, Target(), field, {}, {}},
                                  [&] { return Live(field).Get(field); });
        });
    }
    template <class V>
    void Set(const std::string& field, V&& value) const {
        JavaValue v = detail::ToJava(std::forward<V>(value));
        detail::Logged({JavaCall::Kind::Set, Target(), field, {v}, {}}, [&] { Live(field).Set(field, v); });
    }

    friend bool operator==(const JavaObject& a, const JavaObject& b) { return a.instance_ == b.instance_; }

  private:
    template <class R, class F>
    static R FromResult(const std::string& where, F&& op) {
        if constexpr (std::is_void_v<R>)
            op();
        else
            return detail::FromJava<R>(op(), where);
    }
    std::string Target() const { return instance_ ? instance_->className() : std::string("null"); }
    JavaInstance& Live(const std::string& member) const;

    JavaInstancePtr instance_;
};

namespace detail {

template <class T>
JavaValue ToJava(T&& v) {
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<D, std::nullptr_t>)
        return nullptr;
    else if constexpr (std::is_same_v<D, bool>)
        return v;
    else if constexpr (std::is_same_v<D, std::int32_t>)
        return v;
    else if constexpr (std::is_same_v<D, std::int64_t>)
        return v;
    else if constexpr (std::is_convertible_v<T, std::string_view>)
        return std::string(std::string_view(v));
    else if constexpr (std::is_same_v<D, JavaObject>)
        return v.instance() ? JavaValue(v.instance()) : JavaValue(nullptr);
    else
        static_assert(!sizeof(D), "Java arguments are bool, int32, int64, strings, nullptr or JavaObject");
}

// Throws NoSuchMethodError for another type than R, as a call with a wrong signature would.
[[noreturn]] void WrongResult(const JavaValue& v, const char* wanted, const std::string& where);

template <class R>
R FromJava(JavaValue v, const std::string& where) {
    if constexpr (std::is_same_v<R, JavaObject>) {
        if (std::holds_alternative<std::nullptr_t>(v)) return JavaObject();
        if (auto* o = std::get_if<JavaInstancePtr>(&v)) return JavaObject(*o);
        WrongResult(v, "an object", where);
    } else if constexpr (std::is_same_v<R, std::string>) {
        if (std::holds_alternative<std::nullptr_t>(v)) return std::string();
        if (auto* s = std::get_if<std::string>(&v)) return std::move(*s);
        WrongResult(v, "String", where);
    } else if constexpr (std::is_same_v<R, bool> || std::is_same_v<R, std::int32_t> ||
                         std::is_same_v<R, std::int64_t>) {
        if (auto* x = std::get_if<R>(&v)) return *x;
        WrongResult(v,
                    std::is_same_v<R, bool>           ? "boolean"
                    : std::is_same_v<R, std::int32_t> ? "int"
                                                      : "long",
                    where);
    } else {
        static_assert(!sizeof(R), "Java results are void, bool, int32, int64, std::string or JavaObject");
    }
}

}  // namespace detail

}  // namespace jexjava
