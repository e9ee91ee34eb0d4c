#pragma once
// Object templates and scene assets: JSON trees of scene objects, read into prototypes
// (SceneObject::CreatePrototype) that Instantiate copies into the scene.
//
// A template is one object, a scene asset {"roots": [object, ...]}. An object:
//   {"name": "Canvas",                  the only field that must be there
//    "active": true, "layer": 5, "tag": "Untagged",
//    "transform": {"type": "Engine.RectTransform", "fields": {"sizeDelta": [800, 600]}},
//    "components": [{"type": "Engine.Camera", "enabled": true, "fields": {"cullingMask": 32}}],
//    "children": [{"name": "Panel", ...}]}
// "transform" gives the transform's type (Engine.Transform by default) and fields; "components"
// the others, of registered types, each with the fields its type declares. A field that is a
// reference (ComponentType::Reference) is null or one of:
//   {"path": "Panel/OK"}                        an object of the tree: below the template's root
//                                               ("" is the root), or for a scene a root's name first
//   {"path": "Panel/OK", "type": "Engine.Camera"}   that object's component of the type
//   {"asset": "icon"}                           an asset of the bundle (or the packaged resources)
//                                               the template came from
//   {"bundle": "common.u3d", "asset": "icon"}   an asset of another open bundle
// "type" defaults to the field's own type. A reference that finds nothing is null and logged; a
// component of an unknown type, or a field its type does not declare, is left out and logged.
// Anything else that does not read (a missing name, a value of the wrong shape, a layer outside
// 0..31) fails the whole template with a TemplateError that names the place, and nothing is left.
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetType;
class Object;
class SceneObject;

class TemplateError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ObjectTemplate {
  public:
    // Finds the asset that a reference names: in the template's own bundle (or packaged resources)
    // when bundle is empty, else in the open bundle of that name; null when there is none.
    using AssetLookup =
        std::function<Object*(std::string_view bundle, std::string_view asset, const AssetType& type)>;

    // The prototype of a template; label names it in messages ("ui.u3d/Canvas").
    static SceneObject* Read(const nlohmann::json& tree, const AssetLookup& assets, const std::string& label);
    // The prototype roots of a scene asset, in order.
    static std::vector<SceneObject*> ReadScene(const nlohmann::json& scene, const AssetLookup& assets,
                                               const std::string& label);

    // The shape alone, without the component registry (the packing tool checks with these).
    static void CheckShape(const nlohmann::json& tree);
    static void CheckSceneShape(const nlohmann::json& scene);

    // Trees nested deeper than this are refused: reading and copying recurse once per level.
    static constexpr int kMaxDepth = 128;
};

}  // namespace engine
