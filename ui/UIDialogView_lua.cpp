/*
 * Exposes the dialog view, its two enums and its three events to Lua scripts. The small adapter
 * functions carry script values in and out of the view's std::any payload and forward the opening
 * and closing calls.
 */
#include "platform/lua/Binding.h"
#include "ui/UIBindings.h"
#include "ui/UIDialogView.h"

namespace jex {

namespace {
using V = UIDialogView;

// The payload a script stores is a Lua value; what native code stored reads as nil.
void SetData(V& v, jexlua::LuaRef value) {
    // The LuaRef itself becomes the type held in the std::any, which is what Data looks for below.
    v.SetData(std::move(value));
}
jexlua::LuaRef Data(const V& v) {
    // The pointer form of any_cast gives null for an empty payload or another type instead of
    // throwing, so those cases fall through to the empty reference.
    if (auto* ref = std::any_cast<jexlua::LuaRef>(&v.Data())) return *ref;
    return {};
}
// Virtual: a derived view's own run when a script calls them.
void Show(V& v) {
    v.Show();
}
void Hide(V& v, DialogState state) {
    v.Hide(state);
}
}  // namespace

void RegisterUIDialogView(lua_State* L) {
    jexlua::Enum<V::VisibleType>(
        L, "UIDialogView.VisibleType",
        {{"NONE", V::VisibleType::NONE}, {"SHOW", V::VisibleType::SHOW}, {"HIDE", V::VisibleType::HIDE}});
    jexlua::Enum<V::ShowAnimType>(L, "UIDialogView.ShowAnimType",
                                  {{"none", V::ShowAnimType::none},
                                   {"scaleAnim", V::ShowAnimType::scaleAnim},
                                   {"positionAnim", V::ShowAnimType::positionAnim}});
    jexlua::Class<V, engine::Component>(L, "UIDialogView")
        .Method<&SetData>("SetData")
        .Property<&Data>("Data")
        .Method<&Show>("Show")
        .Method<&Hide>("Hide")
        .Method<&V::Remove>("Remove")
        .Method<&V::Dispose>("Dispose")
        .Field<&V::mState>("mState")
        .Field<&V::mIsModal>("mIsModal")
        .Field<&V::animType>("animType")
        .Field<&V::visibleType>("visibleType")
        .Event<&V::HideEvent>("HideEvent")
        .Event<&V::hideCallback>("hideCallback")
        .Event<&V::ShowedEvent>("ShowedEvent");
}

}  // namespace jex
