#pragma once
// The persistent root "_Singleton_" and the lookup that adds manager components to it.
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/lua/LuaRef.h"

namespace jex {

class JexSingleton : public engine::Component {
    JEX_COMPONENT(JexSingleton)
  public:
    // The root object, found or made; null once the root has been destroyed (until IsDestroy is cleared).
    static engine::SceneObject* SingletonObject();

    // The root's component of type T, added when missing; null once the root has been destroyed.
    template <class T>
    static T* GetSingleTon() {
        if (hasDestroy_) return nullptr;
        engine::SceneObject* root = SingletonObject();
        if (!root) return nullptr;
        if (T* c = root->GetComponent<T>()) return c;
        return root->AddComponent<T>();
    }

    // The root's component of type T when both are there; never makes the root or the component.
    template <class T>
    static T* FindSingleTon() {
        if (hasDestroy_) return nullptr;
        engine::SceneObject* root =
            mSingletonObj_ ? mSingletonObj_.get() : engine::SceneObject::Find("/_Singleton_");
        return root ? root->GetComponent<T>() : nullptr;
    }

    // The table of the root's script-backed component for that module, made on first request;
    // null once the root has been destroyed or when the module yields no table.
    static jexlua::LuaRef GetLuaSingleton(const std::string& luaClassName);

    // Reading gives the destroyed state; writing clears it whatever is written.
    static bool IsDestroy() { return hasDestroy_; }
    static void SetIsDestroy(bool) { hasDestroy_ = false; }

  protected:
    void OnDestroy() override;

  private:
    static inline engine::Ref<engine::SceneObject> mSingletonObj_;
    static inline bool hasDestroy_ = false;
    friend struct JexSingletonReset;
};

}  // namespace jex
