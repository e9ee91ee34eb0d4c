/*
 * Builds the Java classes and objects that answer the game's calls, and moves their timed work on
 * once a frame. The constructor is nearly all wiring: each Java method is a lambda, and those that
 * need time only set shared state, a download record or a login countdown. The frame callback
 * registered at the end advances both by unscaled time and sends or logs the result. Payments and
 * shares need no such state and send their answer to "_Singleton_" within the call itself.
 */
#include "app/jexhost/SimulatedPhone.h"

#include <jex/build_settings.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Application.h"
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
std::string SimulatedPhone::ChannelClass() {
    return std::string(jex::build::kJavaChannelPackage) + ".MiGameSdk";
}

SimulatedPhone::SimulatedPhone(bool wifi) {
    // The lambdas capture this shared pointer and not the phone itself, so the Java methods and
    // the frame callback work on one record, which lives as long as any of them holds it.
    auto download = download_;
    auto activity = std::make_shared<jexjava::SimpleJavaObject>(ActivityClass());
    activity
        ->Method("downloadApk", {JavaType::String, JavaType::String},
                 [download](const JavaArgs& a) -> JavaValue {
                     // get_if gives null when the argument holds something other than a string;
                     // the address is then stored as empty. The assignment below replaces the
                     // whole record, so a second call starts again from zero progress.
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
    // The activity is reached through this static field; it isn't registered under a class of its
    // own.
    auto player = std::make_shared<jexjava::SimpleJavaClass>(jexjava::kPlayerClass);
    player->StaticField("currentActivity", jexjava::JavaInstancePtr(activity));

    auto recognizer = std::make_shared<jexjava::SimpleJavaObject>(SpeechClass());
    auto nothing = [](const JavaArgs&) -> JavaValue { return nullptr; };
    recognizer->Method("StartRecognize", {}, nothing).Method("StopRecognize", {}, nothing);
    auto speech = std::make_shared<jexjava::SimpleJavaClass>(SpeechClass());
    // Each call returns the same recognizer, which the lambda keeps alive.
    speech->Static("instance", {}, [recognizer](const JavaArgs&) -> JavaValue { return recognizer; });

    auto loginIn = loginIn_;
    auto channel = std::make_shared<jexjava::SimpleJavaClass>(ChannelClass());
    // Runs for each object created. The objects are separate but share one countdown, so a "login"
    // on any of them restarts it for all.
    channel->Constructor({}, [loginIn](const JavaArgs&) -> jexjava::JavaInstancePtr {
        auto sdk = std::make_shared<jexjava::SimpleJavaObject>(ChannelClass());
        sdk->Method("login", {},
                    [loginIn](const JavaArgs&) -> JavaValue {
                        *loginIn = kLoginSeconds;
                        engine::Log::Info("phone: the channel logs the player in");
                        return nullptr;
                    })
            .Method("pay", {JavaType::String, JavaType::Int},
                    [](const JavaArgs& a) -> JavaValue {
                        auto* order = std::get_if<std::string>(&a[0]);
                        engine::Log::Info("phone: the channel's pay screen takes order " +
                                          (order ? *order : "") + " for " +
                                          std::to_string(std::get<std::int32_t>(a[1])));
                        // Sent before "pay" returns, unlike the login answer, which waits for the
                        // frame callback.
                        jexjava::JavaBridge::SendMessage("_Singleton_", "onPaySuccess", "支付成功");
                        return nullptr;
                    })
            .Method("exit", {}, [](const JavaArgs&) -> JavaValue {
                engine::Log::Info("phone: the channel's exit flow ends the game");
                engine::Application::Quit();
                return nullptr;
            });
        return sdk;
    });

    // The app's pay class takes every Alipay and WeChat Pay order; its share class shares everything.
    auto answer = [](const char* message, std::string arg) {
        // Returns nullptr so that the Java methods below can pass the result straight on as their
        // own empty JavaValue.
        engine::Log::Info(std::string("phone: the app answers ") + message + " " + arg);
        jexjava::JavaBridge::SendMessage("_Singleton_", message, arg);
        return nullptr;
    };
    auto pay = std::make_shared<jexjava::SimpleJavaClass>(jex::build::kPayClass);
    pay->Constructor({}, [nothing, answer](const JavaArgs&) -> jexjava::JavaInstancePtr {
        auto utils = std::make_shared<jexjava::SimpleJavaObject>(jex::build::kPayClass);
        utils->Method("initSDK", {JavaType::String}, nothing)
            .Method("payAli", {JavaType::String},
                    [answer](const JavaArgs&) -> JavaValue { return answer("AliPayCallback", "9000"); })
            .Method("payWeChat", jexjava::JavaParams(7, JavaType::String),
                    [answer](const JavaArgs&) -> JavaValue { return answer("WeChatPayCallback", "0"); });
        return utils;
    });
    auto shareUtil = std::make_shared<jexjava::SimpleJavaObject>(jex::build::kShareClass);
    // Both share methods declare an Int first, and std::get relies on it: it throws when the value
    // holds another type.
    auto shared = [answer](const JavaArgs& a) -> JavaValue {
        return answer("ShareSuccess", std::to_string(std::get<std::int32_t>(a[0])));
    };
    shareUtil->Method("setAssetDomain", {JavaType::String}, nothing)
        .Method("shareWebpage", {JavaType::Int, JavaType::String, JavaType::String, JavaType::String}, shared)
        .Method("shareImage", {JavaType::Int, JavaType::String}, shared);
    auto share = std::make_shared<jexjava::SimpleJavaClass>(jex::build::kShareClass);
    share
        ->Constructor({},
                      [](const JavaArgs&) -> jexjava::JavaInstancePtr {
                          // An object made this way gets no methods here; the share methods belong
                          // to the one object that "instance" returns.
                          return std::make_shared<jexjava::SimpleJavaObject>(jex::build::kShareClass);
                      })
        .Static("instance", {}, [shareUtil](const JavaArgs&) -> JavaValue { return shareUtil; });

    Add(player).Add(speech).Add(channel).Add(pay).Add(share).OnEveryFrame([download, loginIn] {
        // The countdown must drop below zero, not just reach it. With frames of 0.25 s, 0.5 goes
        // to 0.25, 0 and -0.25, so the third one sends the message. The negative value then means
        // that no login is pending, which keeps the message from being sent twice.
        if (*loginIn >= 0) {
            *loginIn -= engine::Time::unscaledDeltaTime();
            if (*loginIn < 0)
                jexjava::JavaBridge::SendMessage("_Singleton_", "onLoginSuccess",
                                                 R"({"uid":"1001","session":"simulated-session"})");
        }
        if (!download->running) return;
        download->elapsed += engine::Time::unscaledDeltaTime();
        // Negative or zero during the preparation, when the progress stays at 0.
        double into = download->elapsed - kPrepareSeconds;
        if (into <= 0) return;
        // Rounds up, so progress shows at least 1 as soon as the preparation is over. At 0.75 s
        // elapsed, into is 0.25, and 0.25 / 2 * 100 = 12.5 gives 13. The min holds a long frame at
        // 100. Rounding up also means that 100 comes once about 99 % of the time has passed.
        auto p = static_cast<std::int32_t>(std::ceil(std::min(1.0, into / kDownloadSeconds) * 100));
        download->progress = std::max<std::int32_t>(p, 1);
        // Clearing running logs the end once and stops the clock; progress stays at 100 for
        // getDownloadProgress until the next downloadApk.
        if (download->progress == 100) {
            download->running = false;
            engine::Log::Info("phone: the application package is downloaded; the phone installs it");
        }
    });
}

}  // namespace jexhost
