#pragma once
// The handle of one sound effect or chat sound that the sound manager plays, as scripts hold it.
// Its operations chain (each returns the handle) and do nothing on a handle that is no longer valid,
// but for GetVolume, SetVolume's own factor and AttachToObject's target.
#include <memory>
#include <string>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"

namespace jex {

class SMSound : public std::enable_shared_from_this<SMSound> {
  public:
    std::string assetBundleName;  // or the URL of a chat sound
    std::string Name;
    engine::Ref<engine::AudioSource> Source;
    bool IsLoading = false;
    engine::RoutineHandle LoadingCoroutine;
    bool IsPossessedLoading = false;
    float SelfVolume = 1.0f;
    bool IsAttachedToTransform = false;
    engine::Ref<engine::Transform> Attach;
    bool IsValid = false;

    float GetVolume() const { return SelfVolume; }
    std::shared_ptr<SMSound> SetVolume(float v);
    std::shared_ptr<SMSound> SetLooped(bool b);
    std::shared_ptr<SMSound> SetPausable(bool b);
    std::shared_ptr<SMSound> Set3D(bool b);
    std::shared_ptr<SMSound> AttachToObject(engine::Transform* t);
    std::shared_ptr<SMSound> SetPosition(engine::Vector3 p);
    std::shared_ptr<SMSound> Stop();
};

}  // namespace jex
