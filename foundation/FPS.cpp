/*
 * Averages the frame rate over short intervals and draws it as an overlay label. OnStart sizes the
 * label, OnFrame gathers samples and renews the shared text, and OnOverlay draws whatever text is
 * current.
 */
#include "foundation/FPS.h"

#include <fmt/format.h>

#include "foundation/GameUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "script/JexSingleton.h"

namespace jex {

JEX_DEFINE_COMPONENT(FPS, engine::Component, "FPS", nullptr)

struct FPSReset {
    static void Run() { FPS::sFPS.clear(); }
};

namespace {
const bool g_reset = engine::RegisterStaticReset(&FPSReset::Run);
}  // namespace

FPS* FPS::Instance() {
    return JexSingleton::GetSingleTon<FPS>();
}

void FPS::OnStart() {
    mTimeLeft = mUpdateInterval;
    int w = engine::Screen::width();
    int h = engine::Screen::height();
    // Integer division: a height of 1080 gives 2160 / 150 = 14, so the label starts at y = 1066.
    int fs = (2 * h) / 150;
    position_ = {0, static_cast<float>(h - fs), static_cast<float>(w), static_cast<float>(fs)};
    style_.fontSize = fs;
    style_.anchor = engine::TextAnchor::LowerLeft;
    style_.color = {0.5f, 0.5f, 0.5f, 0.5f};
}

void FPS::OnFrame() {
    double dt = engine::Time::deltaTime();
    // A paused game (time scale 0) has frames of no length; they say nothing about the frame rate.
    if (dt <= 0) return;
    mTimeLeft -= dt;
    // Dividing the scale by the scaled frame time gives the real rate: at scale 0.5, a dt of 1/120
    // counts as 60.
    mAccum += engine::Time::timeScale() / dt;
    ++mFrames;
    if (mTimeLeft <= 0) {
        sFPS = fmt::format("{:.1f}", mAccum / mFrames);
        if (GameUtil::isDebug()) sFPS = "Debug - " + sFPS;
        mTimeLeft = mUpdateInterval;
        mAccum = 0;
        mFrames = 0;
    }
}

void FPS::OnOverlay() {
    engine::Overlay::Label(position_, sFPS, style_);
}

}  // namespace jex
