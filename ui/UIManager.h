#pragma once
// The root canvas of the current scene and its layers: every screen the scripts build goes under
// one of the layer roots, and the manager owns the modal mask behind the dialogs, shown while at
// least one modal request is open and faded in and out on the scaled frame clock.
//
//   UIManager* ui = UIManager::Instance();   // found in the scene, or made from "Prefabs/Canvas"
//   ui->AddDialog(box);                      // last child of "Dialog", at (0, 0, 0), scale one
//   ui->ShowModal(true);                     // the mask fades in over 0.3 s
//   ui->HideModal(true);                     // and out again once no request is open
//
// The manager belongs to its scene: it dies with it, and the next Instance finds or makes another.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"

namespace jex {

class UIManager : public engine::Component {
    JEX_COMPONENT(UIManager)
  public:
    static constexpr const char* kCanvasResource = "Prefabs/Canvas";

    // The live manager: found in the scene, or made from the packaged canvas template (a bare
    // "Canvas" when that is missing or does not load, with a log line); its object is named "Canvas".
    static UIManager* Instance();
    // Called with no arguments at the end of every manager's creation; scripts set it.
    static inline std::function<void()> onInit;
    // What the tooltip layer gets from the tooltip service when the manager makes its layers:
    // nothing until that service fills it in (it gives the layer its manager unless it has one).
    using TooltipLayerSetup = std::function<void(engine::SceneObject& layer)>;
    static void SetTooltipLayerSetup(TooltipLayerSetup setup);

    engine::Canvas* canvas() const { return m_canvas.get(); }
    engine::Camera* uiCamera() const { return m_uiCamera.get(); }
    // The canvas root's size; (1, 1) without a canvas root.
    engine::Vector2 size() const;

    engine::RectTransform* ContentRoot() const { return m_contentRoot.get(); }
    engine::RectTransform* HUDRoot() const { return m_hudRoot.get(); }
    engine::RectTransform* HUD4BattleRoot() const { return m_hud4BattleRoot.get(); }
    engine::RectTransform* HUD4BuildingRoot() const { return m_hud4BuildingRoot.get(); }
    engine::RectTransform* DialogRoot() const { return m_dialogRoot.get(); }
    engine::RectTransform* GuideRoot() const { return m_guideRoot.get(); }
    engine::RectTransform* WaitingRoot() const { return m_waitingRoot.get(); }
    engine::RectTransform* AlertRoot() const { return m_alertRoot.get(); }
    engine::RectTransform* TooltipRoot() const { return m_tooltipRoot.get(); }
    engine::SceneObject* modal() const { return m_modal.get(); }
    engine::Image* modalImage() const { return m_modalImage.get(); }

    // Each makes the object the last child of its layer, keeping its world orientation, at local
    // position zero with scale one; nothing for null.
    void AddDialog(engine::SceneObject* obj);
    void AddDialog(engine::RectTransform* rect);
    void AddWaiting(engine::SceneObject* obj);
    void AddWaiting(engine::RectTransform* rect);
    void AddAlert(engine::SceneObject* obj);
    void AddAlert(engine::Transform* t);

    void ShowModal(bool animation);
    void HideModal(bool animation);
    void ForceHideModal(bool animation);

    // A new full-stretch child of parent on the UI layer, with a rectangle.
    static engine::RectTransform* AddChild(const std::string& name, engine::Transform* parent);

    engine::Color defaultColor{};
    bool isModalShowAnim = false;
    bool isModalHideAnim = false;
    float animTimer = 0;
    float animTime = 0.3f;
    std::int32_t modalNum = 0;

  protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

  private:
    friend struct UIManagerReset;
    void Place(engine::Transform* t, engine::RectTransform* layer);
    void SetModalAlpha(float a);

    static inline engine::Ref<UIManager> m_instance;
    engine::Ref<engine::Canvas> m_canvas;
    engine::Ref<engine::Camera> m_uiCamera;
    engine::Ref<engine::RectTransform> m_canvasRoot, m_contentRoot, m_hudRoot, m_hud4BuildingRoot,
        m_hud4BattleRoot, m_dialogRoot, m_guideRoot, m_waitingRoot, m_alertRoot, m_tooltipRoot;
    engine::Ref<engine::SceneObject> m_modal;
    engine::Ref<engine::Image> m_modalImage;
};

}  // namespace jex
