/*
 * Binds CanvasController to Lua, with engine::Component as its base and three settings as plain
 * fields. Calls that C++ makes through default arguments or overloads go through small free
 * functions, one for each argument count, grouped under one Lua name.
 */
#include "platform/lua/Binding.h"
#include "ui/CanvasController.h"
#include "ui/UIBindings.h"

namespace jex {

namespace {
// A pointer to Initialise itself would need both arguments, as default arguments are not part of a
// function's type; calling it from here lets the defaults apply.
void Initialise0(CanvasController& c) {
    c.Initialise();
}
void Initialise1(CanvasController& c, bool Override) {
    c.Initialise(Override);
}
void Initialise2(CanvasController& c, bool Override, bool TreeOverload) {
    c.Initialise(Override, TreeOverload);
}
void FadeIn0(CanvasController& c) {
    c.FadeIn();
}
void FadeIn1(CanvasController& c, float Length) {
    c.FadeIn(Length);
}
void FadeOut0(CanvasController& c) {
    c.FadeOut();
}
void FadeOut1(CanvasController& c, float Duration) {
    c.FadeOut(Duration);
}
}  // namespace

void RegisterCanvasController(lua_State* L) {
    jexlua::Class<CanvasController, engine::Component>(L, "CanvasController")
        .Overloads<&Initialise0, &Initialise1, &Initialise2>("Initialise")
        .Method<&CanvasController::NoAlpha>("NoAlpha")
        .Method<&CanvasController::FullAlpha>("FullAlpha")
        .Method<&CanvasController::SetActivity>("SetActivity")
        .Overloads<&FadeIn0, &FadeIn1>("FadeIn")
        .Overloads<&FadeOut0, &FadeOut1>("FadeOut")
        .Field<&CanvasController::DefaultSpeed>("DefaultSpeed")
        .Field<&CanvasController::AutoFade>("AutoFade")
        .Field<&CanvasController::ExclusiveController>("ExclusiveController");
}

}  // namespace jex
