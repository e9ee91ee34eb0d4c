#pragma once
// Scene objects that are no longer shown, kept for the next request of the same asset. Parked objects
// are not deactivated: they go under the pool's own object, far from the play area, onto the hide
// layer, which the cameras do not draw. The pool belongs to its scene; a new scene gets a new pool.
//
//   SceneObject* dlg = ObjectPool::Spawn("ui/dialogs.u3d", "MessageBox");   // parked or new
//   ...
//   ObjectPool::Recycle(dlg);                                               // parked again
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"

namespace jex {

class ObjectPool : public engine::Component {
    JEX_COMPONENT(ObjectPool)
  public:
    static constexpr const char* kObjectName = "ObjectPool";

    // The pool component: the live one, else the first in the loaded scenes, else a new object
    // "ObjectPool" at (1000, 1000, 0) on the hide layer.
    static ObjectPool* Instance();
    // False once the pool has been destroyed, until a new one is made.
    static bool IsValid() { return !applicationIsQuitting; }
    // A plain empty object, parked or new.
    static engine::SceneObject* Spawn();
    // A copy of the asset, parked or new; null when the asset cannot be instantiated.
    static engine::SceneObject* Spawn(const std::string& assetBundleName, const std::string& assetName);
    // Parks obj, or destroys it when it cannot be parked (it never came from the pool, its list was
    // forgotten, the list is full, or the pool is gone). A null or destroyed obj, or one already
    // parked, changes nothing.
    static void Recycle(engine::SceneObject* obj);
    // Takes a parked obj out of its list, on its own layer again, for a caller that puts it back on
    // screen itself (a dialog shown again just after its own removal parked it); its place stays
    // where it is. False when obj is not parked. Native code only.
    static bool Unpark(engine::SceneObject* obj);
    // Destroys every parked object, key by key in ascending order, and forgets every list.
    static void DestroyAll();
    // MaxCount = n when n > 0; other values are ignored.
    static void SetPoolMaxCount(std::int32_t n);

    // GameUtil::StringToHash(assetBundleName + "_" + assetName).
    static std::int32_t KeyOf(const std::string& assetBundleName, const std::string& assetName);

    // The most objects parked per key.
    static inline std::int32_t MaxCount = 16;
    static inline bool applicationIsQuitting = false;
    static std::int32_t emptyObjectKey();

    const std::map<std::int32_t, std::vector<engine::Ref<engine::SceneObject>>>& lists() const {
        return objPool;
    }

  protected:
    void OnDestroy() override;

  private:
    // The first live object of the key's list (entered empty when missing), made ready for use; dead
    // ones met on the way are dropped.
    static engine::SceneObject* Take(std::int32_t key);
    static void ResetLocal(engine::SceneObject* o);

    std::map<std::int32_t, std::vector<engine::Ref<engine::SceneObject>>> objPool;
    static inline engine::Ref<ObjectPool> m_instance;
    friend struct ObjectPoolReset;
};

}  // namespace jex
