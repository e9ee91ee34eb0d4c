#pragma once
// Static helpers shared by the scripts and the system: build flags, render layers, the game server
// address, the debug switch, small operations on scene objects, components, hashes and Base64, and
// the UI helpers: a cache of sprites' pixel colours, button looks on images, and conversions of
// points between the world, the screen and the root canvas.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Image.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Transform.h"

namespace jex {

enum class UIEffectType : std::int32_t;  // ui/UIButton.h

class GameUtil {
  public:
    // Render layers; scripts may change them. These statics take their start values (in
    // GameUtil.cpp, the one list of them) before main and again at every static reset.
    static inline std::int32_t DefaultLayer;
    static inline std::int32_t UILayer;
    static inline std::int32_t HideLayer;
    static inline std::int32_t MapLayer;
    static inline std::int32_t BattleLayer;

    // Filled from the configuration document at start-up; the scripts connect to it.
    static inline std::string loginServer;
    static inline std::int32_t loginServerPort;
    static inline bool isAlias;
    static inline bool isExportUpdateRes;

    // Which edition of the game this build is.
    static constexpr bool IsMobileInput() { return true; }
    static constexpr bool Is3rdSDK() { return true; }
    static constexpr bool IsEditor() { return false; }
    static constexpr bool IsIPhonePlayer() { return false; }
    static constexpr bool IsBanShu() { return false; }
    static constexpr bool IsYSDK() { return false; }
    static constexpr bool IsMSDK() { return false; }
    static constexpr bool IsAligames() { return false; }
    static constexpr bool IsAggregatorSDK() { return false; }
    static constexpr bool IsMeridane() { return false; }
    static constexpr bool IsDouyu() { return false; }
    static constexpr bool Is4399() { return false; }
    static constexpr bool IsOffline() { return false; }
    static constexpr bool isOpenLanguage() { return false; }
    static constexpr bool isZipResPlatform() { return false; }
    static constexpr bool isBattleDebug() { return false; }
    // Scripts still set it; this build has no battle debugging.
    static void SetIsBattleDebug(bool) {}

    // The platform tag of the packaged configuration. Throws std::runtime_error while no
    // configuration is loaded (the start-up's configuration provides one).
    static std::string gamePlatform();
    // gamePlatform() is "taptap"; throws as gamePlatform does.
    static bool IsTaptapPlatform();
    // Where gamePlatform reads the tag: the start-up's configuration fills it in (nothing: none is
    // loaded). Wiring, not state: the static reset leaves it.
    using PlatformTagProvider = std::function<std::optional<std::string>()>;
    static void SetPlatformTagProvider(PlatformTagProvider provider);

    static std::string CurrentPlatform();
    // Reachable through a local-area network (Wi-Fi), not only through the carrier.
    static bool isWifi();
    static std::string assetbundleKey();

    // The debug switch, stored under localDebugKey; m_debug is -1 until the first read.
    static constexpr const char* localDebugKey = "jexdebug_local";
    static inline std::int32_t m_debug;
    static bool isDebug();
    static void SetIsDebug(bool on);

