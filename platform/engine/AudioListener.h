#pragma once
// The point positional sound is heard from, and the pause of every source that follows it.
#include "platform/engine/Component.h"

namespace engine {

class AudioListener : public Component {
    JEX_COMPONENT(AudioListener)
  public:
    // While set, every source but those that ignore the listener pause stands still and is not
    // playing. Reset between tests.
    static bool pause();
    static void setPause(bool p);
    // Over every source; 1 at start.
    static float volume();
    static void setVolume(float v);
};

}  // namespace engine
