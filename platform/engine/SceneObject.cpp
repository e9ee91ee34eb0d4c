#include "platform/engine/SceneObject.h"

#include <functional>
#include <unordered_map>
#include <utility>

#include "platform/engine/Asset.h"
#include "platform/engine/EngineInternal.h"
#include "platform/engine/Log.h"

namespace engine {

SceneObject* SceneObject::NewObject(std::string name) {
    auto& st = State();
    std::unique_ptr<SceneObject> o(new SceneObject);
    SceneObject* raw = o.get();
    raw->setName(std::move(name));
    raw->seq_ = st.nextSeq++;
    st.objects.push_back(std::move(o));
    return raw;
}

SceneObject* SceneObject::Make(std::string name, Transform* parent, const ComponentType* transformType) {
    SceneObject* o = NewObject(std::move(name));
    std::unique_ptr<Component> t;
    if (transformType && transformType->IsA(Transform::StaticType())) t = transformType->Create();
    if (!t) t = std::make_unique<Transform>();
    o->transform_ = static_cast<Transform*>(EngineAccess::Adopt(o, std::move(t)));
    if (parent) o->transform_->AttachTo(parent);
    return o;
}

SceneObject* SceneObject::Create(std::string name, Transform* parent, const ComponentType* transformType) {
    DispatchScope scope;
    SceneObject* o = Make(std::move(name), parent, transformType);
    EngineAccess::RefreshActivation(o);
    return o;
}

SceneObject* SceneObject::CreatePrototype(std::string name, const ComponentType* transformType) {
    SceneObject* o = Make(std::move(name), nullptr, transformType);
    o->prototype_ = true;
    return o;
}

bool SceneObject::activeInHierarchy() const {
    if (!activeSelf_ || !alive()) return false;
    auto* p = transform_ ? transform_->parent() : nullptr;
    return p ? p->sceneObject()->activeInHierarchy() : !prototype_;
}

bool SceneObject::isPrototype() const {
    const SceneObject* root = this;
    while (root->transform_->parent()) root = root->transform_->parent()->sceneObject();
    return root->prototype_;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || !alive() || destroying_) return;
    DispatchScope scope;
    activeSelf_ = active;
    EngineAccess::RefreshActivation(this);
}

void SceneObject::DontDestroyOnLoad() {
    SceneObject* root = this;
    while (root->transform_->parent()) root = root->transform_->parent()->sceneObject();
    if (!root->prototype_) root->kept_ = true;
}

bool SceneObject::keptAcrossScenes() const {
    const SceneObject* root = this;
    while (root->transform_->parent()) root = root->transform_->parent()->sceneObject();
    return root->kept_;
}

Component* SceneObject::AddComponentImpl(std::unique_ptr<Component> c) {
    DispatchScope scope;
    Component* raw = EngineAccess::Adopt(this, std::move(c));
    if (activeInHierarchy()) {
        EngineAccess::Create(raw);
        if (raw->alive() && raw->enabled_ && activeInHierarchy()) EngineAccess::Enable(raw);
    }
    return raw;
}

Component* SceneObject::AddComponent(const ComponentType* t) {
    if (!t || !t->creatable() || !alive()) return nullptr;
    if (t->IsA(Transform::StaticType())) return nullptr;
    return AddComponentImpl(t->Create());
}

Component* SceneObject::GetComponent(const ComponentType* t) const {
    if (!t) return nullptr;
    for (auto& c : components_)
        if (c->alive() && !c->destroying_ && c->type()->IsA(t)) return c.get();
    return nullptr;
}

// One copy of one or more trees: every original object and component with its copy, so that
// references inside the trees can be pointed at the copies once everything is copied.
struct TreeCopy {
    std::vector<std::pair<const Object*, Object*>> pairs;
    std::vector<Component*> withReferences;  // copied components whose type has reference fields

    Object* CounterpartOf(const Object* original) const {
        for (auto& [from, to] : pairs)
            if (from == original) return to;
        return nullptr;
    }
    // Re-points the copied components' references, then runs the handlers of the copied roots.
    void Finish(const std::vector<SceneObject*>& roots) {
        if (!withReferences.empty()) {
            std::unordered_map<const Object*, Object*> map;
            map.reserve(pairs.size());
            map.insert(pairs.begin(), pairs.end());
            auto counterpart = [&map](Object* o) -> Object* {
                auto it = map.find(o);
                return it == map.end() ? o : it->second;
            };
            for (Component* c : withReferences)
                for (auto& f : c->type()->fields())
                    if (f.remap) f.remap(*c, counterpart);
        }
        for (auto* r : roots) EngineAccess::RefreshActivation(r);
    }
};

// Copies the whole tree first, then runs the handlers, so that creation handlers see finished
// copies whose references already name their own objects.
SceneObject* EngineAccess::CopyTree(const SceneObject& src, Transform* parent, bool cloneName, TreeCopy& tc) {
    SceneObject* o = SceneObject::NewObject(cloneName ? src.name() + "(Clone)" : src.name());
    o->layer = src.layer;
    o->tag = src.tag;
    o->activeSelf_ = src.activeSelf_;
    tc.pairs.emplace_back(&src, o);
    for (auto& c : src.components_) {
        if (!c->alive() || c->destroying_) continue;
        std::unique_ptr<Component> n = c->type()->Create();
        if (!n && c.get() == src.transform_) n = std::make_unique<Transform>();  // every copy has one
        if (!n) {
            Log::Error("Cannot copy component " + c->type()->name(), &src);
            continue;
        }
        for (auto& f : c->type()->fields()) f.copy(*c, *n);
        n->enabled_ = c->enabled_;
        Component* copied = Adopt(o, std::move(n));
        if (c.get() == src.transform_) o->transform_ = static_cast<Transform*>(copied);
        tc.pairs.emplace_back(c.get(), copied);
        if (c->type()->hasReferences()) tc.withReferences.push_back(copied);
    }
    if (parent) o->transform_->AttachTo(parent);
    for (auto* child : src.transform_->children())
        if (child->sceneObject()->alive() && !child->sceneObject()->destroying_)
            CopyTree(*child->sceneObject(), o->transform_, false, tc);
    return o;
}

