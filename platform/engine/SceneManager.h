#pragma once
// Named scenes: builders registered by name ("start", "empty"), scenes that a provider supplies, and
// the scene assets of open asset bundles, looked for in that order. Loading destroys every object
// not kept across scene loads (the kept scene is never among the loaded ones); prototypes of
// object templates are in no scene and stay.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/AsyncOperation.h"

namespace engine {

class SceneObject;

class SceneManager {
  public:
    using Builder = std::function<void()>;
    static void RegisterBuilder(const std::string& name, Builder b);
    static bool HasScene(const std::string& name);
    // A provider asked for names no builder knows (the asset bundle manager fills one in).
    using Provider = std::function<Builder(const std::string& name)>;
    static void SetProvider(Provider p);

    // The load happens in the next frame's scene step; the last request wins.
    static void LoadScene(const std::string& name);
    static AsyncOperationPtr LoadSceneAsync(const std::string& name);

    static std::string activeSceneName();
    // The top-level objects that survive scene loads (no prototype).
    static std::vector<SceneObject*> KeptRoots();
    // The top-level objects of the active scene, in creation order (no prototype).
    static std::vector<SceneObject*> Roots();
};

}  // namespace engine
