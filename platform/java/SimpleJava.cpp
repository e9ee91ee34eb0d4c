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

// The overload of `name` whose parameters take args.
template <class Map>
const JavaFunction& Find(const Map& m, const std::string& owner, const std::string& name,
                         const JavaArgs& args) {
    auto [first, last] = m.equal_range(name);
    for (auto it = first; it != last; ++it)
        if (FitsAll(it->second.first, args)) return it->second.second;
    throw JavaException(kNoSuchMethod, owner + "." + name + ArgTypes(args));
}
}  // namespace

SimpleJavaObject& SimpleJavaObject::Method(std::string name, JavaParams params, JavaFunction fn) {
    methods_.emplace(std::move(name), std::make_pair(std::move(params), std::move(fn)));
    return *this;
}
SimpleJavaObject& SimpleJavaObject::Field(std::string name, JavaValue value) {
    fields_[std::move(name)] = std::move(value);
    return *this;
}
JavaValue SimpleJavaObject::Call(const std::string& method, const JavaArgs& args) {
    return Find(methods_, className_, method, args)(args);
}
JavaValue SimpleJavaObject::Get(const std::string& field) {
    auto it = fields_.find(field);
    if (it == fields_.end()) return JavaInstance::Get(field);
    return it->second;
}
void SimpleJavaObject::Set(const std::string& field, const JavaValue& value) {
    auto it = fields_.find(field);
    if (it == fields_.end()) return JavaInstance::Set(field, value);  // throws: no such field
    it->second = value;
}

SimpleJavaClass& SimpleJavaClass::Static(std::string name, JavaParams params, JavaFunction fn) {
    statics_.emplace(std::move(name), std::make_pair(std::move(params), std::move(fn)));
    return *this;
}
SimpleJavaClass& SimpleJavaClass::StaticField(std::string name, JavaValue value) {
    fields_[std::move(name)] = std::move(value);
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
    return Find(statics_, name_, method, args)(args);
}
JavaValue SimpleJavaClass::GetStatic(const std::string& field) {
    auto it = fields_.find(field);
    if (it == fields_.end()) return JavaClassImpl::GetStatic(field);
    return it->second;
}
void SimpleJavaClass::SetStatic(const std::string& field, const JavaValue& value) {
    auto it = fields_.find(field);
    if (it == fields_.end()) return JavaClassImpl::SetStatic(field, value);  // throws: no such field
    it->second = value;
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
