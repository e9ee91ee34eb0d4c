/*
 * Sets up the canvas with its named layers, places objects in them and fades the modal mask.
 * Instance finds or creates the manager, while OnCreate records it in m_instance and collects or
 * makes the layer roots that the Add methods later hand to Place. ShowModal and HideModal count
 * requests in modalNum and set animation flags, which OnFrame turns into the mask's alpha.
 */
#include "ui/UIManager.h"

#include <cmath>
#include <numbers>

#include "foundation/GameUtil.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"

namespace jex {

JEX_DEFINE_COMPONENT(UIManager, engine::Component, "UIManager", nullptr)

struct UIManagerReset {
    static void Run() {
        UIManager::m_instance.reset();
        // OnDestroy leaves onInit set, so a hook carries over from scene to scene until this reset
        // or a new assignment.
        UIManager::onInit = nullptr;
    }
};

namespace {
const bool g_reset = engine::RegisterStaticReset(&UIManagerReset::Run);

UIManager::TooltipLayerSetup& TooltipSetup() {
    // A function-local static is constructed on first use, so a setup may be stored even during
    // another file's static initialisation.
    static UIManager::TooltipLayerSetup setup;  // wiring, not state: the reset leaves it
    return setup;
}

// The direct child of that name when it is a rectangle.
engine::RectTransform* ChildRect(engine::Transform* parent, const std::string& name) {
    if (!parent) return nullptr;
    // The first live child of that name decides. If it has a plain transform the result is null,
    // and FindOrMake adds a rectangle of the same name beside it.
    for (engine::Transform* c : parent->children())
        if (c->alive() && c->sceneObject()->name() == name) return dynamic_cast<engine::RectTransform*>(c);
    return nullptr;
}

// Layers that the template already has are reused with their own settings; made tells the caller
// whether the layer is new and still needs its place among the siblings.
engine::RectTransform* FindOrMake(const std::string& name, engine::Transform* parent, bool* made = nullptr) {
    engine::RectTransform* r = ChildRect(parent, name);
    if (made) *made = !r;
    return r ? r : UIManager::AddChild(name, parent);
}

float Sin90(float t, float T) {
    return std::sin(std::numbers::pi_v<float> / 2 * t / T);
}
}  // namespace

void UIManager::SetTooltipLayerSetup(TooltipLayerSetup setup) {
    // Read only in OnCreate, so a setup stored later does not reach the tooltip layer of a manager
    // that already exists.
    TooltipSetup() = std::move(setup);
}

UIManager* UIManager::Instance() {
    // m_instance is assigned in OnCreate, not here; until that has run, the scene is searched.
    if (m_instance) return m_instance.get();
    UIManager* found = engine::SceneObject::FindObjectOfType<UIManager>();
    if (!found) {
        engine::SceneObject* obj = nullptr;
        auto* proto = dynamic_cast<engine::SceneObject*>(
            engine::Resources::Load(kCanvasResource, engine::AssetType::Of<engine::SceneObject>()));
        if (proto) {
            obj = engine::SceneObject::Instantiate(*proto);
        } else {
            engine::Log::Error(std::string("UIManager: the canvas template ") + kCanvasResource +
                               " is missing or does not load; a bare Canvas stands in");
            obj = engine::SceneObject::Create("Canvas", nullptr, engine::RectTransform::StaticType());
        }
        found = obj->GetComponent<UIManager>();
        // The template may carry its own manager; a second one is not added.
        if (!found) found = obj->AddComponent<UIManager>();
    }
    found->sceneObject()->setName("Canvas");
    return found;
}

engine::RectTransform* UIManager::AddChild(const std::string& name, engine::Transform* parent) {
    engine::SceneObject* o = engine::SceneObject::Create(name, parent, engine::RectTransform::StaticType());
    auto* rt = static_cast<engine::RectTransform*>(o->transform());
    // Anchors on the parent's opposite corners with zero offsets make the child fill its parent.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->setOffsetMin({0, 0});
    rt->setOffsetMax({0, 0});
    GameUtil::SetLayer(rt, GameUtil::UILayer);
    return rt;
}

void UIManager::OnCreate() {
    // Set before anything else, so that the tooltip setup and onInit get this manager when they
    // ask for Instance.
    m_instance = this;
    modalNum = 0;
    engine::SceneObject* self = sceneObject();
    m_canvas = self->GetComponent<engine::Canvas>();
    m_uiCamera = self->GetComponentInChildren<engine::Camera>();
    // An object with a plain transform keeps it (a transform is not replaced here): there is no
    // canvas root then, and the layers go under the transform.
    m_canvasRoot = dynamic_cast<engine::RectTransform*>(transform());
    engine::Transform* root = transform();

    m_contentRoot = FindOrMake("Content", root);
    m_hudRoot = FindOrMake("HUD", m_contentRoot.get());
    // Each of these calls moves its layer to the front of the order, so HUD4Battle, moved after
    // HUD, ends up before it under Content.
    m_hudRoot->SetAsFirstSibling();
    m_hud4BattleRoot = FindOrMake("HUD4Battle", m_contentRoot.get());
    m_hud4BattleRoot->SetAsFirstSibling();
    m_hud4BuildingRoot = FindOrMake("HUD4Building", m_hudRoot.get());
    m_hud4BuildingRoot->SetAsFirstSibling();
    m_dialogRoot = FindOrMake("Dialog", root);
    bool madeGuide = false;
    m_guideRoot = FindOrMake("Guide", root, &madeGuide);
    // Only a new layer is moved, to directly after Dialog: with Dialog at index 1 it goes to 2,
    // ahead of later layers the template may have. A guide layer from the template keeps its
    // place.
    if (madeGuide) m_guideRoot->SetSiblingIndex(m_dialogRoot->GetSiblingIndex() + 1);
    m_waitingRoot = FindOrMake("Waiting", root);
    m_tooltipRoot = FindOrMake("Tooltip", root);
    // Runs before the alert layer and the mask are set up, so the setup must not rely on either.
    if (TooltipSetup()) TooltipSetup()(*m_tooltipRoot->sceneObject());
    m_alertRoot = FindOrMake("Alert", root);

    engine::RectTransform* modalRect = FindOrMake("Modal", m_dialogRoot.get());
    m_modal = modalRect->sceneObject();
    m_modalImage = m_modal->GetComponent<engine::Image>();
    if (!m_modalImage) {
        m_modalImage = m_modal->AddComponent<engine::Image>();
        m_modalImage->setColor({0, 0, 0, 0.5f});
    }
    // The colour of the template's image, or the half-transparent black set above, becomes the
    // full strength that every fade aims at.
    defaultColor = m_modalImage->color();
    m_modal->SetActive(false);

    // A failure in the script's hook ends the creation here, with everything in place.
    if (onInit) onInit();
}

void UIManager::OnDestroy() {
    modalNum = 0;
    // Another manager may have registered itself before this one is destroyed; its entry must
    // stay.
    if (m_instance.get() == this) m_instance.reset();
    m_uiCamera.reset();
}

engine::Vector2 UIManager::size() const {
    if (!m_canvasRoot) return {1, 1};
    engine::Rect r = m_canvasRoot->rect();
    return {r.width, r.height};
}

void UIManager::Place(engine::Transform* t, engine::RectTransform* layer) {
    if (!t || !layer) return;
    t->SetParent(layer, true);
    t->SetAsLastSibling();
    // SetParent keeps the world placement by adjusting the local values, so position and scale are
    // reset after it, not before.
    t->localPosition = {};
    t->localScale = engine::Vector3::one();
}

void UIManager::AddDialog(engine::SceneObject* obj) {
    // The check is needed here because transform() is called before Place can test for null.
    if (obj) Place(obj->transform(), m_dialogRoot.get());
}
void UIManager::AddDialog(engine::RectTransform* rect) {
    Place(rect, m_dialogRoot.get());
}
void UIManager::AddWaiting(engine::SceneObject* obj) {
    if (obj) Place(obj->transform(), m_waitingRoot.get());
}
void UIManager::AddWaiting(engine::RectTransform* rect) {
    Place(rect, m_waitingRoot.get());
}
void UIManager::AddAlert(engine::SceneObject* obj) {
    if (obj) Place(obj->transform(), m_alertRoot.get());
}
void UIManager::AddAlert(engine::Transform* t) {
    Place(t, m_alertRoot.get());
}

// Takes the final alpha, not a factor: callers multiply by defaultColor.a themselves.
void UIManager::SetModalAlpha(float a) {
    if (m_modalImage) m_modalImage->setColor({defaultColor.r, defaultColor.g, defaultColor.b, a});
}

void UIManager::ShowModal(bool animation) {
    // Only the first open request shows the mask. Two shows followed by two hides count 1, 2, 1,
    // 0, so the fade-in runs once and the mask goes at the last hide.
    if (++modalNum > 1) return;
    if (m_modal) m_modal->SetActive(true);
    animTimer = 0;
    if (animation) {
        SetModalAlpha(0);
        isModalShowAnim = true;
    } else {
        SetModalAlpha(defaultColor.a);
        isModalShowAnim = false;
    }
    // Stops a fade-out still in progress, which would otherwise deactivate the mask under the new
    // request.
    isModalHideAnim = false;
}

void UIManager::HideModal(bool animation) {
    if (--modalNum > 0) return;
    // A hide without an open request would leave -1, and the next ShowModal would then count only
    // to 0.
    if (modalNum < 0) modalNum = 0;
    animTimer = 0;
    isModalShowAnim = false;
    if (animation) {
        isModalHideAnim = true;
    } else {
        SetModalAlpha(defaultColor.a);
        isModalHideAnim = false;
        if (m_modal) m_modal->SetActive(false);
    }
}

void UIManager::ForceHideModal(bool animation) {
    // Drops all open requests at once: from 3 the count goes to 0, then to -1 in HideModal, which
    // sets it back to 0 and hides the mask.
    modalNum = 0;
    HideModal(animation);
}

void UIManager::OnFrame() {
    float dt = static_cast<float>(engine::Time::deltaTime());
    // ShowModal and HideModal never leave both flags set, so the two fades can share animTimer.
    if (isModalShowAnim) {
        animTimer += dt;
        if (animTimer < animTime) {
            // With a default alpha of 0.5 and 0.15 s of 0.3 s gone, this gives about 0.35; the
            // fade-out below gives about 0.15 at the same point.
            SetModalAlpha(defaultColor.a * Sin90(animTimer, animTime));
        } else {
            SetModalAlpha(defaultColor.a);
            animTimer = 0;
            isModalShowAnim = false;
        }
    }
    if (isModalHideAnim) {
        animTimer += dt;
        if (animTimer < animTime) {
            SetModalAlpha(defaultColor.a * (1 - Sin90(animTimer, animTime)));
        } else {
            // The full alpha is restored in the same step that deactivates the mask, so the object
            // is left ready at its normal colour.
            SetModalAlpha(defaultColor.a);
            animTimer = 0;
            isModalHideAnim = false;
            if (m_modal) m_modal->SetActive(false);
        }
    }
}

}  // namespace jex
