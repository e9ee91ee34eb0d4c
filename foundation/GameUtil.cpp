/*
 * Backs the helpers that scripts and the system share, keeping their state in the class's public
 * statics. One routine gives those statics their start values, both while the program loads and at
 * every static reset, whereas the platform tag provider lives apart and survives a reset.
 * Component calls by name resolve the name to a type first and then go through the call by type.
 * The point conversions share one lookup of camera and UI manager, and the button looks share one
 * routine that finds or adds the button.
 */
#include "foundation/GameUtil.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <jex/build_settings.h>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/Base64.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/StaticReset.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace jex {

namespace {
// The start values of the statics that scripts change.
void SetStartValues() {
    GameUtil::DefaultLayer = 0;
    GameUtil::UILayer = 5;
    GameUtil::HideLayer = 8;
    GameUtil::MapLayer = 9;
    GameUtil::BattleLayer = 10;
    GameUtil::loginServer = build::kDefaultLoginServer;
    GameUtil::loginServerPort = 11101;
    GameUtil::isAlias = false;
    GameUtil::isExportUpdateRes = false;
    // With -1 here, the first isDebug after a reset takes the switch from the stored preferences
    // again.
    GameUtil::m_debug = -1;
    // Ends the life of every array GetSpriteColors has handed out by reference.
    GameUtil::sp2Colors.clear();
}

// The comma runs SetStartValues first and then registers it, so the values are in place before
// main. The header's inline statics are defined earlier in this translation unit, so the string
// and the map are already constructed when this runs.
const bool g_reset = (SetStartValues(), engine::RegisterStaticReset(&SetStartValues));

std::int32_t LayerBit(std::int32_t layer) {
    // Only the low five bits of the layer count, which keeps the shift in range: 5 gives 32, 33
    // wraps to 1 and gives 2. The shift is unsigned because layer 31 reaches the top bit.
    return static_cast<std::int32_t>(1u << (static_cast<std::uint32_t>(layer) & 31u));
}

// Expects a live transform: SetLayer checks the root, and the loop skips children that are no
// longer alive along with everything below them.
void SetLayerDeep(engine::Transform* t, std::int32_t layer) {
    t->sceneObject()->layer = layer;
    for (auto* child : t->children())
        if (child->alive()) SetLayerDeep(child, layer);
}
}  // namespace

namespace {
GameUtil::PlatformTagProvider& PlatformTag() {
    // Built on first use, so a provider can be set at any point of start-up without depending on
    // the order in which statics are constructed.
    static GameUtil::PlatformTagProvider provider;
    return provider;
}
}  // namespace

void GameUtil::SetPlatformTagProvider(PlatformTagProvider provider) {
    PlatformTag() = std::move(provider);
}

std::string GameUtil::gamePlatform() {
    std::optional<std::string> tag;
    // The provider is asked on every call and nothing is cached. No provider, and a provider that
    // answers with nothing, both end in the same exception.
    if (PlatformTag()) tag = PlatformTag()();
    if (!tag)
        throw std::runtime_error(
            "GameUtil.gamePlatform: no packaged configuration is loaded (the resource \"config\")");
    return *tag;
}

bool GameUtil::IsTaptapPlatform() {
    return gamePlatform() == "taptap";
}

std::string GameUtil::CurrentPlatform() {
    return engine::Application::platform();
}

