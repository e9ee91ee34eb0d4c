#pragma once
// The player's Java side: a phone as far as the demo goes. The engine's player class holds the
// current activity, which downloads an application package over simulated time (preparing for half
// a second, then 1 to 100 % over two seconds of unscaled time), reports the Wi-Fi state the player
// was started with, and throws from testJavaCrash; the app's speech class answers "instance" with an
// object whose recognition calls do nothing. The channel's class (MiGameSdk) logs a simulated player
// in half a second after "login" ("onLoginSuccess" with a uid and a session), accepts every "pay"
// ("onPaySuccess") and ends the game on "exit", as the channel's own exit flow would. The app's pay
// class (PayUtils) answers every Alipay order with "AliPayCallback" "9000" and every WeChat Pay order
// with "WeChatPayCallback" "0"; its share class (ShareUtil) answers every share with "ShareSuccess"
// and the platform's number.
#include <memory>
#include <string>

#include "platform/java/SimpleJava.h"

namespace jexhost {

class SimulatedPhone : public jexjava::SimpleJavaSide {
  public:
    explicit SimulatedPhone(bool wifi);

    // The app's own classes, in the build's Java package.
    static std::string ActivityClass();
    static std::string SpeechClass();
    static std::string ChannelClass();

    static constexpr double kPrepareSeconds = 0.5;
    static constexpr double kDownloadSeconds = 2;
    static constexpr double kLoginSeconds = 0.5;

  private:
    struct Download {
        bool running = false;
        std::string url;
        double elapsed = 0;  // unscaled seconds since downloadApk
        std::int32_t progress = 0;
    };
    std::shared_ptr<Download> download_ = std::make_shared<Download>();
    // Unscaled seconds until the channel answers the last "login"; negative while none is asked for.
    std::shared_ptr<double> loginIn_ = std::make_shared<double>(-1);
};

}  // namespace jexhost
