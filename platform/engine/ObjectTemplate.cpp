/*
 * Turns a JSON description of one object tree, or of a scene with several roots, into engine
 * objects. ReadNode first checks the whole shape into plain Node values; Builder::Make then
 * creates the objects and fills their plain fields; ResolveReferences comes last, when every
 * object a reference may name exists. Malformed input throws TemplateError and what was made is
 * released, while unknown component types, unknown fields and missing targets only log a warning.
 * Nodes and pending references point into the caller's JSON, which must stay unchanged until the
 * build ends.
 */
#include "platform/engine/ObjectTemplate.h"

#include <memory>
#include <optional>

#include "platform/engine/Asset.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// One object of the tree as read: its shape checked, its values not yet given to any object.
struct Node {
    // Serves both "transform" and the entries of "components". An empty type means none was given:
    // ReadNode fills in a default for a transform and refuses a component.
    struct Part {
        std::string type;
        bool enabled = true;
        const Json* fields = nullptr;  // an object, or null for none
        std::size_t index = 0;         // in "components", for messages
    };
    std::string name;
    std::string where;  // "Canvas/Panel", for messages
    bool active = true;
    int layer = 0;
    std::string tag = "Untagged";
    // Left empty when the template has no "transform"; Make then uses the plain Transform type.
    std::optional<Part> transform;
    std::vector<Part> components;
    std::vector<Node> children;
};

[[noreturn]] void Fail(const std::string& where, const std::string& why) {
    throw TemplateError(where + ": " + why);
}

// A key that is present with the value null still gives a pointer, so "tag": null fails its type
// check and does not count as missing.
const Json* Member(const Json& o, const char* key) {
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}

Node::Part ReadPart(const Json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "not an object");
    Node::Part p;
    const Json* type = Member(j, "type");
    if (type) {
        if (!type->is_string()) Fail(where, "\"type\" is not a string");
        p.type = type->get<std::string>();
    }
    if (const Json* e = Member(j, "enabled")) {
        if (!e->is_boolean()) Fail(where, "\"enabled\" is not true or false");
        p.enabled = e->get<bool>();
    }
    if (const Json* f = Member(j, "fields")) {
        if (!f->is_object()) Fail(where, "\"fields\" is not an object");
        p.fields = f;
    }
    return p;
}

// The root is at depth 0 and a node at depth kMaxDepth still passes. Testing the depth before
// anything else bounds this recursion, and with it the later ones over the Node tree in Make and
// CheckReferencesOf.
Node ReadNode(const Json& j, const std::string& parentWhere, int depth) {
    if (depth > ObjectTemplate::kMaxDepth)
        Fail(parentWhere,
             "objects nested deeper than " + std::to_string(ObjectTemplate::kMaxDepth) + " levels");
    if (!j.is_object())
        Fail(parentWhere.empty() ? "template" : parentWhere, "an object is not a JSON object");
    Node n;
    const Json* name = Member(j, "name");
    if (!name || !name->is_string())
        Fail(parentWhere.empty() ? "template" : parentWhere + "/?", "an object has no string \"name\"");
    n.name = name->get<std::string>();
    n.where = parentWhere.empty() ? n.name : parentWhere + "/" + n.name;
    if (const Json* a = Member(j, "active")) {
        if (!a->is_boolean()) Fail(n.where, "\"active\" is not true or false");
        n.active = a->get<bool>();
    }
    if (const Json* l = Member(j, "layer")) {
        // A number such as 3.0 is refused, as it is not stored as an integer. The range is tested
        // in 64 bits before the value is narrowed: 4294967296 would become 0 as an int and pass.
        if (!l->is_number_integer() || l->get<std::int64_t>() < 0 || l->get<std::int64_t>() > 31)
            Fail(n.where, "\"layer\" is not a whole number from 0 to 31");
        n.layer = l->get<int>();
    }
    if (const Json* t = Member(j, "tag")) {
        if (!t->is_string()) Fail(n.where, "\"tag\" is not a string");
        n.tag = t->get<std::string>();
    }
    if (const Json* t = Member(j, "transform")) {
        n.transform = ReadPart(*t, n.where + ": transform");
        if (n.transform->type.empty()) n.transform->type = "Engine.Transform";
    }
    if (const Json* cs = Member(j, "components")) {
        if (!cs->is_array()) Fail(n.where, "\"components\" is not an array");
        for (std::size_t i = 0; i < cs->size(); ++i) {
            std::string where = n.where + ": component " + std::to_string(i);
            Node::Part p = ReadPart((*cs)[i], where);
            if (p.type.empty()) Fail(where, "no string \"type\"");
            p.index = i;
            n.components.push_back(std::move(p));
        }
    }
    if (const Json* ch = Member(j, "children")) {
        if (!ch->is_array()) Fail(n.where, "\"children\" is not an array");
        for (auto& c : *ch) n.children.push_back(ReadNode(c, n.where, depth + 1));
    }
    return n;
}

