#pragma once
// The first scene's one own component: puts the start screen, the template "bootstrap" of the
// start-up bundle, on the display under its own object, stretched over it on the UI layer. The
// screen's controller (GameStartController) takes the game from there.
//
// Without a usable start-up bundle no dialog can be shown, so a bundle that is missing, damaged or
// lacks "bootstrap" or "UpdateDialog" ends the run: the reason goes to the engine log as an error,
// the application quits, and startupFailure() keeps the reason for the player's verdict.
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace jex {

class GameBootstrap : public engine::Component {
    JEX_COMPONENT(GameBootstrap)
  public:
    static constexpr const char* bootstrapPath = "bootstrap/bootstrap.u3d";
    static constexpr const char* kScreenTemplate = "bootstrap";
    static constexpr const char* kDialogTemplate = "UpdateDialog";

    // Shows the start screen; the engine's start callback runs it.
    void OnGame();

    // Why the last start could not show its screen; nothing while it could. Reset with the statics.
    static const std::optional<std::string>& startupFailure();
    // Logs why as an engine error, keeps it and quits the application.
    static void FailStartup(const std::string& why);

    // Hides the progress bar: the image of "bottom/bar" off, "bottom/bar/progress" inactive.
    static void HideBar(engine::SceneObject& screen);
    static void ShowBar(engine::SceneObject& screen);

  protected:
    void OnStart() override;
};

}  // namespace jex
