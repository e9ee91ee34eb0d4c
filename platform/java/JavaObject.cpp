#include "platform/java/JavaObject.h"

namespace jexjava {

JavaInstance& JavaObject::Live(const std::string& member) const {
    if (!instance_) throw JavaException(kNullPointer, "the member " + member + " was used on a null object");
    return *instance_;
}

void detail::WrongResult(const JavaValue& v, const char* wanted, const std::string& where) {
    throw JavaException(kNoSuchMethod, where + " answers with " + JavaTypeName(v) + ", not with " + wanted);
}

}  // namespace jexjava
