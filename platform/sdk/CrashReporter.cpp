/*
 * Keeps the crash reporter's settings and log lines in one process-wide record behind R().
 * Settings hold the last value given, log lines pile up in order, and the calls are accepted in
 * any order.
 */
#include "platform/sdk/CrashReporter.h"

#include "platform/engine/StaticReset.h"

namespace jexsdk {

namespace {

CrashReporter::Record& R() {
    static CrashReporter::Record r;
    static const bool registered = engine::RegisterStaticReset([] { r = {}; });
    (void)registered;
    return r;
}

}  // namespace

void CrashReporter::SetDebugMode(bool on) {
    R().debugMode = on;
}

void CrashReporter::Init(const std::string& appId) {
    R().appId = appId;
    ++R().initCount;
}

void CrashReporter::EnableExceptionHandler(bool on) {
    R().exceptionHandler = on;
}

void CrashReporter::Log(Level level, const std::string& message) {
    R().logs.emplace_back(level, message);
}

void CrashReporter::SetSceneTag(int tag) {
    // From here the optional holds a value, so tag 0 differs from no tag set.
    R().sceneTag = tag;
}

const CrashReporter::Record& CrashReporter::record() {
    return R();
}

}  // namespace jexsdk
