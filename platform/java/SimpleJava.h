#pragma once
// A Java side made of functions, for tests and the player's simulated phone:
//
//   auto activity = std::make_shared<jexjava::SimpleJavaObject>("com.example.game.MainActivity");
//   activity->Method("isWifi", {}, [](const jexjava::JavaArgs&) -> jexjava::JavaValue { return true; });
//   auto player = std::make_shared<jexjava::SimpleJavaClass>(jexjava::kPlayerClass);
//   player->StaticField("currentActivity", jexjava::JavaInstancePtr(activity));
//   auto side = std::make_shared<jexjava::SimpleJavaSide>();
//   side->Add(player);
//   jexjava::JavaBridge::Install(side);
//
// A method is found by its name and its parameter types, as Java finds it: a call whose arguments
// do not fit the declared types throws NoSuchMethodError, and so does a name that is not there.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/java/JavaSide.h"

namespace jexjava {

using JavaFunction = std::function<JavaValue(const JavaArgs&)>;
using JavaParams = std::vector<JavaType>;

namespace detail {
// Methods by name and parameter types, and fields by name: what an object holds, and a class for
// its static members.
class JavaMembers {
  public:
    void AddMethod(std::string name, JavaParams params, JavaFunction fn);
    void SetField(std::string name, JavaValue value) { fields_[std::move(name)] = std::move(value); }
    // Runs the overload of method that takes args; NoSuchMethodError naming owner without one.
    JavaValue Call(const std::string& owner, const std::string& method, const JavaArgs& args) const;
    // The field, or null when there is none.
    JavaValue* Field(const std::string& name);

  private:
    std::multimap<std::string, std::pair<JavaParams, JavaFunction>> methods_;
    std::map<std::string, JavaValue> fields_;
};
}  // namespace detail

class SimpleJavaObject : public JavaInstance {
  public:
    explicit SimpleJavaObject(std::string className) : className_(std::move(className)) {}

    SimpleJavaObject& Method(std::string name, JavaParams params, JavaFunction fn);
    SimpleJavaObject& Field(std::string name, JavaValue value);

    std::string className() const override { return className_; }
    JavaValue Call(const std::string& method, const JavaArgs& args) override;
    JavaValue Get(const std::string& field) override;
    void Set(const std::string& field, const JavaValue& value) override;

  private:
    std::string className_;
    detail::JavaMembers members_;
};

class SimpleJavaClass : public JavaClassImpl {
  public:
    explicit SimpleJavaClass(std::string name) : name_(std::move(name)) {}

    SimpleJavaClass& Static(std::string name, JavaParams params, JavaFunction fn);
    SimpleJavaClass& StaticField(std::string name, JavaValue value);
    // A constructor; fn returns the new object.
    SimpleJavaClass& Constructor(JavaParams params, std::function<JavaInstancePtr(const JavaArgs&)> fn);

    std::string name() const override { return name_; }
    JavaInstancePtr New(const JavaArgs& args) override;
    JavaValue CallStatic(const std::string& method, const JavaArgs& args) override;
    JavaValue GetStatic(const std::string& field) override;
    void SetStatic(const std::string& field, const JavaValue& value) override;

  private:
    std::string name_;
    detail::JavaMembers statics_;
    std::vector<std::pair<JavaParams, std::function<JavaInstancePtr(const JavaArgs&)>>> constructors_;
};

class SimpleJavaSide : public JavaSide {
  public:
    SimpleJavaSide& Add(std::shared_ptr<JavaClassImpl> cls);
    // Runs once a frame (JavaSide::OnFrame).
    SimpleJavaSide& OnEveryFrame(std::function<void()> fn);

    std::shared_ptr<JavaClassImpl> FindClass(const std::string& name) override;
    void OnFrame() override;

  private:
    std::map<std::string, std::shared_ptr<JavaClassImpl>> classes_;
    std::function<void()> onFrame_;
};

}  // namespace jexjava
