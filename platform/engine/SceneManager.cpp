#include "platform/engine/SceneManager.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/EngineInternal.h"
#include "platform/engine/Log.h"

namespace engine {

void SceneManager::RegisterBuilder(const std::string& name, Builder b) {
    State().builders[name] = std::move(b);
}
bool SceneManager::HasScene(const std::string& name) {
    auto& st = State();
    return name == "empty" || st.builders.count(name) || (st.provider && st.provider(name)) ||
           AssetBundle::HasScene(name);
}
void SceneManager::SetProvider(Provider p) {
    State().provider = std::move(p);
}
void SceneManager::LoadScene(const std::string& name) {
    State().pendingScene = name;
}
AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    State().pendingScene = name;
    State().pendingSceneOps.push_back(op);
    return op;
}
std::string SceneManager::activeSceneName() {
    return State().activeScene;
}
std::vector<SceneObject*> SceneManager::KeptRoots() {
    std::vector<SceneObject*> out;
    for (auto& o : State().objects)
        if (o->alive() && !o->transform()->parent() && o->keptAcrossScenes() && !o->isPrototype())
            out.push_back(o.get());
    return out;
}
std::vector<SceneObject*> SceneManager::Roots() {
    std::vector<SceneObject*> out;
    for (auto& o : State().objects)
        if (o->alive() && !o->transform()->parent() && !o->keptAcrossScenes() && !o->isPrototype())
            out.push_back(o.get());
    return out;
}

void LoadPendingScene() {
    auto& st = State();
    if (st.pendingScene.empty()) return;
    std::string name = std::move(st.pendingScene);
    st.pendingScene.clear();
    auto ops = std::move(st.pendingSceneOps);
    st.pendingSceneOps.clear();

    bool failedToBuild = false;
    auto failed = [&](const char* why) {
        failedToBuild = true;
        Log::Error(FailureText("Scene '" + name + "' failed to build", why));
    };
    SceneManager::Builder builder;
    if (auto it = st.builders.find(name); it != st.builders.end())
        builder = it->second;
    else if (name != "empty" && st.provider)
        Guarded([&] { builder = st.provider(name); }, failed);
    // Then the scene assets of the open bundles, read before anything is destroyed, so that one
    // that does not read leaves the scene as it is.
    if (!builder && !failedToBuild && name != "empty")
        Guarded([&] { builder = AssetBundle::SceneBuilder(name); }, failed);
    if (!builder && name != "empty") {
        // A provider that failed has said why; the scene stays as it is, as for an unknown name.
        if (!failedToBuild)
            Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build");
        for (auto& op : ops) op->MarkDone();
        return;
    }
    std::vector<SceneObject*> doomed;
    for (auto& o : st.objects)
        if (o->alive() && !o->transform()->parent() && !o->keptAcrossScenes() && !o->isPrototype())
            doomed.push_back(o.get());
    for (auto* o : doomed) EngineAccess::DestroyObjectNow(o);
    st.activeScene = name;
    if (builder) Guarded(builder, failed);
    for (auto& op : ops) op->MarkDone();
}

}  // namespace engine
