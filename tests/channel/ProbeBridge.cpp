#include "tests/channel/ChannelFixture.h"

namespace jextest {

JEX_DEFINE_COMPONENT(ProbeBridge, jex::JexSDKManager, "ProbeBridge", nullptr)

void ProbeBridge::OnCreate() {
    JexSDKManager::OnCreate();
    sdkImpl = std::move(next);
}

}  // namespace jextest
