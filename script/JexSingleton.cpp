#include "script/JexSingleton.h"

#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "script/ScriptBehaviourBase.h"

namespace jex {

JEX_DEFINE_COMPONENT(JexSingleton, engine::Component, "JexSingleton", nullptr)

struct JexSingletonReset {
    static void Run() {
        JexSingleton::mSingletonObj_.reset();
        JexSingleton::hasDestroy_ = false;
    }
};

namespace {
const bool g_reset = engine::RegisterStaticReset(&JexSingletonReset::Run);
}

engine::SceneObject* JexSingleton::SingletonObject() {
    if (!mSingletonObj_ && !hasDestroy_) {
        engine::SceneObject* found = engine::SceneObject::Find("/_Singleton_");
        if (!found) {
            found = engine::SceneObject::Create("_Singleton_");
            found->AddComponent<JexSingleton>();
            found->DontDestroyOnLoad();
        }
        mSingletonObj_ = found;
    }
    return mSingletonObj_.get();
}

jexlua::LuaRef JexSingleton::GetLuaSingleton(const std::string& luaClassName) {
    if (hasDestroy_) return nullptr;
    engine::SceneObject* root = SingletonObject();
    if (!root) return nullptr;
    for (ScriptBehaviour* s : root->GetComponents<ScriptBehaviour>())
        if (s->LuaClassName() == luaClassName) return s->GetLuaTable();
    auto* fresh = root->AddComponent<ScriptBehaviour>();
    return fresh->DoFile(luaClassName, false);
}

void JexSingleton::OnDestroy() {
    if (sceneObject() && mSingletonObj_.get() == sceneObject()) {
        hasDestroy_ = true;
        mSingletonObj_.reset();
        engine::Log::Info("mSingletonObj OnDestroy");
    }
}

}  // namespace jex
