/*
 * Sets the crash reporter up in one pass: debug mode is turned off before Init, then come the
 * exception handler, a first log entry with the version code and the scene tag.
 */
#include "startup/CrashReporting.h"

#include <fmt/format.h>
#include <jex/build_settings.h>

#include "foundation/CurrentBundleVersion.h"
#include "platform/sdk/CrashReporter.h"

namespace jex {

void SetUpCrashReporting() {
    using jexsdk::CrashReporter;
    CrashReporter::SetDebugMode(false);
    CrashReporter::Init(build::kCrashReporterAppId);
    CrashReporter::EnableExceptionHandler(true);
    CrashReporter::Log(CrashReporter::Level::Info,
                       fmt::format("start-up begins, version code {0}", CurrentBundleVersion::versionCode));
    CrashReporter::SetSceneTag(kStartupSceneTag);
}

}  // namespace jex