    // Objects and components.
    static engine::SceneObject* Instantiate(const engine::SceneObject* original);
    static void Destroy(engine::Object* original);
    static void Destroy(engine::Object* original, float t);
    static void DestroyImmediate(engine::Object* original);
    static void DestroyImmediate(engine::Object* original, bool allowDestroyingAssets);
    // The object and every descendant, depth first. Throws std::invalid_argument for a null transform.
    static void SetLayer(engine::Transform* transform, std::int32_t layer);
    // Throws std::invalid_argument for a null camera.
    static void CullingMask(engine::Camera* cam, std::int32_t layer);
    static void CullingMask(engine::Camera* cam, std::int32_t layer1, std::int32_t layer2);
    static engine::Transform* FindChild(const engine::Transform* tf, const std::string& name);
    // go itself first, then its parents up to the root.
    static engine::Component* FindInParents(const engine::SceneObject* go, const engine::ComponentType* t);
    template <class T>
    static T* FindInParents(const engine::SceneObject* go) {
        return static_cast<T*>(FindInParents(go, T::StaticType()));
    }
    static const engine::ComponentType* GetType(const std::string& className);
    static engine::Component* GetComponent(const engine::SceneObject* obj, const std::string& classname);
    static engine::Component* GetComponent(const engine::SceneObject* obj, const engine::ComponentType* t);
    // Throws std::invalid_argument for an unknown or uncreatable type (but gives null for a null obj).
    static engine::Component* AddComponent(engine::SceneObject* obj, const std::string& className);
    static engine::Component* AddComponent(engine::SceneObject* obj, const engine::ComponentType* t);
    static void RemoveComponent(engine::SceneObject* obj, const std::string& className);
    static void RemoveComponent(engine::Component* comp);

    // Hashing and text.
    static std::int32_t StringToHash(const std::string& str);
    static std::string md5(const std::string& source);
    static std::string Base64Encode(const std::string& message);
    // Throws std::invalid_argument for malformed Base64.
    static std::string Base64Decode(const std::string& message);

    // ---- UI and sprite helpers (main loop) ----------------------------------------------------
    // Sprite name -> the colours of its pixels. An entry is never replaced: two sprites of one
    // name share the first one read. Emptied by ClearSpriteColors and at every static reset.
    static inline std::map<std::string, std::vector<engine::Color>> sp2Colors;
    // The colours of the sprite's rectangle in its texture (x, y, width and height truncated toward
    // zero): row by row from the bottom up, left to right. The array stays valid until the cache is
    // emptied. Throws std::invalid_argument for a null sprite or one whose texture is gone, and
    // engine::TextureError for a rectangle that is not inside the texture.
    static const std::vector<engine::Color>& GetSpriteColors(const engine::Sprite* sprite);
    static void ClearSpriteColors();
    // The grey look of a UIButton on the object (added when missing), only when the object has an
    // image; the image form skips that test. Nothing for null.
    static void SetGray(engine::SceneObject* obj, bool gray);
    static void SetGray(engine::Image* img, bool gray);
    static void SetUIEffect(engine::Image* img, UIEffectType type);
    // Conversions for a world or screen point; a null camera means the main camera. Each gives
    // (0, 0, 0) without a camera or without the root canvas (asked for after the camera, which
    // makes one when the scene has none).
    // The camera's screen point of pos, depth kept; (0, 0, 0) also without the UI camera.
    static engine::Vector3 WorldToScreenPoint(engine::Vector3 pos, engine::Camera* camera = nullptr);
    // The point of the UI camera's view that covers pos, with z 0; (0, 0, 0) also without the UI
    // camera.
    static engine::Vector3 WorldToUIPoint(engine::Vector3 pos, engine::Camera* camera = nullptr);
    // The point of the root canvas's rectangle (in its local space, z 0) under the screen point
    // (pos.x, pos.y), seen through the canvas's own camera; (0, 0, 0) also without a canvas or
    // when the point's ray misses the canvas's plane.
    static engine::Vector3 ScreenToUIPoint(engine::Vector3 pos, engine::Camera* camera = nullptr);

    // Scripts of other editions call these; this build has nothing to do for them.
    using CommandCallback = std::function<void(const std::string&)>;
    static void RegisterCommand(const CommandCallback&, const std::string& /*CMD_Discribes*/) {}
    static void RegisterCommand(const std::string& /*commandString*/, const CommandCallback&,
                                const std::string& /*CMD_Discribes*/) {}
    static void CallOSFunction(const std::string& /*fn*/) {}
    static void CallOSFunction(const std::string& /*fn*/, const std::string& /*args*/) {}
    static void RefreshShader(engine::SceneObject* /*obj*/) {}
};

}  // namespace jex
