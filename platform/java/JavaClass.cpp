#include "platform/java/JavaClass.h"

namespace jexjava {

JavaClass::JavaClass(std::string name) : name_(std::move(name)) {
    impl_ = detail::Logged({JavaCall::Kind::FindClass, name_, {}, {}, {}}, [&] {
        auto found = JavaBridge::side().FindClass(name_);
        if (!found) throw JavaException(kClassNotFound, name_);
        return found;
    });
}

}  // namespace jexjava
