/*
 * Keeps a short queue of recent text lines and draws them as stacked labels over the running game.
 * A logged line enters the static queue, makes the drawing component if none is registered, and
 * restarts a shared timer. The frame callback advances that timer and empties the queue once the
 * time is up. Outside play mode a line goes to the engine log and leaves this state untouched.
 */
#include "foundation/JexDebug.h"

#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Overlay.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"

namespace jex {

JEX_DEFINE_COMPONENT(JexDebug, engine::Component, "JexDebug", nullptr)

struct JexDebugReset {
    static void Run() {
        JexDebug::sLines.clear();
        JexDebug::sInstance.reset();
        JexDebug::sTimer = -1.0f;
        JexDebug::sListener = nullptr;
    }
};

namespace {
const bool g_reset = engine::RegisterStaticReset(&JexDebugReset::Run);
}  // namespace

void JexDebug::LogParts(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) text += ", ";
        text += parts[i];
    }
    LogString(text);
}

void JexDebug::LogString(const std::string& text) {
    if (!engine::Application::isPlaying()) {
        engine::Log::Info(text);
        return;
    }
    // Making room before adding caps the queue: with 20 lines held, the new one pushes out the
    // oldest.
    if (sLines.size() >= kMaxLines) sLines.pop_front();
    sLines.push_back(text);
    CreateInstance();
    // Zero starts the count; the negative value set by Clear stops it, so OnFrame then returns
    // early.
    sTimer = 0;
    if (sListener) sListener(text);
}

void JexDebug::Clear() {
    sTimer = -1.0f;
    sLines.clear();
}

void JexDebug::CreateInstance() {
    if (sInstance) return;
    engine::SceneObject* go = engine::SceneObject::Create("_JexDebug");
    sInstance = go->AddComponent<JexDebug>();
    go->DontDestroyOnLoad();
}

void JexDebug::SetLineListener(LineListener listener) {
    sListener = std::move(listener);
}

void JexDebug::OnFrame() {
    // A second component added by name must not run the shared timer twice.
    if (sInstance.get() != this || sTimer < 0) return;
    sTimer += static_cast<float>(engine::Time::deltaTime());
    if (sTimer > kShowSeconds) Clear();
}

void JexDebug::OnOverlay() {
    if (sInstance.get() != this) return;
    float y = 0;
    for (const std::string& line : sLines) {
        // A line with two newline characters takes three rows, 60 units, and the next label starts
        // below them.
        float height = kLineHeight * static_cast<float>(1 + std::count(line.begin(), line.end(), '\n'));
        engine::Overlay::Label({0, y, kLineWidth, height}, line);
        y += height;
    }
}

void JexDebug::OnDestroy() {
    if (sInstance.get() == this) sInstance.reset();
}

}  // namespace jex
