/*
 * Exposes EmojiText to Lua and adapts script functions to its onClick callback. A script's
 * function and its optional receiver travel together as a ScriptClick inside the std::function,
 * and the property's getter and setter look into it to return or replace the function alone.
 */
#include <string>

#include "platform/lua/Binding.h"
#include "ui/EmojiText.h"
#include "ui/UIBindings.h"

namespace jex {

namespace {
// What a script gives for the clicks: its function and the table handed to it first, when set.
struct ScriptClick {
    jexlua::LuaRef target, fn;
    void operator()(const std::string& value) const {
        if (!fn) return;
        if (target)
            fn.Call(target, value);
        else
            fn.Call(value);
    }
};

// Null when onClick is empty or holds another kind of callable. The pointer aims into the
// std::function, so it is void once onClick is assigned.
const ScriptClick* ClickOf(const EmojiText& t) {
    return t.onClick.target<ScriptClick>();
}

void CheckFunction(const char* function, const jexlua::LuaRef& fn) {
    if (fn && !fn.isFunction())
        throw jexlua::BadArgument(function, "fnClick", "function or nil", fn.TypeName());
}

void RegisterLua(EmojiText& t, jexlua::LuaRef target, jexlua::LuaRef fnClick) {
    CheckFunction("EmojiText.RegisterLua", fnClick);
    // A nil function still leaves onClick non-empty: a click then does nothing, but the receiver
    // is kept for a later function.
    t.onClick = ScriptClick{std::move(target), std::move(fnClick)};
}

// The script's own function comes back as itself.
std::function<void(const std::string&)> OnClick(const EmojiText& t) {
    if (const ScriptClick* c = ClickOf(t)) {
        if (!c->fn) return {};
        return jexlua::LuaDelegate<void(const std::string&)>{c->fn};
    }
    return t.onClick;
}

// A new function keeps the receiver that RegisterLua named.
void SetOnClick(EmojiText& t, jexlua::LuaRef fn) {
    CheckFunction("EmojiText.onClick", fn);
    const ScriptClick* c = ClickOf(t);
    // The receiver is copied into the new ScriptClick before the assignment destroys the old one,
    // which c points to.
    t.onClick = ScriptClick{c ? c->target : jexlua::LuaRef(), std::move(fn)};
}

std::string Text(const EmojiText& t) {
    return t.text();
}
void SetText(EmojiText& t, std::string s) {
    t.setText(std::move(s));
}
void SetVerticesDirty(EmojiText& t) {
    t.SetVerticesDirty();
}
void HandleClick(EmojiText& t, engine::PointerEventData& data) {
    t.HandleClick(data);
}
}  // namespace

void RegisterEmojiText(lua_State* L) {
    jexlua::Class<EmojiText, engine::Text>(L, "EmojiText")
        .Property<&Text, &SetText>("text")
        .Method<&RegisterLua>("RegisterLua")
        .Property<&OnClick, &SetOnClick>("onClick")
        .Method<&SetVerticesDirty>("SetVerticesDirty")
        .Method<&HandleClick>("HandleClick");
}

}  // namespace jex
