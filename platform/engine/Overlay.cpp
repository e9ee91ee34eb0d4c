/*
 * Keeps the labels in one function-local list: Label appends in call order, Labels hands it out by
 * reference, Clear empties it.
 */
#include "platform/engine/Overlay.h"

namespace engine {

namespace {
std::vector<OverlayLabel>& Labels_() {
    static std::vector<OverlayLabel> labels;
    return labels;
}
}  // namespace

void Overlay::Label(Rect r, std::string text, LabelStyle style) {
    Labels_().push_back({r, std::move(text), style});
}
const std::vector<OverlayLabel>& Overlay::Labels() {
    return Labels_();
}
void Overlay::Clear() {
    Labels_().clear();
}

}  // namespace engine
