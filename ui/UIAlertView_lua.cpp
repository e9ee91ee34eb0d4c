/*
 * Registers UIAlertView for Lua: playing, stopping and ending an alert, with its running flag,
 * phase and timer as fields.
 */
#include "platform/lua/Binding.h"
#include "ui/UIAlertView.h"
#include "ui/UIBindings.h"

namespace jex {

namespace {
using V = UIAlertView;

// PlayAnim is overloaded, so each form gets a wrapper whose name alone is enough as a template
// argument, without a cast.
void PlayAnim1(V& v, std::function<void()> callback) {
    v.PlayAnim(std::move(callback));
}
void PlayAnim2(V& v, float showTime, std::function<void()> callback) {
    v.PlayAnim(showTime, std::move(callback));
}
void EffectEnd(V& v) {
    v.EffectEnd();
}
}  // namespace

void RegisterUIAlertView(lua_State* L) {
    jexlua::Class<V, engine::Component>(L, "UIAlertView")
        .Overloads<&PlayAnim1, &PlayAnim2>("PlayAnim")
        .Method<&V::PlayStopAnim>("PlayStopAnim")
        .Method<&V::StopAnim>("StopAnim")
        .Method<&EffectEnd>("EffectEnd")
        .Field<&V::mIsAnim>("mIsAnim")
        .Field<&V::mAnimState>("mAnimState")
        .Field<&V::mAnimTimer>("mAnimTimer");
}

}  // namespace jex
