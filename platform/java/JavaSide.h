#pragma once
// What a phone's Java side offers the bridge: its classes by full name, their constructors, static
// methods and static fields, and objects with methods and fields. The bridge (JavaBridge.h) calls
// these on the main loop; a side answers later by sending platform messages. Tests and the player
// install sides of their own; SimpleJava.h builds one from functions.
#include <memory>
#include <string>

#include "platform/java/JavaValue.h"

namespace jexjava {

// An object on the Java side. Every operation throws JavaException for what Java would throw: a
// method or field it does not have (kNoSuchMethod, kNoSuchField) or whatever the method throws.
class JavaInstance {
  public:
    virtual ~JavaInstance() = default;
    virtual std::string className() const = 0;
    virtual JavaValue Call(const std::string& method, const JavaArgs& args) = 0;
    virtual JavaValue Get(const std::string& field);
    virtual void Set(const std::string& field, const JavaValue& value);
};

// A class on the Java side; it throws as JavaInstance does.
class JavaClassImpl {
  public:
    virtual ~JavaClassImpl() = default;
    virtual std::string name() const = 0;
    virtual JavaInstancePtr New(const JavaArgs& args);
    virtual JavaValue CallStatic(const std::string& method, const JavaArgs& args);
    virtual JavaValue GetStatic(const std::string& field);
    virtual void SetStatic(const std::string& field, const JavaValue& value);
};

class JavaSide {
  public:
    virtual ~JavaSide() = default;
    // The class of that full name ("com.example.game.SpeechManager"), or null when there is none.
    virtual std::shared_ptr<JavaClassImpl> FindClass(const std::string& name) = 0;
    // Once a frame on the main loop, in the engine's input step after the platform messages were
    // delivered: a side that works over time (a download) moves on here.
    virtual void OnFrame() {}
};

}  // namespace jexjava
