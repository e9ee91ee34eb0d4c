#pragma once
// Assets: the objects that bundles and packaged resources decode (texts, textures, sprites, the
// manifest, object templates), what a load asks for, and who owns them.
//
//   auto* icon = bundle->LoadAsset("icon", AssetType::Of<Sprite>());       // Sprite* as Object*
//   auto* canvas = bundle->LoadAsset("Canvas", AssetType::Of<SceneObject>());  // a prototype root
//   auto t = AssetType::Named("Engine.Texture2D");                          // a script's type argument
//
// Decoded assets belong to the engine: the asset objects in one store, object templates as
// prototypes among the scene objects (SceneObject::CreatePrototype). Everybody else holds a Ref, so
// an asset that its bundle releases reads as null wherever it was held.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/AssetKind.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {

class AssetType {
  public:
    // By the names scripts use: "Engine.Object" (any asset), "Engine.TextAsset",
    // "Engine.Texture2D", "Engine.Sprite", "Engine.AudioClip", "Engine.Shader", "Engine.AssetBundleManifest",
    // "Engine.SceneObject" (an object template's root), or a component type's name (that component
    // of an object template's root). Nothing for any other name.
    static std::optional<AssetType> Named(std::string_view name);
    // The type of an asset class, SceneObject or a component class.
    template <class T>
    static AssetType Of() {
        return *Named(ReferenceTypeName<T>());
    }
    static AssetType Any() { return *Named("Engine.Object"); }

    const std::string& name() const { return name_; }
    // Whether an asset of this kind decodes to something of this type.
    bool Takes(AssetKind kind) const { return (kinds_ >> static_cast<unsigned>(kind)) & 1u; }
    // What this type asks for of a decoded asset of a kind it takes: the asset itself, or the
    // template root's component of this type; null when that root has none.
    Object* Pick(Object* decoded) const;

  private:
    std::string name_;
    std::uint32_t kinds_ = 0;
    const ComponentType* component_ = nullptr;
};

// The store of asset objects: adopts a decoded asset and gives it back as the type it was given.
template <class T>
T* AdoptAsset(std::unique_ptr<T> asset);
Object* AdoptAssetObject(std::unique_ptr<Object> asset);
// Destroys an asset: an adopted object, or a whole prototype. Every Ref to it reads null.
void ReleaseAsset(Object* asset);
// An adopted asset object, or an object or component of a prototype's tree.
bool IsAsset(const Object* x);

template <class T>
T* AdoptAsset(std::unique_ptr<T> asset) {
    return static_cast<T*>(AdoptAssetObject(std::unique_ptr<Object>(asset.release())));
}

}  // namespace engine
