#include "ui/JexTouchInputManager.h"

#include <algorithm>

#include "platform/engine/StaticReset.h"
#include "ui/JexTouchInput.h"

namespace jex {

namespace {
std::vector<engine::Ref<JexTouchInput>>& Inputs() {
    static std::vector<engine::Ref<JexTouchInput>> list;
    return list;
}
const bool g_reset = engine::RegisterStaticReset([] { Inputs().clear(); });
}  // namespace

const std::vector<engine::Ref<JexTouchInput>>& JexTouchInputManager::list() {
    return Inputs();
}

void JexTouchInputManager::RegisterTouchInput(JexTouchInput* input) {
    if (!input) return;
    auto& list = Inputs();
    if (std::find(list.begin(), list.end(), engine::Ref<JexTouchInput>(input)) == list.end())
        list.emplace_back(input);
}

void JexTouchInputManager::UnregisterTouchInput(JexTouchInput* input) {
    // Entries of inputs destroyed meanwhile read as null and go too.
    std::erase_if(Inputs(), [input](const engine::Ref<JexTouchInput>& r) { return !r || r.get() == input; });
}

bool JexTouchInputManager::CheckPosition(JexTouchInput* target, engine::Vector2 pos) {
    if (!target || !target->alive()) return false;
    // A copy: an input's test never changes the list, but a destroyed one reads as null.
    const auto inputs = Inputs();
    return std::any_of(inputs.begin(), inputs.end(), [&](const engine::Ref<JexTouchInput>& r) {
        return r && r.get() != target && r->CheckPosition(pos);
    });
}

}  // namespace jex
