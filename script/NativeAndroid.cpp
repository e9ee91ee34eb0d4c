#include "script/NativeAndroid.h"

#include <fmt/format.h>
#include <jex/build_settings.h>

#include "foundation/JexDebug.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/java/JavaClass.h"

namespace jex {

NativeAndroid::NativeAndroid() {
    try {
        mSpeechObj = jexjava::JavaClass(build::kSpeechClass).CallStatic<jexjava::JavaObject>("instance");
        m_nativeObj =
            jexjava::JavaClass(jexjava::kPlayerClass).GetStatic<jexjava::JavaObject>("currentActivity");
    } catch (const std::exception& e) {
        std::string text = fmt::format("{0} Exception caught.", e.what());
        JexDebug::Log(text);
        engine::Log::Error(text);
    }
}

void NativeAndroid::DownloadAPK(const std::string& url, const std::string& apkSize) {
    if (m_nativeObj) m_nativeObj.Call("downloadApk", url, apkSize);
}

std::int32_t NativeAndroid::DownloadAPKProgress() {
    return m_nativeObj ? m_nativeObj.Call<std::int32_t>("getDownloadProgress") : 0;
}

bool NativeAndroid::isWifi() {
    return m_nativeObj ? m_nativeObj.Call<bool>("isWifi") : false;
}

void NativeAndroid::InitSpeech(const std::string&) {}

void NativeAndroid::StartRecognize() {
    if (mSpeechObj) mSpeechObj.Call("StartRecognize");
}

void NativeAndroid::StopRecognize() {
    if (mSpeechObj) mSpeechObj.Call("StopRecognize");
}

std::string NativeAndroid::GetUniqueIdentifier() {
    return engine::SystemInfo::deviceUniqueIdentifier();
}

void NativeAndroid::testJavaCrash() {
    if (m_nativeObj) m_nativeObj.Call("testJavaCrash");
}

}  // namespace jex
