#pragma once
// The crash-reporting set-up that opens every run of the start-up road (also after its error dialog
// and after a restart of the game): the service's debug mode off, the application's identifier from
// the build's settings, its exception handler on, one informational line, and the scene tag.
namespace jex {

inline constexpr int kStartupSceneTag = 3450;

void SetUpCrashReporting();

}  // namespace jex
