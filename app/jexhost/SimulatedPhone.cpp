#include "app/jexhost/SimulatedPhone.h"

#include <jex/build_settings.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/java/JavaBridge.h"

namespace jexhost {

using jexjava::JavaArgs;
using jexjava::JavaType;
using jexjava::JavaValue;

std::string SimulatedPhone::ActivityClass() {
    return std::string(jex::build::kJavaAppPackage) + ".MainActivity";
}
std::string SimulatedPhone::SpeechClass() {
    return jex::build::kSpeechClass;
}

SimulatedPhone::SimulatedPhone(bool wifi) {
    auto download = download_;
    auto activity = std::make_shared<jexjava::SimpleJavaObject>(ActivityClass());
    activity
        ->Method("downloadApk", {JavaType::String, JavaType::String},
                 [download](const JavaArgs& a) -> JavaValue {
                     auto* url = std::get_if<std::string>(&a[0]);
                     auto* size = std::get_if<std::string>(&a[1]);
                     *download = Download{true, url ? *url : "", 0, 0};
                     engine::Log::Info("phone: downloading the application package " + download->url + " (" +
                                       (size ? *size : "size unknown") + ")");
                     return nullptr;
                 })
        .Method("getDownloadProgress", {},
                [download](const JavaArgs&) -> JavaValue { return download->progress; })
        .Method("isWifi", {}, [wifi](const JavaArgs&) -> JavaValue { return wifi; })
        .Method("testJavaCrash", {}, [](const JavaArgs&) -> JavaValue {
            throw jexjava::JavaException("java.lang.RuntimeException", "testJavaCrash");
        });
    auto player = std::make_shared<jexjava::SimpleJavaClass>(jexjava::kPlayerClass);
    player->StaticField("currentActivity", jexjava::JavaInstancePtr(activity));

    auto recognizer = std::make_shared<jexjava::SimpleJavaObject>(SpeechClass());
    auto nothing = [](const JavaArgs&) -> JavaValue { return nullptr; };
    recognizer->Method("StartRecognize", {}, nothing).Method("StopRecognize", {}, nothing);
    auto speech = std::make_shared<jexjava::SimpleJavaClass>(SpeechClass());
    speech->Static("instance", {}, [recognizer](const JavaArgs&) -> JavaValue { return recognizer; });

    Add(player).Add(speech).OnEveryFrame([download] {
        if (!download->running) return;
        download->elapsed += engine::Time::unscaledDeltaTime();
        double into = download->elapsed - kPrepareSeconds;
        if (into <= 0) return;
        auto p = static_cast<std::int32_t>(std::ceil(std::min(1.0, into / kDownloadSeconds) * 100));
        download->progress = std::max<std::int32_t>(p, 1);
        if (download->progress == 100) {
            download->running = false;
            engine::Log::Info("phone: the application package is downloaded; the phone installs it");
        }
    });
}

}  // namespace jexhost
