#include "platform/engine/Input.h"

#include <algorithm>
#include <deque>
#include <set>

#include "platform/engine/StaticReset.h"

namespace engine {

namespace {
struct Scripted {
    int fingerId;
    TouchPhase phase;
    Vector2 position;
};

struct InputState {
    std::vector<engine::Touch> touches;
    std::deque<std::vector<Scripted>> frames;  // [0]: taken up by the next frame
    bool submitNext = false;
    bool submit = false;
    std::vector<std::pair<KeyCode, bool>> keyNews;  // taken up by the next frame, in order
    std::set<KeyCode> held;
};

InputState& S() {
    static InputState s;
    return s;
}

const bool g_reset = RegisterStaticReset([] { S() = InputState{}; });

std::vector<Scripted>& Frame(std::size_t i) {
    auto& f = S().frames;
    while (f.size() <= i) f.emplace_back();
    return f[i];
}
}  // namespace

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

const Touch* Input::GetTouch(int index) {
    auto& t = S().touches;
    return index >= 0 && index < static_cast<int>(t.size()) ? &t[static_cast<std::size_t>(index)] : nullptr;
}

const std::vector<engine::Touch>& Input::touches() {
    return S().touches;
}

bool Input::submitPressed() {
    return S().submit;
}

bool Input::GetKey(KeyCode key) {
    return S().held.contains(key);
}

void Input::SimulateKey(KeyCode key, bool held) {
    S().keyNews.emplace_back(key, held);
}

void Input::SimulateTouch(int fingerId, TouchPhase phase, Vector2 position) {
    Frame(0).push_back({fingerId, phase, position});
}

void Input::SimulateTap(int fingerId, Vector2 position) {
    Frame(0).push_back({fingerId, TouchPhase::Began, position});
    Frame(1).push_back({fingerId, TouchPhase::Ended, position});
}

void Input::SimulateSubmit() {
    S().submitNext = true;
}

void Input::BeginFrame() {
    auto& s = S();
    std::erase_if(s.touches, [](const engine::Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    s.submit = s.submitNext;
    s.submitNext = false;
    for (auto [key, held] : s.keyNews) {
        if (held)
            s.held.insert(key);
        else
            s.held.erase(key);
    }
    s.keyNews.clear();
    if (s.frames.empty()) return;
    std::vector<Scripted> now = std::move(s.frames.front());
    s.frames.pop_front();
    for (const Scripted& e : now) {
        auto it = std::find_if(s.touches.begin(), s.touches.end(),
                               [&](const engine::Touch& t) { return t.fingerId == e.fingerId; });
        if (it == s.touches.end()) {
            s.touches.push_back({e.fingerId,
                                 e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary
                                     ? TouchPhase::Began
                                     : e.phase,
                                 e.position,
                                 {},
                                 1});
            continue;
        }
        TouchPhase phase = e.phase == TouchPhase::Began ? TouchPhase::Moved : e.phase;
        // A touch that began in this frame stays begun when it also moves in it.
        if (it->phase == TouchPhase::Began && phase == TouchPhase::Moved) phase = TouchPhase::Began;
        it->deltaPosition = it->deltaPosition + (e.position - it->position);
        it->position = e.position;
        it->phase = phase;
    }
}

}  // namespace engine