// Each root starts with an empty parent path, so places in messages begin with the root's own
// name. An empty "roots" array is valid and gives no nodes.
std::vector<Node> ReadRoots(const Json& scene) {
    if (!scene.is_object()) Fail("scene", "not a JSON object");
    const Json* roots = Member(scene, "roots");
    if (!roots || !roots->is_array()) Fail("scene", "no array \"roots\"");
    std::vector<Node> out;
    for (auto& r : *roots) out.push_back(ReadNode(r, "", 0));
    return out;
}

// Checks a reference's shape; the lookup comes once the tree is built.
void CheckReference(const Json& ref, const std::string& where) {
    if (ref.is_null()) return;
    if (!ref.is_object()) Fail(where, "a reference is null or an object");
    const Json* path = Member(ref, "path");
    const Json* asset = Member(ref, "asset");
    // Both or neither is an error: the two tests are equal for {} as well as for a reference with
    // "path" and "asset" together.
    if ((path != nullptr) == (asset != nullptr)) Fail(where, "a reference names a \"path\" or an \"asset\"");
    if (path && !path->is_string()) Fail(where, "\"path\" is not a string");
    if (asset && !asset->is_string()) Fail(where, "\"asset\" is not a string");
    if (const Json* b = Member(ref, "bundle")) {
        if (!asset) Fail(where, "\"bundle\" goes with \"asset\"");
        if (!b->is_string()) Fail(where, "\"bundle\" is not a string");
    }
    if (const Json* t = Member(ref, "type"); t && !t->is_string()) Fail(where, "\"type\" is not a string");
}

// A component of the tree being built with the fields it still has to resolve.
struct PendingReference {
    // Held weakly, because the component may be gone by the time references are resolved;
    // ResolveReferences then skips the entry.
    Ref<Component> component;
    const ComponentField* field;
    const Json* value;
    std::string where;
};

// Used for one build: Make for each root, then ResolveReferences once, or Discard if either
// throws. It passes itself to each reference field's resolve function, which calls back into
// Resolve.
class Builder final : public ReferenceResolver {
  public:
    Builder(const ObjectTemplate::AssetLookup& assets, std::string label)
        : assets_(assets), label_(std::move(label)) {}

    // Builds one node and everything below it, parents before children. A null parent makes a
    // prototype root; otherwise the object is created under the parent.
    SceneObject* Make(const Node& n, Transform* parent) {
        const ComponentType* transformType = Transform::StaticType();
        if (n.transform) {
            transformType = ComponentRegistry::Find(n.transform->type);
            // A wrong transform type ends the build, whereas a wrong component type further down
            // is only left out.
            if (!transformType || !transformType->IsA(Transform::StaticType()) || !transformType->creatable())
                Fail(n.where, "transform type " + n.transform->type + " is no transform type");
        }
        SceneObject* o = parent ? SceneObject::Create(n.name, parent, transformType)
                                : SceneObject::CreatePrototype(n.name, transformType);
        // Recorded before the steps below can throw, so that Discard finds the object.
        made_.push_back(o);
        o->layer = n.layer;
        o->tag = n.tag;
        if (n.transform) Fill(*o->transform(), *n.transform, n.where + ": transform");
        for (auto& p : n.components) {
            std::string where = n.where + ": component " + std::to_string(p.index) + " (" + p.type + ")";
            const ComponentType* t = ComponentRegistry::Find(p.type);
            if (t && t->IsA(Transform::StaticType())) Fail(where, "a transform goes in \"transform\"");
            Component* c = t && t->creatable() ? o->AddComponent(t) : nullptr;
            // Null for an unknown name, for a type that is not creatable, or when AddComponent
            // gives nothing; t tells the first case from the others in the message.
            if (!c) {
                Warn(where,
                     t ? "a type that cannot be made; left out" : "no component type of that name; left out");
                continue;
            }
            c->setEnabled(p.enabled);
            Fill(*c, p, where);
        }
        for (auto& child : n.children) Make(child, o->transform());
        if (!n.active) o->SetActive(false);
        return o;
    }

