/*
 * Binds GameUtil for scripts, mapping its statics to fields, its flags and getters to properties
 * and the rest to functions. Small wrappers stand between where the C++ signature does not suit a
 * script: they give each overload a function of its own, turn a nil type or name into a defined
 * answer, and take script type tables in place of component types. The work and the checks on
 * objects stay in GameUtil. RegisterGameUtil ties it all together.
 */
#include <optional>

#include "foundation/FoundationBindings.h"
#include "foundation/GameUtil.h"
#include "platform/lua/Binding.h"
#include "ui/UIButton.h"

namespace jex {

namespace {
// Where a type or a name may be nil, nil names no type (GetType(nil) is nil), and the operations
// answer for it as for a type that does not exist.
const engine::ComponentType* ComponentTypeOf(const std::optional<jexlua::TypeArg>& t) {
    // A type table is reduced to its name and looked up again, so an unknown type and nil both
    // come out as null.
    return t ? GameUtil::GetType(t->name) : nullptr;
}

// The type table scripts know for a component type, or nil (for nil and "" too).
std::optional<jexlua::TypeArg> GetType(lua_State* L, const std::optional<std::string>& className) {
    // Nil has to be answered here, because the C++ GetType takes a string and cannot express it.
    if (!className) return std::nullopt;
    const engine::ComponentType* t = GameUtil::GetType(*className);
    if (!t) return std::nullopt;
    // The table is requested by the registered type's own name, not by the text the script passed.
    return jexlua::TypeArgOf(L, t->name());
}

engine::Component* GetComponentByName(const engine::SceneObject* o, const std::string& n) {
    return GameUtil::GetComponent(o, n);
}
engine::Component* GetComponentByType(const engine::SceneObject* o, const std::optional<jexlua::TypeArg>& t) {
    // For nil or an unknown type the result is null, so a script can probe for a component without
    // an error.
    return GameUtil::GetComponent(o, ComponentTypeOf(t));
}
engine::Component* AddComponentByType(engine::SceneObject* o, const std::optional<jexlua::TypeArg>& t) {
    if (!o) return nullptr;
    // An unknown name, or none, is an error that reaches the script.
    return t ? GameUtil::AddComponent(o, t->name) : GameUtil::AddComponent(o, ComponentTypeOf(t));
}
engine::Component* FindInParents(const engine::SceneObject* go, const std::optional<jexlua::TypeArg>& t) {
    return GameUtil::FindInParents(go, ComponentTypeOf(t));
}
void RemoveByName(engine::SceneObject* o, const std::optional<std::string>& n) {
    // A nil name removes nothing, like a name that matches no component.
    if (n) GameUtil::RemoveComponent(o, *n);
}
void RemoveComp(engine::Component* c) {
    GameUtil::RemoveComponent(c);
}
void Destroy1(engine::Object* o) {
    // The template arguments below need the address of one function, and a bare &GameUtil::Destroy
    // would be ambiguous between its overloads. This wrapper and those like it settle which one is
    // meant.
    GameUtil::Destroy(o);
}
void Destroy2(engine::Object* o, float t) {
    GameUtil::Destroy(o, t);
}
void DestroyNow1(engine::Object* o) {
    GameUtil::DestroyImmediate(o);
}
void DestroyNow2(engine::Object* o, bool assets) {
    GameUtil::DestroyImmediate(o, assets);
}
void Cull1(engine::Camera* c, int l) {
    GameUtil::CullingMask(c, l);
}
void Cull2(engine::Camera* c, int a, int b) {
    GameUtil::CullingMask(c, a, b);
}
// The callback is taken as a plain script reference and released on return, so registering a
// command keeps no script function alive.
void RegisterCommand2(jexlua::LuaRef, std::string) {}
void RegisterCommand3(std::string, jexlua::LuaRef, std::string) {}
void CallOS1(std::string) {}
void CallOS2(std::string, std::string) {}
void SetGrayObj(engine::SceneObject* obj, bool gray) {
    GameUtil::SetGray(obj, gray);
}
void SetGrayImg(engine::Image* img, bool gray) {
    GameUtil::SetGray(img, gray);
}
// A fresh table of the cached colours.
std::vector<engine::Color> GetSpriteColors(const engine::Sprite* sprite) {
    // Returning by value copies the array, so what a script holds stays valid after
    // ClearSpriteColors. The copy is made on every call, even on a cache hit.
    return GameUtil::GetSpriteColors(sprite);
}
}  // namespace

// Writing isDebug runs SetIsDebug and stores the switch, whereas writing the m_debug field changes
// memory only, and -1 there makes the next isDebug read the preferences. Reading gamePlatform or
// IsTaptapPlatform can throw, although both look like plain values to a script. sp2Colors and
// SetPlatformTagProvider are not bound.
void RegisterGameUtil(lua_State* L) {
    // Unqualified names such as &GetType, &FindInParents and &GetSpriteColors are the wrappers
    // above, not the GameUtil members of the same name. Default arguments are not part of a
    // function pointer, so the point conversions are bound with both parameters, the camera
    // included.
    jexlua::Class<GameUtil>(L, "GameUtil")
        .StaticField<&GameUtil::DefaultLayer>("DefaultLayer")
        .StaticField<&GameUtil::UILayer>("UILayer")
        .StaticField<&GameUtil::HideLayer>("HideLayer")
        .StaticField<&GameUtil::MapLayer>("MapLayer")
        .StaticField<&GameUtil::BattleLayer>("BattleLayer")
        .StaticField<&GameUtil::loginServer>("loginServer")
        .StaticField<&GameUtil::loginServerPort>("loginServerPort")
        .StaticField<&GameUtil::isAlias>("isAlias")
        .StaticField<&GameUtil::isExportUpdateRes>("isExportUpdateRes")
        .StaticProperty<&GameUtil::IsMobileInput>("IsMobileInput")
        .StaticProperty<&GameUtil::Is3rdSDK>("Is3rdSDK")
        .StaticProperty<&GameUtil::IsEditor>("IsEditor")
        .StaticProperty<&GameUtil::IsIPhonePlayer>("IsIPhonePlayer")
        .StaticProperty<&GameUtil::IsBanShu>("IsBanShu")
        .StaticProperty<&GameUtil::IsYSDK>("IsYSDK")
        .StaticProperty<&GameUtil::IsMSDK>("IsMSDK")
        .StaticProperty<&GameUtil::IsAligames>("IsAligames")
        .StaticProperty<&GameUtil::IsAggregatorSDK>("IsAggregatorSDK")
        .StaticProperty<&GameUtil::IsMeridane>("IsMeridane")
        .StaticProperty<&GameUtil::IsDouyu>("IsDouyu")
        .StaticProperty<&GameUtil::Is4399>("Is4399")
        .StaticProperty<&GameUtil::IsOffline>("IsOffline")
        .StaticProperty<&GameUtil::isOpenLanguage>("isOpenLanguage")
        .StaticProperty<&GameUtil::isZipResPlatform>("isZipResPlatform")
        .StaticProperty<&GameUtil::isBattleDebug, &GameUtil::SetIsBattleDebug>("isBattleDebug")
        .StaticProperty<&GameUtil::gamePlatform>("gamePlatform")
        .StaticProperty<&GameUtil::IsTaptapPlatform>("IsTaptapPlatform")
        .StaticProperty<&GameUtil::CurrentPlatform>("CurrentPlatform")
        .StaticProperty<&GameUtil::isWifi>("isWifi")
        .StaticProperty<&GameUtil::assetbundleKey>("assetbundleKey")
        .Constant("localDebugKey", std::string(GameUtil::localDebugKey))
        .StaticField<&GameUtil::m_debug>("m_debug")
        .StaticProperty<&GameUtil::isDebug, &GameUtil::SetIsDebug>("isDebug")
        .Static<&GameUtil::Instantiate>("Instantiate")
        .StaticOverloads<&Destroy1, &Destroy2>("Destroy")
        .StaticOverloads<&DestroyNow1, &DestroyNow2>("DestroyImmediate")
        .Static<&GameUtil::SetLayer>("SetLayer")
        .StaticOverloads<&Cull1, &Cull2>("CullingMask")
        .Static<&GameUtil::FindChild>("FindChild")
        .Static<&FindInParents>("FindInParents")
        .Static<&GetType>("GetType")
        .StaticOverloads<&GetComponentByName, &GetComponentByType>("GetComponent")
        .StaticOverloads<&AddComponentByType>("AddComponent")
        .StaticOverloads<&RemoveComp, &RemoveByName>("RemoveComponent")
        .Static<&GameUtil::StringToHash>("StringToHash")
        .Static<&GameUtil::md5>("md5")
        .Static<&GameUtil::Base64Encode>("Base64Encode")
        .Static<&GameUtil::Base64Decode>("Base64Decode")
        .StaticOverloads<&RegisterCommand2, &RegisterCommand3>("RegisterCommand")
        .StaticOverloads<&CallOS1, &CallOS2>("CallOSFunction")
        .Static<&GameUtil::RefreshShader>("RefreshShader")
        .Static<&GetSpriteColors>("GetSpriteColors")
        .Static<&GameUtil::ClearSpriteColors>("ClearSpriteColors")
        .StaticOverloads<&SetGrayImg, &SetGrayObj>("SetGray")
        .Static<&GameUtil::SetUIEffect>("SetUIEffect")
        .Static<&GameUtil::WorldToScreenPoint>("WorldToScreenPoint")
        .Static<&GameUtil::WorldToUIPoint>("WorldToUIPoint")
        .Static<&GameUtil::ScreenToUIPoint>("ScreenToUIPoint");
}

}  // namespace jex
