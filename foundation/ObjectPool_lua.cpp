/*
 * Registers the pool with Lua under the name ObjectPool, binding its static functions and the two
 * static variables directly.
 */
#include "foundation/FoundationBindings.h"
#include "foundation/ObjectPool.h"
#include "platform/lua/Binding.h"

namespace jex {

namespace {
// Spawn is overloaded, and a template argument must name a single function, so each form gets a
// wrapper with its own name.
engine::SceneObject* SpawnEmpty() {
    return ObjectPool::Spawn();
}
engine::SceneObject* SpawnAsset(const std::string& assetBundleName, const std::string& assetName) {
    return ObjectPool::Spawn(assetBundleName, assetName);
}
}  // namespace

// Unpark, KeyOf and lists are not bound, so this class does not offer them to scripts.
void RegisterObjectPool(lua_State* L) {
    jexlua::Class<ObjectPool, engine::Component>(L, "ObjectPool")
        .StaticProperty<&ObjectPool::Instance>("Instance")
        .Static<&ObjectPool::IsValid>("IsValid")
        .StaticOverloads<&SpawnEmpty, &SpawnAsset>("Spawn")
        .Static<&ObjectPool::Recycle>("Recycle")
        .Static<&ObjectPool::DestroyAll>("DestroyAll")
        .Static<&ObjectPool::SetPoolMaxCount>("SetPoolMaxCount")
        .StaticField<&ObjectPool::MaxCount>("MaxCount")
        .StaticField<&ObjectPool::applicationIsQuitting>("applicationIsQuitting")
        .StaticProperty<&ObjectPool::emptyObjectKey>("emptyObjectKey");
}

}  // namespace jex
