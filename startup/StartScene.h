#pragma once
// The package's first scene, "start": one canvas object holding GameBootstrap, which puts the start
// screen up. A restart of the game loads it again, and the whole start-up road runs anew. Its canvas
// is shown by a camera of depth 0, so the dialog layers' canvas ("Prefabs/Canvas", whose camera is
// deeper) draws above the start screen and is hit first.
namespace jex {

inline constexpr const char* kStartSceneName = "start";
inline constexpr const char* kStartCanvasName = "GameStart";

// Registers the builder of the scene "start" (once; later calls change nothing).
void RegisterStartScene();
// What the builder makes, for tests that build the scene by hand.
void BuildStartScene();

}  // namespace jex
