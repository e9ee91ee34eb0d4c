/*
 * Reuses scene objects by parking them under a hidden pool object instead of destroying them.
 * Parked objects sit in lists by key, a hash of bundle and asset name, and a PoolController on
 * each object remembers its key and layer. Spawn takes a parked object if there is one and
 * otherwise makes a new one; Recycle parks it again or destroys it when there is no room. A single
 * shared instance is found in the scene or created on demand.
 */
#include "foundation/ObjectPool.h"

#include <algorithm>
#include <functional>

#include "foundation/GameUtil.h"
#include "foundation/PoolController.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/StaticReset.h"
#include "startup/AssetBundleManager.h"

namespace jex {

JEX_DEFINE_COMPONENT(ObjectPool, engine::Component, "ObjectPool", nullptr)

struct ObjectPoolReset {
    static void Run() {
        ObjectPool::m_instance.reset();
        ObjectPool::applicationIsQuitting = false;
        ObjectPool::MaxCount = 16;
    }
};

namespace {
const bool g_reset = engine::RegisterStaticReset(&ObjectPoolReset::Run);

// The first live pool on an active object of the loaded scenes, parents before children.
ObjectPool* FindPool() {
    std::function<ObjectPool*(engine::Transform*)> find = [&](engine::Transform* t) -> ObjectPool* {
        engine::SceneObject* o = t->sceneObject();
        // An inactive object hides its whole subtree, so the search stops here for this branch.
        if (!o->activeInHierarchy()) return nullptr;
        if (auto* p = o->GetComponent<ObjectPool>(); p && p->enabled()) return p;
        for (engine::Transform* child : t->children())
            if (ObjectPool* p = find(child)) return p;
        return nullptr;
    };
    for (engine::SceneObject* root : engine::SceneManager::Roots())
        if (ObjectPool* p = find(root->transform())) return p;
    return nullptr;
}

// Adds the component on first need, so objects that came without one can still carry a key.
PoolController* ControllerOf(engine::SceneObject* o) {
    auto* c = o->GetComponent<PoolController>();
    return c ? c : o->AddComponent<PoolController>();
}
}  // namespace

std::int32_t ObjectPool::emptyObjectKey() {
    static const std::int32_t key = GameUtil::StringToHash("objectpool_empty");
    return key;
}

// Bundle "ui" and asset "icon" are hashed as "ui_icon". Spawn and Recycle meet through this value,
// so changing the form changes which list is used.
std::int32_t ObjectPool::KeyOf(const std::string& assetBundleName, const std::string& assetName) {
    return GameUtil::StringToHash(assetBundleName + "_" + assetName);
}

// Tries the remembered pool, then one placed in a loaded scene, and creates a new one last.
ObjectPool* ObjectPool::Instance() {
    if (m_instance) return m_instance.get();
    if (ObjectPool* found = FindPool()) {
        m_instance = found;
        return found;
    }
    engine::SceneObject* go = engine::SceneObject::Create(kObjectName);
    go->transform()->localPosition = {1000, 1000, 0};
    go->transform()->localRotation = {};
    go->transform()->localScale = engine::Vector3::one();
    go->layer = GameUtil::HideLayer;
    ObjectPool* pool = go->AddComponent<ObjectPool>();
    m_instance = pool;
    // Making a new pool ends the quitting state left by the OnDestroy of an earlier one.
    applicationIsQuitting = false;
    return pool;
}

void ObjectPool::ResetLocal(engine::SceneObject* o) {
    engine::Transform* t = o->transform();
    t->localPosition = {};
    t->localRotation = {};
    t->localScale = engine::Vector3::one();
}

engine::SceneObject* ObjectPool::Take(std::int32_t key) {
    // Indexing creates the list when the key is new, even if nothing is parked. Recycle relies on
    // this: it parks objects only under keys that already have a list.
    auto& list = Instance()->objPool[key];
    engine::SceneObject* found = nullptr;
    // Takes the longest parked object first and drops entries whose reference yields null.
    while (!list.empty() && !found) {
        found = list.front().get();
        list.erase(list.begin());
    }
    if (!found) return nullptr;
    // Detached first, so that the reset values hold in world terms too.
    found->transform()->SetParent(nullptr);
    ResetLocal(found);
    PoolController* controller = ControllerOf(found);
    // Brings back the layer that Recycle saved before hiding the object.
    GameUtil::SetLayer(found->transform(), controller->layer);
    // Comes last, so listeners see the object detached, reset and on its own layer.
    controller->handedOut.Invoke();
    return found;
}

engine::SceneObject* ObjectPool::Spawn() {
    if (engine::SceneObject* parked = Take(emptyObjectKey())) return parked;
    engine::SceneObject* o = engine::SceneObject::Create("New Game Object");
    ResetLocal(o);
    // Without this key Recycle could not match the object to its list.
    ControllerOf(o)->key = emptyObjectKey();
    return o;
}

engine::SceneObject* ObjectPool::Spawn(const std::string& assetBundleName, const std::string& assetName) {
    const std::int32_t key = KeyOf(assetBundleName, assetName);
    if (engine::SceneObject* parked = Take(key)) return parked;
    engine::SceneObject* o = AssetBundleManager::InstantiateSceneObject(assetBundleName, assetName);
    // The asset could not be instantiated; the caller gets null and must check for it.
    if (!o) return nullptr;
    ResetLocal(o);
    ControllerOf(o)->key = key;
    return o;
}

// Parks the object when its key has a list with room and destroys it otherwise. An object without
// a controller is destroyed; null or dead ones are ignored.
void ObjectPool::Recycle(engine::SceneObject* obj) {
    if (!obj || !obj->alive()) return;
    auto* controller = obj->GetComponent<PoolController>();
    std::vector<engine::Ref<engine::SceneObject>>* list = nullptr;
    if (IsValid() && controller) {
        auto& lists = Instance()->objPool;
        if (auto it = lists.find(controller->key); it != lists.end()) list = &it->second;
    }
    // Must precede the size test, or recycling a parked object twice would destroy it when its
    // list is full. It also keeps one object from being handed out to two takers.
    if (list && std::find(list->begin(), list->end(), obj) != list->end()) return;  // parked already
    // With a limit of 16 the seventeenth object is destroyed. Raising a negative limit to 0
    // matters because the cast to an unsigned type would make it huge.
    if (!list || list->size() >= static_cast<std::size_t>(std::max<std::int32_t>(MaxCount, 0))) {
        engine::Destroy(obj);
        return;
    }
    list->push_back(obj);
    obj->transform()->SetParent(m_instance->transform());
    obj->transform()->localPosition = {};
    // Saved before the next step overwrites it with the hidden layer.
    controller->layer = obj->layer;
    GameUtil::SetLayer(obj->transform(), GameUtil::HideLayer);
}

// Takes one particular object out of its list and restores its layer. Unlike Take, it leaves
// parent and position alone and does not invoke handedOut. False means the object was not parked.
bool ObjectPool::Unpark(engine::SceneObject* obj) {
    if (!obj || !obj->alive() || !m_instance) return false;
    auto* controller = obj->GetComponent<PoolController>();
    if (!controller) return false;
    auto it = m_instance->objPool.find(controller->key);
    if (it == m_instance->objPool.end()) return false;
    auto& list = it->second;
    auto at = std::find(list.begin(), list.end(), obj);
    if (at == list.end()) return false;
    list.erase(at);
    GameUtil::SetLayer(obj->transform(), controller->layer);
    return true;
}

void ObjectPool::DestroyAll() {
    if (!m_instance) return;
    // Moved out first, so code that runs during destruction finds the pool already empty and
    // cannot disturb this loop.
    auto lists = std::move(m_instance->objPool);
    // A moved-from container has no guaranteed content, so it is emptied explicitly. The keys go
    // too, and Recycle destroys objects of a key until it is spawned again.
    m_instance->objPool.clear();
    for (auto& [key, list] : lists)
        for (auto& o : list) engine::Destroy(o.get());
}

void ObjectPool::SetPoolMaxCount(std::int32_t n) {
    // Zero and negative values are ignored and the former limit stays.
    if (n > 0) MaxCount = n;
}

void ObjectPool::OnDestroy() {
    if (m_instance && m_instance.get() != this) return;  // a second pool's end leaves the live one be
    applicationIsQuitting = true;
    m_instance.reset();
}

}  // namespace jex