    // Every reference of the built trees, now that every object is there.
    void ResolveReferences(const std::vector<SceneObject*>& roots, bool scene) {
        // Set before the loop, since FindInTree starts its search from these.
        roots_ = roots;
        scene_ = scene;
        for (auto& p : pending_) {
            Component* c = p.component.get();
            if (!c) continue;
            // Lets Resolve say in its warnings which field it is working on. It points into
            // pending_, so that list must not change during the loop.
            where_ = &p.where;
            try {
                p.field->resolve(*c, *p.value, *this);
            } catch (const TemplateError&) {
                // Passed on as it is, since Fail has already put the place in its message; other
                // exceptions get the place added below.
                throw;
            } catch (const std::exception& e) {
                Fail(p.where, e.what());
            }
        }
        where_ = nullptr;
    }

    // On failure nothing that was made stays.
    void Discard() {
        // Only objects without a parent are released on their own. The weak handle is tested
        // first, as an object may have gone already.
        for (auto it = made_.rbegin(); it != made_.rend(); ++it)
            if (it->get() && !it->get()->transform()->parent()) ReleaseAsset(it->get());
    }

    // Finds the target of one reference. The reference's own "type" wins over the field's, and
    // with neither the type is "Engine.Object". An unknown type name throws, which
    // ResolveReferences turns into a TemplateError, but a target that is not found gives null and
    // a warning.
    Object* Resolve(const Json& ref, std::string_view typeName) override {
        if (ref.is_null()) return nullptr;
        std::string type = typeName.empty() ? "Engine.Object" : std::string(typeName);
        if (const Json* t = Member(ref, "type")) type = t->get<std::string>();
        if (const Json* path = Member(ref, "path")) return FindInTree(path->get<std::string>(), type);
        auto assetType = AssetType::Named(type);
        if (!assetType) throw std::invalid_argument("no asset type " + type);
        std::string bundle =
            Member(ref, "bundle") ? Member(ref, "bundle")->get<std::string>() : std::string();
        std::string asset = Member(ref, "asset")->get<std::string>();
        // With an empty lookup every asset reference comes out null, each with its warning.
        Object* found = assets_ ? assets_(bundle, asset, *assetType) : nullptr;
        if (!found)
            Warn(*where_, "asset " + asset + " (" + type + ")" +
                              (bundle.empty() ? "" : " of bundle " + bundle) +
                              " not found; the reference is null");
        return found;
    }

  private:
    // Reads plain values into the component at once and queues reference fields for later. An
    // unknown key is skipped with a warning, but a known field whose value does not read ends the
    // build.
    void Fill(Component& c, const Node::Part& p, const std::string& where) {
        if (!p.fields) return;
        const ComponentType* t = c.type();
        for (auto& [key, value] : p.fields->items()) {
            const ComponentField* f = t->FindField(key);
            std::string at = where + ": field " + key;
            if (!f || !(f->read || f->resolve)) {
                Warn(at, "not a field of " + t->name() + "; left out");
                continue;
            }
            if (f->isReference()) {
                // A compound field's value is not held to the shape of a single reference here;
                // errors its resolve function throws are given their place in ResolveReferences.
                if (!f->compound) CheckReference(value, at);
                // Queued, because the target may be a later sibling or lie under another root that
                // is not made yet.
                pending_.push_back({Ref<Component>(&c), f, &value, at});
                continue;
            }
            try {
                f->read(c, value);
            } catch (const std::exception& e) {
                Fail(at, e.what());
            }
        }
    }

