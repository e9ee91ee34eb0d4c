/*
 * Keeps a keyed text current: creation registers the component with Localization, destruction
 * removes it, and a new key or parameter calls OnLocalize at once. OnLocalize fetches the text and
 * passes it to ApplyText, which leads to the derived kind's SetText.
 */
#include "ui/LocalizedTextComponent.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "ui/CompositeFormat.h"
#include "ui/Localization.h"

namespace jex {

namespace {
void Fields(engine::ComponentType& t) {
    t.Field("m_key", &LocalizedTextBase::m_key);
}

// The variant has three alternatives, so once the two numbers are ruled out std::get finds the
// string.
std::string ParameterText(const LocalizeParameter& p) {
    if (auto* i = std::get_if<std::int32_t>(&p)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&p)) return NumberText(*f);
    return std::get<std::string>(p);
}
}  // namespace

JEX_DEFINE_COMPONENT(LocalizedTextBase, engine::Component, "LocalizedTextBase", &Fields)

void LocalizedTextBase::OnCreate() {
    Localization::Instance()->AddOnLocalizeEvent(*this);
}

void LocalizedTextBase::OnDestroy() {
    // Not Instance(): a destruction never loads the asset (it may run inside a static reset).
    if (auto l = Localization::Loaded()) l->RemoveOnLocalizeEvent(*this);
}

void LocalizedTextBase::SetKey(std::string key) {
    m_key = std::move(key);
    OnLocalize();
}

void LocalizedTextBase::AddParameter(LocalizeParameter value) {
    // The text is read again after each parameter, so adding three formats it three times.
    m_parameters.push_back(std::move(value));
    OnLocalize();
}

void LocalizedTextBase::OnLocalize() {
    // Without parameters the text comes from Get and skips the formatting call.
    if (m_parameters.empty()) {
        ApplyText(Localization::Get(m_key));
        return;
    }
    std::vector<std::string> args;
    args.reserve(m_parameters.size());
    for (auto& p : m_parameters) args.push_back(ParameterText(p));
    ApplyText(Localization::GetFormat(m_key, args));
}

void LocalizedTextBase::WarnMissingText() const {
    engine::Log::Warning("Missing text component for " + sceneObject()->name() + " (" + type()->name() + ")",
                         this);
}

}  // namespace jex
