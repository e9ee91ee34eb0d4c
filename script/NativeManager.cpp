#include "script/NativeManager.h"

#include "platform/engine/Application.h"
#include "platform/lua/LuaCall.h"
#include "script/JexLuaManager.h"
#include "script/JexSingleton.h"
#include "script/NativeAndroid.h"
#include "script/NativeEditor.h"

namespace jex {

JEX_DEFINE_COMPONENT(NativeManager, ScriptBehaviour, "NativeManager", nullptr)

NativeManager::NativeManager() {
    DeclareMessage(kSpeechResult, std::function<void(const std::string&)>(
                                      [this](const std::string& s) { SpeechResult(s); }));
}

NativeManager* NativeManager::Instance() {
    return JexSingleton::GetSingleTon<NativeManager>();
}

void NativeManager::OnCreate() {
    m_LuaClassName = kModule;
    // The implementation comes before the module, so that a script's on_start already finds it.
    if (engine::Application::isEditor())
        mNativeObj = std::make_unique<NativeEditor>();
    else
        mNativeObj = std::make_unique<NativeAndroid>();
    if (JexLuaManager::HostReady()) {
        ScriptBehaviourBase::OnCreate();
        return;
    }
    // Before the scripts: no scene is loaded (which would start the start-up over and ask the phone
    // for the package twice); the module comes once "main" has run.
    m_currentLayer = sceneObject()->layer;
    AttachWhenReady();
}

void NativeManager::AttachWhenReady() {
    engine::Ref<NativeManager> self(this);
    readyHandler_ = JexLuaManager::MainHasRun().Add([self] {
        if (!self || !JexLuaManager::HostReady()) return;
        self->DoFile(self->m_LuaClassName, false);
        // A module that yields no table is looked for again after the next run of "main".
        if (self->m_attached) {
            JexLuaManager::MainHasRun().Remove(self->readyHandler_);
            self->readyHandler_ = 0;
        }
    });
}

void NativeManager::OnDestroy() {
    if (readyHandler_) JexLuaManager::MainHasRun().Remove(readyHandler_);
    readyHandler_ = 0;
    ScriptBehaviourBase::OnDestroy();
}

NativeAbstract& NativeManager::Native() {
    // Made at creation; a manager that was never created (an inactive root) has none yet.
    if (!mNativeObj) mNativeObj = std::make_unique<NativeAndroid>();
    return *mNativeObj;
}

void NativeManager::DownloadAPK(const std::string& url, const std::string& apkSize) {
    Native().DownloadAPK(url, apkSize);
}
std::int32_t NativeManager::GetDownloadApkProgress() {
    return Native().DownloadAPKProgress();
}
bool NativeManager::isWifi() {
    return Native().isWifi();
}
std::string NativeManager::GetUniqueIdentifier() {
    return Native().GetUniqueIdentifier();
}
void NativeManager::InitSpeech(const std::string& appID) {
    Native().InitSpeech(appID);
}
void NativeManager::StartRecognize() {
    Native().StartRecognize();
}
void NativeManager::StopRecognize() {
    Native().StopRecognize();
}

void NativeManager::SpeechResult(const std::string& args) {
    CallMethod(kSpeechResult, args);
}

}  // namespace jex
