#include <stdexcept>

#include "platform/engine/Camera.h"
#include "platform/engine/Light.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/lua/Binding.h"
#include "platform/lua/EngineBindingsInternal.h"

namespace jexlua {

namespace {
using namespace engine;

const ComponentType* ComponentTypeOf(const TypeArg& t) {
    const ComponentType* type = ComponentRegistry::Find(t.name);
    if (!type) throw std::invalid_argument("'" + t.name + "' is no component type");
    return type;
}

lua_Integer InstanceId(const Object& o) {
    return static_cast<lua_Integer>(o.instanceId());
}
void DestroyObject(Object* o) {
    Destroy(o);
}
void DestroyObjectAfter(Object* o, double t) {
    Destroy(o, t);
}
void DestroyNow(Object* o) {
    DestroyImmediate(o);
}
void DestroyNowAllowingAssets(Object* o, bool allowDestroyingAssets) {
    DestroyImmediate(o, allowDestroyingAssets);
}

SceneObject* NewSceneObject(std::string name) {
    return SceneObject::Create(std::move(name));
}
SceneObject* NewSceneObjectUnnamed() {
    return SceneObject::Create("New Game Object");
}
Component* ObjAddComponent(SceneObject& o, TypeArg t) {
    const ComponentType* type = ComponentTypeOf(t);
    if (Component* c = o.GetComponent(type); c && type->IsA(Transform::StaticType())) return c;
    Component* c = o.AddComponent(type);
    if (!c) throw std::invalid_argument("'" + t.name + "' cannot be added");
    return c;
}
Component* ObjGetComponent(const SceneObject& o, TypeArg t) {
    return o.GetComponent(ComponentTypeOf(t));
}
SceneObject* Find(std::string path) {
    return SceneObject::Find(path);
}
SceneObject* InstantiateObject(const SceneObject& o) {
    return SceneObject::Instantiate(o);
}
SceneObject* InstantiateUnder(const SceneObject& o, Transform* parent) {
    return SceneObject::Instantiate(o, parent);
}

// A component goes by its object's name (ObjectName): writing it renames the object.
void SetCompName(Component& c, std::string n) {
    if (c.sceneObject()) c.sceneObject()->setName(std::move(n));
}

Transform* FindIn(const Transform& t, std::string path) {
    return t.Find(path);
}
void SetParentKeepingLocal(Transform& t, Transform* p) {
    t.SetParent(p);
}
void SetParentStaying(Transform& t, Transform* p, bool worldPositionStays) {
    t.SetParent(p, worldPositionStays);
}

// Lookups by a type argument: the first, or every, component that is one.
Component* InChildren(const SceneObject& o, TypeArg t, bool includeInactive) {
    const ComponentType* type = ComponentTypeOf(t);
    for (Component* c : o.GetComponentsInChildren<Component>(includeInactive))
        if (c->type()->IsA(type)) return c;
    return nullptr;
}
Component* InActiveChildren(const SceneObject& o, TypeArg t) {
    return InChildren(o, std::move(t), false);
}
std::vector<Component*> AllInChildren(const SceneObject& o, TypeArg t, bool includeInactive) {
    const ComponentType* type = ComponentTypeOf(t);
    std::vector<Component*> out;
    for (Component* c : o.GetComponentsInChildren<Component>(includeInactive))
        if (c->type()->IsA(type)) out.push_back(c);
    return out;
}
std::vector<Component*> AllInActiveChildren(const SceneObject& o, TypeArg t) {
    return AllInChildren(o, std::move(t), false);
}
Component* InParent(const SceneObject& o, TypeArg t) {
    const ComponentType* type = ComponentTypeOf(t);
    for (Transform* x = o.transform(); x; x = x->parent())
        if (Component* c = x->sceneObject()->GetComponent(type)) return c;
    return nullptr;
}
Component* FindOfType(TypeArg t) {
    return SceneObject::FindObjectOfType(ComponentTypeOf(t));
}
}  // namespace

void RegisterEngineObjects(lua_State* L) {
    Class<Object>(L, "Engine.Object")
        .Property<&Object::name, &Object::setName>("name")
        .Method<&InstanceId>("GetInstanceID")
        .StaticOverloads<&DestroyObject, &DestroyObjectAfter>("Destroy")
        .StaticOverloads<&DestroyNow, &DestroyNowAllowingAssets>("DestroyImmediate");
    Class<SceneObject, Object>(L, "Engine.SceneObject")
        .Factory<&NewSceneObjectUnnamed, &NewSceneObject>()
        .Property<&SceneObject::transform>("transform")
        .Field<&SceneObject::layer>("layer")
        .Field<&SceneObject::tag>("tag")
        .Property<&SceneObject::activeSelf>("activeSelf")
        .Property<&SceneObject::activeInHierarchy>("activeInHierarchy")
        .Method<&SceneObject::SetActive>("SetActive")
        .Method<&SceneObject::DontDestroyOnLoad>("DontDestroyOnLoad")
        .Method<&ObjAddComponent>("AddComponent")
        .Method<&ObjGetComponent>("GetComponent")
        .Overloads<&InActiveChildren, &InChildren>("GetComponentInChildren")
        .Overloads<&AllInActiveChildren, &AllInChildren>("GetComponentsInChildren")
        .Method<&InParent>("GetComponentInParent")
        .Static<&FindOfType>("FindObjectOfType")
        .Static<&Find>("Find")
        .StaticOverloads<&InstantiateObject, &InstantiateUnder>("Instantiate");
    Class<Component, Object>(L, "Engine.Component")
        .Property<&ObjectName, &SetCompName>("name")
        .Property<&Component::sceneObject>("sceneObject")
        .Property<&Component::transform>("transform")
        .Property<&Component::enabled, &Component::setEnabled>("enabled");
    Class<Transform, Component>(L, "Engine.Transform")
        .Property<&Transform::parent>("parent")
        .Overloads<&SetParentKeepingLocal, &SetParentStaying>("SetParent")
        .Method<&Transform::TransformPoint>("TransformPoint")
        .Method<&Transform::InverseTransformPoint>("InverseTransformPoint")
        .Property<&Transform::childCount>("childCount")
        .Method<&Transform::GetChild>("GetChild")
        .Method<&FindIn>("Find")
        .Method<&Transform::GetSiblingIndex>("GetSiblingIndex")
        .Method<&Transform::SetSiblingIndex>("SetSiblingIndex")
        .Method<&Transform::SetAsLastSibling>("SetAsLastSibling")
        .Method<&Transform::SetAsFirstSibling>("SetAsFirstSibling")
        .Field<&Transform::localPosition>("localPosition")
        .Field<&Transform::localRotation>("localRotation")
        .Field<&Transform::localScale>("localScale")
        .Property<&Transform::position, &Transform::setPosition>("position");
    Class<Camera, Component>(L, "Engine.Camera")
        .Field<&Camera::cullingMask>("cullingMask")
        .Field<&Camera::orthographic>("orthographic")
        .Field<&Camera::orthographicSize>("orthographicSize")
        .Field<&Camera::fieldOfView>("fieldOfView")
        .Field<&Camera::nearClipPlane>("nearClipPlane")
        .Field<&Camera::farClipPlane>("farClipPlane")
        .Field<&Camera::rect>("rect")
        .Field<&Camera::depth>("depth")
        .Property<&Camera::pixelRect>("pixelRect")
        .Property<&Camera::pixelWidth>("pixelWidth")
        .Property<&Camera::pixelHeight>("pixelHeight")
        .Field<&Camera::aspect>("aspect")
        .Property<&Camera::viewAspect>("viewAspect")
        .Method<&Camera::WorldToScreenPoint>("WorldToScreenPoint")
        .Method<&Camera::ScreenToWorldPoint>("ScreenToWorldPoint")
        .Method<&Camera::WorldToViewportPoint>("WorldToViewportPoint")
        .Method<&Camera::ViewportToWorldPoint>("ViewportToWorldPoint")
        .Method<&Camera::ScreenToViewportPoint>("ScreenToViewportPoint")
        .Method<&Camera::ViewportToScreenPoint>("ViewportToScreenPoint");
    Class<Collider, Component>(L, "Engine.Collider").Field<&Collider::isTrigger>("isTrigger");
    Class<Collider2D, Component>(L, "Engine.Collider2D").Field<&Collider2D::isTrigger>("isTrigger");
    // What a cached component lookup (CacheBehaviour) hands to scripts.
    Class<Light, Component>(L, "Engine.Light")
        .Field<&Light::color>("color")
        .Field<&Light::intensity>("intensity")
        .Field<&Light::range>("range");
    Class<Renderer, Component>(L, "Engine.Renderer");
    Class<ParticleSystem, Component>(L, "Engine.ParticleSystem")
        .Field<&ParticleSystem::duration>("duration")
        .Field<&ParticleSystem::loop>("loop")
        .Field<&ParticleSystem::startLifetime>("startLifetime")
        .Property<&ParticleSystem::isEmitting>("isEmitting");
    Class<Collision, Object>(L, "Engine.Collision")
        .Field<&Collision::collider>("collider")
        .Field<&Collision::relativeVelocity>("relativeVelocity");
    Class<Collision2D, Object>(L, "Engine.Collision2D")
        .Field<&Collision2D::collider>("collider")
        .Field<&Collision2D::relativeVelocity>("relativeVelocity");
    Class<RenderTexture, Object>(L, "Engine.RenderTexture")
        .ReadOnlyField<&RenderTexture::width>("width")
        .ReadOnlyField<&RenderTexture::height>("height");
}

}  // namespace jexlua
