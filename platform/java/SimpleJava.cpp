#include "platform/java/SimpleJava.h"

namespace jexjava {

namespace {
bool FitsAll(const JavaParams& params, const JavaArgs& args) {
    if (params.size() != args.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!Fits(args[i], params[i])) return false;
    return true;
}

std::string ArgTypes(const JavaArgs& args) {
    std::string out = "(";
    for (std::size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + JavaTypeName(args[i]);
    return out + ")";
}
}  // namespace

void detail::JavaMembers::AddMethod(std::string name, JavaParams params, JavaFunction fn) {
    methods_.emplace(std::move(name), std::make_pair(std::move(params), std::move(fn)));
}

JavaValue detail::JavaMembers::Call(const std::string& owner, const std::string& method,
                                    const JavaArgs& args) const {
    auto [first, last] = methods_.equal_range(method);
    for (auto it = first; it != last; ++it)
        if (FitsAll(it->second.first, args)) return it->second.second(args);
    throw JavaException(kNoSuchMethod, owner + "." + method + ArgTypes(args));
}

JavaValue* detail::JavaMembers::Field(const std::string& name) {
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : &it->second;
}

SimpleJavaObject& SimpleJavaObject::Method(std::string name, JavaParams params, JavaFunction fn) {
    members_.AddMethod(std::move(name), std::move(params), std::move(fn));
    return *this;
}
SimpleJavaObject& SimpleJavaObject::Field(std::string name, JavaValue value) {
    members_.SetField(std::move(name), std::move(value));
    return *this;
}
JavaValue SimpleJavaObject::Call(const std::string& method, const JavaArgs& args) {
    return members_.Call(className_, method, args);
}
JavaValue SimpleJavaObject::Get(const std::string& field) {
    if (JavaValue* v = members_.Field(field)) return *v;
    return JavaInstance::Get(field);  // throws: no such field
}
void SimpleJavaObject::Set(const std::string& field, const JavaValue& value) {
    JavaValue* v = members_.Field(field);
    if (!v) return JavaInstance::Set(field, value);  // throws: no such field
    *v = value;
}

SimpleJavaClass& SimpleJavaClass::Static(std::string name, JavaParams params, JavaFunction fn) {
    statics_.AddMethod(std::move(name), std::move(params), std::move(fn));
    return *this;
}
SimpleJavaClass& SimpleJavaClass::StaticField(std::string name, JavaValue value) {
    statics_.SetField(std::move(name), std::move(value));
    return *this;
}
SimpleJavaClass& SimpleJavaClass::Constructor(JavaParams params,
                                              std::function<JavaInstancePtr(const JavaArgs&)> fn) {
    constructors_.emplace_back(std::move(params), std::move(fn));
    return *this;
}
JavaInstancePtr SimpleJavaClass::New(const JavaArgs& args) {
    for (auto& [params, fn] : constructors_)
        if (FitsAll(params, args)) return fn(args);
    throw JavaException(kNoSuchMethod, name_ + ".<init>" + ArgTypes(args));
}
JavaValue SimpleJavaClass::CallStatic(const std::string& method, const JavaArgs& args) {
    return statics_.Call(name_, method, args);
}
JavaValue SimpleJavaClass::GetStatic(const std::string& field) {
    if (JavaValue* v = statics_.Field(field)) return *v;
    return JavaClassImpl::GetStatic(field);  // throws: no such field
}
void SimpleJavaClass::SetStatic(const std::string& field, const JavaValue& value) {
    JavaValue* v = statics_.Field(field);
    if (!v) return JavaClassImpl::SetStatic(field, value);  // throws: no such field
    *v = value;
}

SimpleJavaSide& SimpleJavaSide::Add(std::shared_ptr<JavaClassImpl> cls) {
    std::string name = cls->name();
    classes_[name] = std::move(cls);
    return *this;
}
SimpleJavaSide& SimpleJavaSide::OnEveryFrame(std::function<void()> fn) {
    onFrame_ = std::move(fn);
    return *this;
}
std::shared_ptr<JavaClassImpl> SimpleJavaSide::FindClass(const std::string& name) {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
}
void SimpleJavaSide::OnFrame() {
    if (onFrame_) onFrame_();
}

}  // namespace jexjava