bool GameUtil::isWifi() {
    return engine::Application::internetReachability() ==
           engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

std::string GameUtil::assetbundleKey() {
    return build::kAssetBundleKey;
}

bool GameUtil::isDebug() {
    // A stored -1 reads as "not read yet", so it is read again next time.
    if (m_debug == -1) m_debug = engine::Prefs::GetInt(localDebugKey, 0);
    // Only 1 means on. Another stored number, such as 2, is kept in m_debug but reads as off.
    return m_debug == 1;
}

void GameUtil::SetIsDebug(bool on) {
    // Memory and preferences change together, so isDebug needs no fresh read afterwards.
    m_debug = on ? 1 : 0;
    engine::Prefs::SetInt(localDebugKey, m_debug);
}

engine::SceneObject* GameUtil::Instantiate(const engine::SceneObject* original) {
    return original ? engine::SceneObject::Instantiate(*original) : nullptr;
}

void GameUtil::Destroy(engine::Object* original) {
    engine::Destroy(original);
}

void GameUtil::Destroy(engine::Object* original, float t) {
    engine::Destroy(original, t);
}

void GameUtil::DestroyImmediate(engine::Object* original) {
    engine::DestroyImmediate(original);
}

void GameUtil::DestroyImmediate(engine::Object* original, bool allowDestroyingAssets) {
    // Assets (a bundle's decoded objects, a template's prototype) go only when allowed; then every
    // handle to them reads null.
    engine::DestroyImmediate(original, allowDestroyingAssets);
}

void GameUtil::SetLayer(engine::Transform* transform, std::int32_t layer) {
    // Checked before the walk starts, so a refused call has changed no layer.
    if (!transform || !transform->alive())
        throw std::invalid_argument("GameUtil.SetLayer: transform is null");
    SetLayerDeep(transform, layer);
}

void GameUtil::CullingMask(engine::Camera* cam, std::int32_t layer) {
    if (!cam || !cam->alive()) throw std::invalid_argument("GameUtil.CullingMask: camera is null");
    cam->cullingMask = LayerBit(layer);
}

void GameUtil::CullingMask(engine::Camera* cam, std::int32_t layer1, std::int32_t layer2) {
    if (!cam || !cam->alive()) throw std::invalid_argument("GameUtil.CullingMask: camera is null");
    // The mask is replaced, not extended. Layers 8 and 9 give 256 | 512 = 768, and the camera then
    // draws just those two.
    cam->cullingMask = LayerBit(layer1) | LayerBit(layer2);
}

engine::Transform* GameUtil::FindChild(const engine::Transform* tf, const std::string& name) {
    return tf && tf->alive() ? tf->Find(name) : nullptr;
}

engine::Component* GameUtil::FindInParents(const engine::SceneObject* go, const engine::ComponentType* t) {
    if (!go || !go->alive() || !t) return nullptr;
    // The nearest match wins, since the walk stops at the first object that has the component.
    for (const engine::Transform* cur = go->transform(); cur; cur = cur->parent())
        if (engine::Component* c = cur->sceneObject()->GetComponent(t)) return c;
    return nullptr;
}

const engine::ComponentType* GameUtil::GetType(const std::string& className) {
    if (className.empty()) return nullptr;
    return engine::ComponentRegistry::Find(className);
}

engine::Component* GameUtil::GetComponent(const engine::SceneObject* obj, const std::string& classname) {
    return GetComponent(obj, GetType(classname));
}

engine::Component* GameUtil::GetComponent(const engine::SceneObject* obj, const engine::ComponentType* t) {
    if (!obj || !obj->alive() || !t) return nullptr;
    return obj->GetComponent(t);
}

engine::Component* GameUtil::AddComponent(engine::SceneObject* obj, const std::string& className) {
    // The object is tested before the name, so an unknown name on a null or dead object gives null
    // instead of an exception.
    if (!obj || !obj->alive()) return nullptr;
    const engine::ComponentType* t = GetType(className);
    if (!t)
        throw std::invalid_argument(
            fmt::format("GameUtil.AddComponent: unknown component type '{0}'", className));
    return AddComponent(obj, t);
}

engine::Component* GameUtil::AddComponent(engine::SceneObject* obj, const engine::ComponentType* t) {
    if (!obj || !obj->alive()) return nullptr;
    if (!t) throw std::invalid_argument("GameUtil.AddComponent: component type is null");
    // An object keeps the component it has: a second call with the same type returns that one and
    // adds nothing.
    if (engine::Component* existing = obj->GetComponent(t)) return existing;
    engine::Component* added = obj->AddComponent(t);
    if (!added)
        throw std::invalid_argument(
            fmt::format("GameUtil.AddComponent: component type '{0}' cannot be added", t->name()));
    return added;
}

void GameUtil::RemoveComponent(engine::SceneObject* obj, const std::string& className) {
    if (!obj || !obj->alive()) return;
    // An unknown or empty name resolves to a null type, for which GetComponent gives null, so
    // nothing is removed and nothing is thrown.
    if (engine::Component* c = GetComponent(obj, className)) engine::Destroy(c);
}

void GameUtil::RemoveComponent(engine::Component* comp) {
    engine::Destroy(comp);
}

std::int32_t GameUtil::StringToHash(const std::string& str) {
    // FNV-1a: stable across runs and builds, which is all the pool keys need.
    std::uint32_t h = 2166136261u;
    // Bytes are taken as unsigned, so those from 0x80 up, as in UTF-8 text, hash alike whether or
    // not plain char is signed. The product wraps modulo 2^32: "a" ends at 0xE40C292C.
    for (unsigned char c : str) {
        h ^= c;
        h *= 16777619u;
    }
    // The same 32 bits read as a signed number, so a hash can be negative: 0xE40C292C becomes
    // -468965076.
    return static_cast<std::int32_t>(h);
}

std::string GameUtil::md5(const std::string& source) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(source.data(), source.size(), digest, &len, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("GameUtil.md5: digest failed");
    std::string out;
    out.reserve(len * 2);
    // Two lower-case digits a byte, zero-padded (10 becomes "0a"), so the 16 bytes of an MD5
    // always make 32 characters.
    for (unsigned int i = 0; i < len; ++i) out += fmt::format("{:02x}", digest[i]);
    return out;
}

std::string GameUtil::Base64Encode(const std::string& message) {
    return engine::Base64Encode(message);
}

std::string GameUtil::Base64Decode(const std::string& message) {
    std::vector<std::uint8_t> bytes = engine::Base64Decode(message);
    // Built from the byte range and not from a C string, so zero bytes in the decoded data are
    // kept.
    return std::string(bytes.begin(), bytes.end());
}

const std::vector<engine::Color>& GameUtil::GetSpriteColors(const engine::Sprite* sprite) {
    if (!sprite) throw std::invalid_argument("GameUtil.GetSpriteColors: no sprite");
    // The name alone is the key. A hit returns before the texture is looked at, so a cached sprite
    // still answers after its texture is gone.
    if (auto it = sp2Colors.find(sprite->name()); it != sp2Colors.end()) return it->second;
    const engine::Texture2D* texture = sprite->texture();
    if (!texture)
        throw std::invalid_argument("GameUtil.GetSpriteColors: the texture of the sprite " + sprite->name() +
                                    " is gone");
    const engine::Rect r = sprite->rect();
    // static_cast truncates toward zero; rectangles beyond the int range are outside the texture.
    auto toInt = [](float v) { return std::abs(v) < 1e9f ? static_cast<int>(v) : -1; };
    std::vector<engine::Color> colors =
        texture->GetPixels(toInt(r.x), toInt(r.y), toInt(r.width), toInt(r.height));
    // Reached only when GetPixels succeeded, so a failed read leaves no entry and the next call
    // tries again. Later insertions into a std::map do not move this array, so the reference holds
    // until the cache is cleared.
    return sp2Colors.emplace(sprite->name(), std::move(colors)).first->second;
}

void GameUtil::ClearSpriteColors() {
    sp2Colors.clear();
}

namespace {
// Does not test obj, so callers rule out null first.
UIButton* ButtonOf(engine::SceneObject* obj) {
    UIButton* button = obj->GetComponent<UIButton>();
    return button ? button : obj->AddComponent<UIButton>();
}

// The camera to convert through and the root canvas, or nothing when either is missing.
std::optional<std::pair<engine::Camera*, UIManager*>> ConversionParts(engine::Camera* camera) {
    if (!camera) camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    UIManager* ui = UIManager::Instance();
    if (!ui) return std::nullopt;
    return std::pair{camera, ui};
}
}  // namespace

void GameUtil::SetGray(engine::SceneObject* obj, bool gray) {
    // The image test comes first so that an object without an image does not gain a button. With
    // an image, even gray = false adds a missing button.
    if (obj && obj->GetComponent<engine::Image>()) ButtonOf(obj)->SetGray(gray);
}

void GameUtil::SetGray(engine::Image* img, bool gray) {
    if (img) ButtonOf(img->sceneObject())->SetGray(gray);
}

void GameUtil::SetUIEffect(engine::Image* img, UIEffectType type) {
    if (img) ButtonOf(img->sceneObject())->SetUIEffect(type);
}

engine::Vector3 GameUtil::WorldToScreenPoint(engine::Vector3 pos, engine::Camera* camera) {
    auto parts = ConversionParts(camera);
    if (!parts || !parts->second->uiCamera()) return {};
    return parts->first->WorldToScreenPoint(pos);
}

engine::Vector3 GameUtil::WorldToUIPoint(engine::Vector3 pos, engine::Camera* camera) {
    auto parts = ConversionParts(camera);
    if (!parts) return {};
    engine::Camera* uiCamera = parts->second->uiCamera();
    if (!uiCamera) return {};
    // The screen point is passed on whole, with the depth measured from the first camera, and z is
    // dropped only from the result.
    const engine::Vector3 w = uiCamera->ScreenToWorldPoint(parts->first->WorldToScreenPoint(pos));
    return {w.x, w.y, 0};
}

engine::Vector3 GameUtil::ScreenToUIPoint(engine::Vector3 pos, engine::Camera* camera) {
    // Here the camera is only a condition: without one the result is zero, but the conversion
    // below uses the canvas's own camera.
    auto parts = ConversionParts(camera);
    if (!parts) return {};
    engine::Canvas* canvas = parts->second->canvas();
    // A canvas whose transform is not a RectTransform has no rectangle to convert into and is
    // treated like a missing canvas.
    auto* rect = canvas ? dynamic_cast<engine::RectTransform*>(canvas->transform()) : nullptr;
    if (!rect) return {};
    auto local = engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {pos.x, pos.y},
                                                                                  canvas->worldCamera.get());
    if (!local) return {};
    return {local->x, local->y, 0};
}

}  // namespace jex
