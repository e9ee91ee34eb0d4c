#include "platform/engine/SceneObject.h"

#include <functional>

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

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    DispatchScope scope;
    SceneObject* o = NewObject(std::move(name));
    o->transform_ = static_cast<Transform*>(EngineAccess::Adopt(o, std::make_unique<Transform>()));
    if (parent) o->transform_->SetParent(parent);
    EngineAccess::RefreshActivation(o);
    return o;
}

bool SceneObject::activeInHierarchy() const {
    if (!activeSelf_ || !alive()) return false;
    auto* p = transform_ ? transform_->parent() : nullptr;
    return p ? p->sceneObject()->activeInHierarchy() : true;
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
    root->kept_ = true;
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

SceneObject* SceneObject::Instantiate(const SceneObject& original, Transform* parent) {
    if (!original.alive()) return nullptr;
    DispatchScope scope;
    // Copy the whole tree first, then run the handlers, so that creation handlers see finished copies.
    std::function<SceneObject*(const SceneObject&, Transform*, bool)> copy =
        [&](const SceneObject& src, Transform* p, bool root) -> SceneObject* {
        SceneObject* o = NewObject(root ? src.name() + "(Clone)" : src.name());
        o->layer = src.layer;
        o->tag = src.tag;
        o->activeSelf_ = src.activeSelf_;
        for (auto& c : src.components_) {
            if (!c->alive() || c->destroying_) continue;
            std::unique_ptr<Component> n;
            if (c.get() == src.transform_) {
                auto t = std::make_unique<Transform>();
                t->localPosition = src.transform_->localPosition;
                t->localRotation = src.transform_->localRotation;
                t->localScale = src.transform_->localScale;
                n = std::move(t);
                o->transform_ = static_cast<Transform*>(n.get());
            } else {
                n = c->type()->Create();
                if (!n) {
                    Log::Error("Cannot copy component " + c->type()->name(), &src);
                    continue;
                }
                for (auto& f : c->type()->fields()) f.copy(*c, *n);
                n->enabled_ = c->enabled_;
            }
            EngineAccess::Adopt(o, std::move(n));
        }
        if (p) o->transform_->SetParent(p);
        for (auto* child : src.transform_->children())
            if (child->sceneObject()->alive() && !child->sceneObject()->destroying_)
                copy(*child->sceneObject(), o->transform_, false);
        return o;
    };
    SceneObject* clone = copy(original, parent, true);
    EngineAccess::RefreshActivation(clone);
    return clone;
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

void Destroy(Object* x, double t) {
    if (!x || !x->alive()) return;
    auto& st = State();
    double due = st.time + (t > 0 ? t : 0);
    for (auto& p : st.deferred)
        if (p.target.get() == x) {
            p.due = std::min(p.due, due);
            return;
        }
    st.deferred.push_back({Ref<Object>(x), due});
}

void DestroyImmediate(Object* x) {
    if (!x || !x->alive()) return;
    DispatchScope scope;
    if (auto* o = dynamic_cast<SceneObject*>(x))
        EngineAccess::DestroyObjectNow(o);
    else if (auto* c = dynamic_cast<Component*>(x))
        EngineAccess::DestroyComponentNow(c);
}

}  // namespace engine
