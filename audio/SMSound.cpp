/*
 * Applies a script's changes to the AudioSource behind a sound handle, and passes Stop on to the
 * sound manager, which also knows how to end a load. Each setter tests IsValid and Source first,
 * because the player goes back to a pool when the sound ends and may then serve another sound.
 */
#include "audio/SMSound.h"

#include "audio/SoundManager.h"

namespace jex {

std::shared_ptr<SMSound> SMSound::SetVolume(float v) {
    SelfVolume = v;
    if (IsValid && Source) {
        SoundManager* m = SoundManager::Instance();
        const SoundManagerSettings* s = m ? &m->GetSettings() : nullptr;
        // With a sound volume of 0.8, a correction of 0.5 and v 0.5, the player gets 0.2.
        Source->volume = s ? s->_volumeSound * s->SoundVolumeCorrection * v : v;
    }
    return shared_from_this();
}

std::shared_ptr<SMSound> SMSound::SetLooped(bool b) {
    if (IsValid && Source) Source->loop = b;
    return shared_from_this();
}

std::shared_ptr<SMSound> SMSound::SetPausable(bool b) {
    if (IsValid && Source) Source->ignoreListenerPause = !b;
    return shared_from_this();
}

std::shared_ptr<SMSound> SMSound::Set3D(bool b) {
    if (IsValid && Source) Source->spatialBlend = b ? 1.0f : 0.0f;
    return shared_from_this();
}

std::shared_ptr<SMSound> SMSound::AttachToObject(engine::Transform* t) {
    Attach = t;
    if (IsValid && Source && t) Source->transform()->setPosition(t->position());
    return shared_from_this();
}

std::shared_ptr<SMSound> SMSound::SetPosition(engine::Vector3 p) {
    if (IsValid && Source) Source->transform()->setPosition(p);
    return shared_from_this();
}

std::shared_ptr<SMSound> SMSound::Stop() {
    if (IsValid)
        if (SoundManager* m = SoundManager::Instance()) m->Stop(shared_from_this());
    return shared_from_this();
}

}  // namespace jex