    // A template path is relative to the root and leaves out its name, so "" is the root itself. A
    // scene path begins with a root's name.
    Object* FindInTree(const std::string& path, const std::string& type) {
        SceneObject* target = nullptr;
        if (!scene_) {
            target = path.empty() ? roots_.front() : Below(roots_.front(), path);
        } else {
            // "Canvas/Panel/Text" splits into "Canvas" and "Panel/Text". Without a slash, find
            // gives npos, first is the whole path and rest stays empty, which selects the root.
            std::string_view first = std::string_view(path).substr(0, path.find('/'));
            std::string rest = path.size() > first.size() ? path.substr(first.size() + 1) : std::string();
            // The first root of that name decides, even if the rest of the path is not found below
            // it; a later root of the same name is not tried.
            for (auto* r : roots_)
                if (r->name() == first) {
                    target = rest.empty() ? r : Below(r, rest);
                    break;
                }
        }
        if (!target) {
            Warn(*where_, "no object at path \"" + path + "\"; the reference is null");
            return nullptr;
        }
        // These two types mean the object itself; other names are looked up as a component on it.
        if (type == SceneObject::kTypeName || type == "Engine.Object") return target;
        const ComponentType* ct = ComponentRegistry::Find(type);
        if (!ct) throw std::invalid_argument("no component type " + type);
        Component* c = target->GetComponent(ct);
        if (!c) Warn(*where_, "the object at \"" + path + "\" has no " + type + "; the reference is null");
        return c;
    }

    static SceneObject* Below(SceneObject* root, const std::string& path) {
        Transform* t = root->transform()->Find(path);
        return t ? t->sceneObject() : nullptr;
    }

    void Warn(const std::string& where, const std::string& what) const {
        Log::Warning("Template " + label_ + ": " + where + ": " + what);
    }

    // Held by reference, so the caller's lookup must outlive the builder.
    const ObjectTemplate::AssetLookup& assets_;
    std::string label_;
    std::vector<Ref<SceneObject>> made_;
    std::vector<PendingReference> pending_;
    std::vector<SceneObject*> roots_;
    bool scene_ = false;
    const std::string* where_ = nullptr;
};

}  // namespace

SceneObject* ObjectTemplate::Read(const Json& tree, const AssetLookup& assets, const std::string& label) {
    // Read outside the try block: a shape error throws before any object exists, so there is
    // nothing to discard.
    Node root = ReadNode(tree, "", 0);
    Builder b(assets, label);
    try {
        SceneObject* proto = b.Make(root, nullptr);
        b.ResolveReferences({proto}, false);
        return proto;
    } catch (...) {
        b.Discard();
        throw;
    }
}

std::vector<SceneObject*> ObjectTemplate::ReadScene(const Json& scene, const AssetLookup& assets,
                                                    const std::string& label) {
    std::vector<Node> roots = ReadRoots(scene);
    Builder b(assets, label);
    try {
        std::vector<SceneObject*> made;
        // All roots are made before any reference is resolved, so a field under one root can name
        // an object under another.
        for (auto& r : roots) made.push_back(b.Make(r, nullptr));
        b.ResolveReferences(made, true);
        return made;
    } catch (...) {
        b.Discard();
        throw;
    }
}

namespace {
// Component types are not looked up here, so a field counts as a reference by its look: an object
// with a "path" or "asset" key. {"path": 5} fails, while {"x": 1, "y": 2} passes as a plain value.
// References nested deeper in a value are not checked.
void CheckReferencesOf(const Node& n) {
    auto check = [](const Node::Part& p, const std::string& where) {
        if (!p.fields) return;
        for (auto& [key, value] : p.fields->items())
            if (value.is_object() && (value.contains("path") || value.contains("asset")))
                CheckReference(value, where + ": field " + key);
    };
    if (n.transform) check(*n.transform, n.where + ": transform");
    for (auto& p : n.components) check(p, n.where + ": component " + std::to_string(p.index));
    for (auto& c : n.children) CheckReferencesOf(c);
}
}  // namespace

// Creates no objects and resolves nothing, so unknown types or missing targets do not show up
// here; only a shape error throws.
void ObjectTemplate::CheckShape(const Json& tree) {
    CheckReferencesOf(ReadNode(tree, "", 0));
}

void ObjectTemplate::CheckSceneShape(const Json& scene) {
    for (auto& r : ReadRoots(scene)) CheckReferencesOf(r);
}

}  // namespace engine
