#include "platform/java/JavaSide.h"

namespace jexjava {

JavaValue JavaInstance::Get(const std::string& field) {
    throw JavaException(kNoSuchField, className() + "." + field);
}
void JavaInstance::Set(const std::string& field, const JavaValue&) {
    throw JavaException(kNoSuchField, className() + "." + field);
}

JavaInstancePtr JavaClassImpl::New(const JavaArgs&) {
    throw JavaException(kNoSuchMethod, name() + ".<init>");
}
JavaValue JavaClassImpl::CallStatic(const std::string& method, const JavaArgs&) {
    throw JavaException(kNoSuchMethod, name() + "." + method);
}
JavaValue JavaClassImpl::GetStatic(const std::string& field) {
    throw JavaException(kNoSuchField, name() + "." + field);
}
void JavaClassImpl::SetStatic(const std::string& field, const JavaValue&) {
    throw JavaException(kNoSuchField, name() + "." + field);
}

}  // namespace jexjava
