#pragma once
// A handle of a class on the Java side, found by its full name: constructors, static methods and
// static fields, with the argument and result types of JavaObject.h.
//
//   jexjava::JavaClass speech("com.example.game.SpeechManager");   // ClassNotFoundException if missing
//   jexjava::JavaObject s = speech.CallStatic<jexjava::JavaObject>("instance");
#include <memory>
#include <string>

#include "platform/java/JavaObject.h"

namespace jexjava {

class JavaClass {
  public:
    // Throws JavaException (kClassNotFound) when the side in use has no class of that name.
    explicit JavaClass(std::string name);

    const std::string& name() const { return name_; }

    template <class... A>
    JavaObject New(A&&... args) const {
        JavaArgs list{detail::ToJava(std::forward<A>(args))...};
        return JavaObject(
            detail::Logged({JavaCall::Kind::New, name_, {}, list, {}}, [&] { return impl_->New(list); }));
    }
    template <class R = void, class... A>
    R CallStatic(const std::string& method, A&&... args) const {
        JavaArgs list{detail::ToJava(std::forward<A>(args))...};
        auto op = [&] {
            return detail::Logged({JavaCall::Kind::CallStatic, name_, method, list, {}},
                                  [&] { return impl_->CallStatic(method, list); });
        };
        if constexpr (std::is_void_v<R>)
            op();
        else
            return detail::FromJava<R>(op(), name_ + "." + method);
    }
    template <class R>
    R GetStatic(const std::string& field) const {
        return detail::FromJava<R>(detail::Logged({JavaCall::Kind::GetStatic, name_, field, {}, {}},
                                                  [&] { return impl_->GetStatic(field); }),
                                   name_ + "." + field);
    }
    template <class V>
    void SetStatic(const std::string& field, V&& value) const {
        JavaValue v = detail::ToJava(std::forward<V>(value));
        detail::Logged({JavaCall::Kind::SetStatic, name_, field, {v}, {}},
                       [&] { impl_->SetStatic(field, v); });
    }

  private:
    std::string name_;
    std::shared_ptr<JavaClassImpl> impl_;
};

}  // namespace jexjava