SceneObject* SceneObject::Instantiate(const SceneObject& original, Transform* parent) {
    if (!original.alive()) return nullptr;
    DispatchScope scope;
    TreeCopy tc;
    SceneObject* clone = EngineAccess::CopyTree(original, nullptr, true, tc);
    if (parent) clone->transform_->SetParent(parent);
    tc.Finish({clone});
    return clone;
}

Component* SceneObject::Instantiate(const Component& original, Transform* parent) {
    if (!original.alive() || !original.sceneObject()) return nullptr;
    DispatchScope scope;
    TreeCopy tc;
    SceneObject* clone = EngineAccess::CopyTree(*original.sceneObject(), nullptr, true, tc);
    if (parent) clone->transform_->SetParent(parent);
    auto* copied = static_cast<Component*>(tc.CounterpartOf(&original));
    Ref<Component> result(copied);
    tc.Finish({clone});
    return result.get();
}

std::vector<SceneObject*> SceneObject::InstantiateAll(const std::vector<const SceneObject*>& originals) {
    DispatchScope scope;
    TreeCopy tc;
    std::vector<SceneObject*> roots;
    for (auto* o : originals)
        if (o && o->alive()) roots.push_back(EngineAccess::CopyTree(*o, nullptr, false, tc));
    tc.Finish(roots);
    return roots;
}

SceneObject* SceneObject::Find(std::string_view path) {
    if (path.empty()) return nullptr;
    bool rooted = path.front() == '/';
    if (rooted) path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (auto& o : State().objects) {
        if (!o->alive() || o->destroying_ || o->name() != first) continue;
        if (rooted && o->transform_->parent()) continue;
        if (!o->activeInHierarchy()) continue;
        if (rest.empty()) return o.get();
        if (auto* t = o->transform_->Find(rest); t && t->sceneObject()->activeInHierarchy())
            return t->sceneObject();
    }
    return nullptr;
}

void SceneObject::VisitTree(bool includeInactive,
                            const std::function<bool(const SceneObject&)>& visit) const {
    std::function<bool(const SceneObject&)> walk = [&](const SceneObject& o) {
        if (!o.alive() || o.destroying_ || (!includeInactive && !o.activeInHierarchy())) return false;
        if (visit(o)) return true;
        for (Transform* t : o.transform_->children())
            if (walk(*t->sceneObject())) return true;
        return false;
    };
    walk(*this);
}

void SceneObject::VisitLive(const std::function<bool(Component&)>& visit) {
    auto& objects = State().objects;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SceneObject* o = objects[i].get();
        if (!o->alive() || o->destroying_ || !o->activeInHierarchy()) continue;
        for (auto& c : o->components_)
            if (c->isLive() && visit(*c)) return;
    }
}

Component* SceneObject::FindObjectOfType(const ComponentType* t) {
    Component* found = nullptr;
    if (t)
        VisitLive([&](Component& c) {
            if (c.type()->IsA(t)) found = &c;
            return found != nullptr;
        });
    return found;
}

namespace {
// An asset belongs to its bundle (or the packaged resources): destroying it would take it from
// every copy that refers to it and from every later load.
void RefuseAsset(const Object* x) {
    auto* c = dynamic_cast<const Component*>(x);
    const std::string& name = c && c->sceneObject() ? c->sceneObject()->name() : x->name();
    Log::Error("Destroying " + name + " is refused: it is an asset; DestroyImmediate(" + name +
               ", true) destroys it with every reference to it");
}
}  // namespace

void Destroy(Object* x, double t) {
    if (!x || !x->alive()) return;
    if (IsAsset(x)) {
        RefuseAsset(x);
        return;
    }
    auto& st = State();
    double due = st.time + (t > 0 ? t : 0);
    for (auto& p : st.deferred)
        if (p.target.get() == x) {
            p.due = std::min(p.due, due);
            return;
        }
    st.deferred.push_back({Ref<Object>(x), due});
}

void DestroyImmediate(Object* x, bool allowDestroyingAssets) {
    if (!x || !x->alive()) return;
    DispatchScope scope;
    if (IsAsset(x)) {
        if (!allowDestroyingAssets) {
            RefuseAsset(x);
            return;
        }
        // A whole prototype, or a standalone asset, leaves its owner; a part of a prototype goes
        // as any object or component does.
        auto* o = dynamic_cast<SceneObject*>(x);
        if (!o || !o->transform()->parent()) {
            ReleaseAsset(x);
            return;
        }
    }
    if (auto* o = dynamic_cast<SceneObject*>(x))
        EngineAccess::DestroyObjectNow(o);
    else if (auto* c = dynamic_cast<Component*>(x))
        EngineAccess::DestroyComponentNow(c);
}

}  // namespace engine
