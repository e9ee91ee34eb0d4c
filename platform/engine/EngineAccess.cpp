// The guarded handlers, activation and destruction of components and objects.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/EngineInternal.h"
#include "platform/engine/Log.h"

namespace engine {

std::string FailureText(std::string head, const char* why) {
    if (why) head += std::string(": ") + why;
    return head;
}

void LogHandlerFailure(Component* c, const char* what, const char* why) {
    Log::Error(FailureText(std::string(what) + " of " + c->type()->name() + " failed", why),
               c->sceneObject());
}

namespace {

// Every Ref to x reads null from now on; the memory goes when the graveyard is flushed.
void MarkDestroyed(Object* x) {
    x->handle()->ptr = nullptr;
}

bool Usable(const Component* c) {
    return c->alive() && c->sceneObject() && c->sceneObject()->alive();
}
}  // namespace

void EngineAccess::Call(Component* c, void (Component::*fn)(), const char* what) {
    Guarded([&] { (c->*fn)(); }, [&](const char* why) { LogHandlerFailure(c, what, why); });
}

void EngineAccess::Create(Component* c) {
    if (c->created_) return;
    c->created_ = true;
    c->overridden_ = c->overriddenHandlers();
    Call(c, &Component::OnCreate, "creation handler");
}

void EngineAccess::Enable(Component* c) {
    if (c->live_ || !Usable(c) || c->destroying_ || !c->created_ || !c->enabled_) return;
    c->live_ = true;
    Join(c);
    Call(c, &Component::OnEnable, "enable handler");
}

void EngineAccess::Disable(Component* c) {
    if (!c->live_) return;
    c->live_ = false;
    Left(c);
    Call(c, &Component::OnDisable, "disable handler");
}

void EngineAccess::StartHandler(Component* c) {
    if (c->started_) return;
    c->started_ = true;
    Left(c);  // the start list
    Join(c);  // the frame's lists
    Call(c, &Component::OnStart, "start handler");
}

void EngineAccess::Pause(Component* c, bool p) {
    Guarded([&] { c->OnPause(p); }, [&](const char* why) { LogHandlerFailure(c, "pause handler", why); });
}

void EngineAccess::StopRoutinesOf(Component* c) {
    for (auto& r : State().routines)
        if (!r->done && r->owner.get() == c) c->StopRoutine(r);
}

// Brings the live state of o's subtree in line with activeInHierarchy, parents before children.
void EngineAccess::RefreshActivation(SceneObject* o) {
    if (!o->alive() || o->destroying_) return;
    bool active = o->activeInHierarchy();
    auto& comps = o->components_;
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->alive() || c->destroying_) continue;
        if (active && o->activeInHierarchy()) {
            Create(c);
            if (c->alive() && o->activeInHierarchy()) Enable(c);
        } else if (!active) {
            Disable(c);
            StopRoutinesOf(c);
        }
    }
    if (!o->alive()) return;
    auto children = o->transform_->children();  // handlers may reparent
    for (auto* t : children)
        if (t->alive() && t->parent() == o->transform_) RefreshActivation(t->sceneObject());
}

void EngineAccess::DestroyComponentNow(Component* c) {
    if (!c->alive() || c->destroying_) return;
    SceneObject* o = c->sceneObject();
    if (c == o->transform_) {
        Log::Error("Destroying the Transform of an object is not allowed; destroy the object instead.", o);
        return;
    }
    c->destroying_ = true;
    Disable(c);
    StopRoutinesOf(c);
    if (c->created_) Call(c, &Component::OnDestroy, "destroy handler");
    MarkDestroyed(c);
    auto& st = State();
    st.withDeadComponents.push_back(o);
    st.graveyardDirty = true;
}

void EngineAccess::DestroyObjectNow(SceneObject* o) {
    if (!o->alive() || o->destroying_) return;
    std::vector<SceneObject*> tree;
    std::function<void(SceneObject*)> collect = [&](SceneObject* x) {
        tree.push_back(x);
        for (auto* t : x->transform_->children()) collect(t->sceneObject());
    };
    collect(o);
    for (auto* x : tree) {
        x->destroying_ = true;
        for (auto& c : x->components_) c->destroying_ = true;
    }
    for (auto* x : tree)
        for (auto& c : x->components_) {
            Disable(c.get());
            StopRoutinesOf(c.get());
        }
    for (auto* x : tree)
        for (auto& c : x->components_)
            if (c->created_ && c->alive()) Call(c.get(), &Component::OnDestroy, "destroy handler");
    if (auto* p = o->transform_->parent()) std::erase(p->children_, o->transform_);
    o->transform_->parent_ = nullptr;
    for (auto* x : tree) {
        for (auto& c : x->components_) MarkDestroyed(c.get());
        MarkDestroyed(x);
    }
    State().graveyardDirty = true;
}

Component* EngineAccess::Adopt(SceneObject* o, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = o;
    raw->seq_ = State().nextSeq++;
    o->components_.push_back(std::move(c));
    return raw;
}

void EngineAccess::FlushGraveyard() {
    auto& st = State();
    st.graveyardDirty = false;
    PrepareAll();  // the lists let go of every component freed below
    for (auto* o : st.withDeadComponents) {
        if (!o->alive()) continue;  // freed with its object below
        std::erase_if(o->components_, [](auto& c) { return !c->alive(); });
    }
    st.withDeadComponents.clear();
    std::erase_if(st.objects, [](auto& o) { return !o->alive(); });
}

}  // namespace engine
