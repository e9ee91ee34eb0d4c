#include "script/JexSingleton.h"

#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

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

void JexSingleton::OnDestroy() {
    if (sceneObject() && mSingletonObj_.get() == sceneObject()) {
        hasDestroy_ = true;
        mSingletonObj_.reset();
        engine::Log::Info("mSingletonObj OnDestroy");
    }
}

}  // namespace jex
