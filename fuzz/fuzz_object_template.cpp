// Object templates and scene assets from outside (the JSON of a template or scene asset, or of a
// packaged template): whatever the tree holds, reading it gives a prototype or a TemplateError, never
// a crash or another exception; a prototype never goes live; a copy has the prototype's shape, is
// live, and its references name objects of the copy or nothing; a failed read leaves nothing
// behind; a tree whose shape (fields aside) the shape check refuses the reader refuses too. (The
// shape check takes every field value that looks like a reference for one, as it cannot know the
// component types; the reader leaves out fields their type does not declare.)
//
// The first byte picks the form (even: a template, odd: a scene); the rest is the JSON.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/engine/Asset.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Log.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/TextAsset.h"

namespace {

using engine::ObjectTemplate;
using engine::SceneObject;
using jexfuzz::Check;

// A component with a field of each kind of reference, so that the reader and the copy's
// re-pointing meet every kind.
class Linker : public engine::Component {
    JEX_COMPONENT(Linker)
  public:
    std::string text;
    engine::Vector3 where;
    engine::Ref<SceneObject> object;
    engine::Ref<Linker> peer;
    engine::Ref<engine::Transform> transform_;
    engine::Ref<engine::TextAsset> asset;
};
void LinkerFields(engine::ComponentType& t) {
    t.Field("text", &Linker::text)
        .Field("where", &Linker::where)
        .Reference("object", &Linker::object)
        .Reference("peer", &Linker::peer)
        .Reference("transform", &Linker::transform_)
        .Reference("asset", &Linker::asset);
}
JEX_DEFINE_COMPONENT(Linker, engine::Component, "Fuzz.Linker", LinkerFields)

std::size_t CountObjects(const SceneObject& o) {
    std::size_t n = 1;
    for (auto* c : o.transform()->children()) n += CountObjects(*c->sceneObject());
    return n;
}

// Every reference of the copy's Linkers names an object of the copy (or nothing).
void CheckInside(const SceneObject& root, const SceneObject& o) {
    for (auto* l : o.GetComponents<Linker>()) {
        for (engine::Object* target :
             {static_cast<engine::Object*>(l->object.get()), static_cast<engine::Object*>(l->peer.get()),
              static_cast<engine::Object*>(l->transform_.get())}) {
            if (!target) continue;
            const SceneObject* owner = dynamic_cast<const SceneObject*>(target);
            if (!owner) owner = static_cast<engine::Component*>(target)->sceneObject();
            Check(owner->transform()->IsChildOf(root.transform()),
                  "a copy's reference names an object outside it");
        }
        Check(!l->asset || l->asset->alive(), "a copy's asset reference names a dead asset");
    }
    for (auto* c : o.transform()->children()) CheckInside(root, *c->sceneObject());
}

// The tree without any component's fields.
void StripFields(nlohmann::json& j, int depth = 0) {
    if (depth > 1000) return;
    if (j.is_object()) {
        if (j.contains("fields")) j.erase("fields");
        for (auto& [k, v] : j.items()) StripFields(v, depth + 1);
    } else if (j.is_array()) {
        for (auto& v : j) StripFields(v, depth + 1);
    }
}

std::size_t LiveObjects() {
    return engine::SceneManager::Roots().size() + engine::SceneManager::KeptRoots().size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = [] {
        (void)Linker::StaticType();
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    bool scene = data[0] & 1;
    nlohmann::json tree;
    try {
        tree = engine::ParseAssetJson(jexfuzz::Span(data + 1, size - 1), "input");
    } catch (const engine::AssetBundleError&) {
        return 0;
    }
    // Asset references find one text asset, by any name, so that reading them is reached too.
    static engine::TextAsset* text =
        engine::AdoptAsset(std::make_unique<engine::TextAsset>(std::vector<std::uint8_t>{'x'}));
    ObjectTemplate::AssetLookup lookup = [](std::string_view bundle, std::string_view,
                                            const engine::AssetType& type) -> engine::Object* {
        return bundle.empty() ? type.Pick(text) : nullptr;
    };

    bool shapeRefused = false;
    nlohmann::json bare = tree;
    StripFields(bare);
    for (const nlohmann::json* t : {&tree, &bare}) {
        try {
            scene ? ObjectTemplate::CheckSceneShape(*t) : ObjectTemplate::CheckShape(*t);
        } catch (const engine::TemplateError&) {
            if (t == &bare) shapeRefused = true;
        } catch (const std::exception& e) {
            jexfuzz::Finding(std::string("shape check: not a TemplateError: ") + e.what());
        }
    }

    std::size_t before = LiveObjects();
    std::vector<SceneObject*> protos;
    try {
        if (scene)
            protos = ObjectTemplate::ReadScene(tree, lookup, "fuzz");
        else
            protos.push_back(ObjectTemplate::Read(tree, lookup, "fuzz"));
    } catch (const engine::TemplateError& e) {
        Check(*e.what() != '\0', "a TemplateError without a message");
        Check(LiveObjects() == before, "a failed read left objects in the scene");
        engine::Log::Clear();
        return 0;
    } catch (const std::exception& e) {
        jexfuzz::Finding(std::string("read: not a TemplateError: ") + e.what());
    }
    Check(!shapeRefused, "the reader took a tree whose shape the shape check refuses");
    Check(LiveObjects() == before, "reading put objects in the scene");

    std::vector<const SceneObject*> originals;
    for (auto* p : protos) {
        Check(p && p->isPrototype() && !p->activeInHierarchy(), "a prototype that is live or no prototype");
        originals.push_back(p);
    }
    auto copies = SceneObject::InstantiateAll(originals);
    Check(copies.size() == protos.size(), "InstantiateAll lost a tree");
    for (std::size_t i = 0; i < copies.size(); ++i) {
        Check(!copies[i]->isPrototype(), "a copy is a prototype");
        Check(CountObjects(*copies[i]) == CountObjects(*protos[i]),
              "a copy has another shape than its prototype");
        Check(copies[i]->activeInHierarchy() == protos[i]->activeSelf(),
              "a copy's root is not live as its flag says");
        if (!scene) CheckInside(*copies[i], *copies[i]);
    }
    for (auto* c : copies) engine::DestroyImmediate(c);
    for (auto* p : protos) engine::ReleaseAsset(p);
    Check(LiveObjects() == before, "objects left after the copies and prototypes went");
    engine::Log::Clear();
    return 0;
}
