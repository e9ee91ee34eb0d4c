/*
 * Gives Lua scripts the easing functions as the class Ease. The plain curves and BSplineCurve have
 * no default arguments and are bound directly. Wave and Loop default their offsetPercent, which a
 * function pointer cannot carry, so each has one wrapper for three arguments and one for four,
 * joined under a single script name.
 */
#include "platform/lua/Binding.h"
#include "ui/Ease.h"
#include "ui/UIBindings.h"

namespace jex {

namespace {
// Without an offset the wave is at the middle of its range, rising, when the clock is at a whole
// number of periods.
float Wave3(float duration, float from, float to) {
    return Ease::Wave(duration, from, to);
}
float Wave4(float duration, float from, float to, float offsetPercent) {
    return Ease::Wave(duration, from, to, offsetPercent);
}
float Loop3(float duration, float from, float to) {
    return Ease::Loop(duration, from, to);
}
// offsetPercent is a fraction of the period, not a number up to 100: 0.25 starts a quarter of the
// way in.
float Loop4(float duration, float from, float to, float offsetPercent) {
    return Ease::Loop(duration, from, to, offsetPercent);
}
}  // namespace

void RegisterEase(lua_State* L) {
    jexlua::Class<Ease>(L, "Ease")
        .Static<&Ease::Linear>("Linear")
        .Static<&Ease::QuadIn>("QuadIn")
        .Static<&Ease::QuadOut>("QuadOut")
        .Static<&Ease::QuadInOut>("QuadInOut")
        .Static<&Ease::CubeIn>("CubeIn")
        .Static<&Ease::CubeOut>("CubeOut")
        .Static<&Ease::CubeInOut>("CubeInOut")
        .Static<&Ease::BackIn>("BackIn")
        .Static<&Ease::BackOut>("BackOut")
        .Static<&Ease::BackInOut>("BackInOut")
        .Static<&Ease::ExpoIn>("ExpoIn")
        .Static<&Ease::ExpoOut>("ExpoOut")
        .Static<&Ease::ExpoInOut>("ExpoInOut")
        .Static<&Ease::SineIn>("SineIn")
        .Static<&Ease::SineOut>("SineOut")
        .Static<&Ease::SineInOut>("SineInOut")
        .Static<&Ease::ElasticIn>("ElasticIn")
        .Static<&Ease::ElasticOut>("ElasticOut")
        .Static<&Ease::ElasticInOut>("ElasticInOut")
        .Static<&Ease::Spring>("Spring")
        .StaticOverloads<&Wave3, &Wave4>("Wave")
        .StaticOverloads<&Loop3, &Loop4>("Loop")
        .Static<&Ease::BSplineCurve>("BSplineCurve");
}

}  // namespace jex
