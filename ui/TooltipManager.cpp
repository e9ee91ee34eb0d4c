/*
 * Shows and hides a single tooltip through static calls that forward to the live component. Static
 * initialisation hands UIManager a setup function that adds the component to the tooltip layer;
 * OnCreate then publishes the instance, and ShowTooltip takes a view from the object pool when it
 * holds none.
 */
#include "ui/TooltipManager.h"

#include "foundation/GameUtil.h"
#include "foundation/ObjectPool.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StaticReset.h"
#include "ui/UIManager.h"

namespace jex {

JEX_DEFINE_COMPONENT(TooltipManager, engine::Component, "TooltipManager", nullptr)

struct TooltipManagerReset {
    static void Run() { TooltipManager::m_instance.reset(); }
};

namespace {
// This constant and the next exist for the side effects of their initialisers, which run during
// static initialisation.
const bool g_reset = engine::RegisterStaticReset(&TooltipManagerReset::Run);

// The root canvas gives its tooltip layer the service when it makes its layers.
const bool g_layer = (UIManager::SetTooltipLayerSetup([](engine::SceneObject& layer) {
                          if (!layer.GetComponent<TooltipManager>()) layer.AddComponent<TooltipManager>();
                      }),
                      true);
}  // namespace

void TooltipManager::OnCreate() {
    m_instance = this;
}

void TooltipManager::OnDestroy() {
    // The check keeps a manager that has been replaced from clearing the reference to its
    // successor.
    if (m_instance.get() == this) m_instance.reset();
}

void TooltipManager::Show(engine::Sprite* sp, const std::string& msg) {
    if (m_instance) m_instance->ShowTooltip(sp, msg);
}

void TooltipManager::Hide() {
    if (m_instance) m_instance->HideTooltip();
}

void TooltipManager::ShowTooltip(engine::Sprite* s, const std::string& t) {
    if (!m_currentTooltip) {
        engine::SceneObject* tip = ObjectPool::Spawn(kBundle, kTemplate);
        if (!tip) return;
        tip->transform()->SetParent(transform(), false);
        GameUtil::SetLayer(tip->transform(), GameUtil::UILayer);
        m_currentTooltip = tip->GetComponent<UITooltipView>();
        if (!m_currentTooltip) {
            // A template without a view shows nothing; it goes back rather than piling up.
            ObjectPool::Recycle(tip);
            return;
        }
    }
    m_currentTooltip->ShowTooltip(true, kShowDelay, s, t);
}

void TooltipManager::HideTooltip() {
    // The view is told to hide but stays referenced, so the next ShowTooltip can use it again
    // without another spawn.
    if (m_currentTooltip) m_currentTooltip->ShowTooltip(false, 0, nullptr, "");
}

}  // namespace jex
