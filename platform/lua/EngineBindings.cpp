#include "platform/lua/EngineBindings.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/engine/Application.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/lua/Binding.h"

namespace jexlua {

namespace {
using namespace engine;

const ComponentType* ComponentTypeOf(const TypeArg& t) {
    const ComponentType* type = ComponentRegistry::Find(t.name);
    if (!type) throw std::invalid_argument("'" + t.name + "' is no component type");
    return type;
}

// ---- values ----

template <class V>
std::string Describe(const V& v);
template <>
std::string Describe(const Vector2& v) {
    return fmt::format("({:.2f}, {:.2f})", v.x, v.y);
}
template <>
std::string Describe(const Vector3& v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}
template <>
std::string Describe(const Quaternion& q) {
    return fmt::format("({:.5f}, {:.5f}, {:.5f}, {:.5f})", q.x, q.y, q.z, q.w);
}
template <>
std::string Describe(const Color& c) {
    return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a);
}

Vector2 V2Add(const Vector2& a, const Vector2& b) {
    return a + b;
}
Vector2 V2Sub(const Vector2& a, const Vector2& b) {
    return a - b;
}
Vector2 V2Mul(const Vector2& a, float s) {
    return a * s;
}
bool V2Eq(const Vector2& a, const Vector2& b) {
    return a == b;
}
float V2Mag(const Vector2& a) {
    return a.magnitude();
}
Vector3 V3Add(const Vector3& a, const Vector3& b) {
    return a + b;
}
Vector3 V3Sub(const Vector3& a, const Vector3& b) {
    return a - b;
}
Vector3 V3Mul(const Vector3& a, float s) {
    return a * s;
}
bool V3Eq(const Vector3& a, const Vector3& b) {
    return a == b;
}
float V3Mag(const Vector3& a) {
    return a.magnitude();
}
Quaternion QMul(const Quaternion& a, const Quaternion& b) {
    return a * b;
}
bool QEq(const Quaternion& a, const Quaternion& b) {
    return a == b;
}
bool CEq(const Color& a, const Color& b) {
    return a == b;
}

void RegisterValues(lua_State* L) {
    Class<Vector2>(L, "Engine.Vector2")
        .Constructors<Ctor<>, Ctor<float, float>>()
        .Field<&Vector2::x>("x")
        .Field<&Vector2::y>("y")
        .Property<&V2Mag>("magnitude")
        .Meta<&V2Add>("__add")
        .Meta<&V2Sub>("__sub")
        .Meta<&V2Mul>("__mul")
        .Meta<&V2Eq>("__eq")
        .Meta<&Describe<Vector2>>("__tostring");
    Class<Vector3>(L, "Engine.Vector3")
        .Constructors<Ctor<>, Ctor<float, float>, Ctor<float, float, float>>()
        .Field<&Vector3::x>("x")
        .Field<&Vector3::y>("y")
        .Field<&Vector3::z>("z")
        .Property<&V3Mag>("magnitude")
        .Static<&Vector3::one>("one")
        .Meta<&V3Add>("__add")
        .Meta<&V3Sub>("__sub")
        .Meta<&V3Mul>("__mul")
        .Meta<&V3Eq>("__eq")
        .Meta<&Describe<Vector3>>("__tostring");
    Class<Quaternion>(L, "Engine.Quaternion")
        .Constructors<Ctor<>, Ctor<float, float, float, float>>()
        .Field<&Quaternion::x>("x")
        .Field<&Quaternion::y>("y")
        .Field<&Quaternion::z>("z")
        .Field<&Quaternion::w>("w")
        .Static<&Quaternion::identity>("identity")
        .Static<&Quaternion::Euler>("Euler")
        .Meta<&QMul>("__mul")
        .Meta<&QEq>("__eq")
        .Meta<&Describe<Quaternion>>("__tostring");
    Class<Color>(L, "Engine.Color")
        .Constructors<Ctor<>, Ctor<float, float, float>, Ctor<float, float, float, float>>()
        .Field<&Color::r>("r")
        .Field<&Color::g>("g")
        .Field<&Color::b>("b")
        .Field<&Color::a>("a")
        .Static<&Color::white>("white")
        .Static<&Color::black>("black")
        .Static<&Color::clear>("clear")
        .Meta<&CEq>("__eq")
        .Meta<&Describe<Color>>("__tostring");
    Class<Rect>(L, "Engine.Rect")
        .Constructors<Ctor<>, Ctor<float, float, float, float>>()
        .Field<&Rect::x>("x")
        .Field<&Rect::y>("y")
        .Field<&Rect::width>("width")
        .Field<&Rect::height>("height");
}

// ---- objects ----

std::string ObjectName(const Object& o) {
    return o.name();
}
void SetObjectName(Object& o, std::string n) {
    o.setName(std::move(n));
}
lua_Integer InstanceId(const Object& o) {
    return static_cast<lua_Integer>(o.instanceId());
}

SceneObject* NewSceneObject(std::string name) {
    return SceneObject::Create(std::move(name));
}
SceneObject* NewSceneObjectUnnamed() {
    return SceneObject::Create("New Game Object");
}
Transform* ObjTransform(const SceneObject& o) {
    return o.transform();
}
bool ActiveSelf(const SceneObject& o) {
    return o.activeSelf();
}
bool ActiveInHierarchy(const SceneObject& o) {
    return o.activeInHierarchy();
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
void DestroyObject(Object* o) {
    Destroy(o);
}
void DestroyObjectAfter(Object* o, double t) {
    Destroy(o, t);
}
void DestroyObjectNow(Object* o) {
    DestroyImmediate(o);
}

// A component goes by its object's name.
std::string CompName(const Component& c) {
    return c.sceneObject() ? c.sceneObject()->name() : std::string();
}
void SetCompName(Component& c, std::string n) {
    if (c.sceneObject()) c.sceneObject()->setName(std::move(n));
}
SceneObject* CompObject(const Component& c) {
    return c.sceneObject();
}
Transform* CompTransform(const Component& c) {
    return c.transform();
}
bool CompEnabled(const Component& c) {
    return c.enabled();
}
void SetCompEnabled(Component& c, bool e) {
    c.setEnabled(e);
}

Transform* Parent(const Transform& t) {
    return t.parent();
}
void SetParentOf(Transform& t, Transform* p) {
    t.SetParent(p);
}
int ChildCount(const Transform& t) {
    return t.childCount();
}
Transform* Child(const Transform& t, int i) {
    return t.GetChild(i);
}
Transform* FindIn(const Transform& t, std::string path) {
    return t.Find(path);
}
Vector3 Position(const Transform& t) {
    return t.position();
}
void SetPosition(Transform& t, Vector3 p) {
    t.setPosition(p);
}

void RegisterObjects(lua_State* L) {
    Class<Object>(L, "Engine.Object")
        .Property<&ObjectName, &SetObjectName>("name")
        .Method<&InstanceId>("GetInstanceID")
        .StaticOverloads<&DestroyObject, &DestroyObjectAfter>("Destroy")
        .Static<&DestroyObjectNow>("DestroyImmediate");
    Class<SceneObject, Object>(L, "Engine.SceneObject")
        .Factory<&NewSceneObjectUnnamed, &NewSceneObject>()
        .Property<&ObjTransform>("transform")
        .Field<&SceneObject::layer>("layer")
        .Field<&SceneObject::tag>("tag")
        .Property<&ActiveSelf>("activeSelf")
        .Property<&ActiveInHierarchy>("activeInHierarchy")
        .Method<&SceneObject::SetActive>("SetActive")
        .Method<&SceneObject::DontDestroyOnLoad>("DontDestroyOnLoad")
        .Method<&ObjAddComponent>("AddComponent")
        .Method<&ObjGetComponent>("GetComponent")
        .Static<&Find>("Find")
        .StaticOverloads<&InstantiateObject, &InstantiateUnder>("Instantiate");
    Class<Component, Object>(L, "Engine.Component")
        .Property<&CompName, &SetCompName>("name")
        .Property<&CompObject>("sceneObject")
        .Property<&CompTransform>("transform")
        .Property<&CompEnabled, &SetCompEnabled>("enabled");
    Class<Transform, Component>(L, "Engine.Transform")
        .Property<&Parent>("parent")
        .Method<&SetParentOf>("SetParent")
        .Property<&ChildCount>("childCount")
        .Method<&Child>("GetChild")
        .Method<&FindIn>("Find")
        .Method<&Transform::GetSiblingIndex>("GetSiblingIndex")
        .Method<&Transform::SetSiblingIndex>("SetSiblingIndex")
        .Method<&Transform::SetAsLastSibling>("SetAsLastSibling")
        .Method<&Transform::SetAsFirstSibling>("SetAsFirstSibling")
        .Field<&Transform::localPosition>("localPosition")
        .Field<&Transform::localRotation>("localRotation")
        .Field<&Transform::localScale>("localScale")
        .Property<&Position, &SetPosition>("position");
    Class<Camera, Component>(L, "Engine.Camera").Field<&Camera::cullingMask>("cullingMask");
    Class<Collider, Component>(L, "Engine.Collider").Field<&Collider::isTrigger>("isTrigger");
    Class<Collider2D, Component>(L, "Engine.Collider2D").Field<&Collider2D::isTrigger>("isTrigger");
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

// ---- waits and operations ----

struct WaitForSecondsType {};
struct WaitForSecondsRealtimeType {};
struct WaitForEndOfFrameType {};
struct WaitForPhysicsStepType {};

bool OpDone(const AsyncOperation& op) {
    return op.isDone();
}
float OpProgress(const AsyncOperation& op) {
    return op.progress();
}
bool RoutineDone(const RoutineState& r) {
    return r.done;
}

void RegisterWaits(lua_State* L) {
    Class<Wait>(L, "Engine.Wait")
        .Static<&NextFrame>("NextFrame")
        .Static<&WaitForSeconds>("Seconds")
        .Static<&WaitForSecondsRealtime>("SecondsRealtime")
        .Static<&WaitForEndOfFrame>("EndOfFrame")
        .Static<&WaitForPhysicsStep>("PhysicsStep");
    // The usual spellings: Engine.WaitForSeconds(1) makes the same value.
    Class<WaitForSecondsType>(L, "Engine.WaitForSeconds").Factory<&WaitForSeconds>();
    Class<WaitForSecondsRealtimeType>(L, "Engine.WaitForSecondsRealtime").Factory<&WaitForSecondsRealtime>();
    Class<WaitForEndOfFrameType>(L, "Engine.WaitForEndOfFrame").Factory<&WaitForEndOfFrame>();
    Class<WaitForPhysicsStepType>(L, "Engine.WaitForPhysicsStep").Factory<&WaitForPhysicsStep>();
    Class<AsyncOperation>(L, "Engine.AsyncOperation")
        .Property<&OpDone>("isDone")
        .Property<&OpProgress>("progress")
        .Field<&AsyncOperation::priority>("priority")
        .Field<&AsyncOperation::allowSceneActivation>("allowSceneActivation");
    Class<RoutineState>(L, "Engine.Routine").Property<&RoutineDone>("done");
}

// ---- static services ----

struct TimeType {};
struct ApplicationType {};
struct ScreenType {};
struct PrefsType {};
struct SceneManagerType {};
struct LogType_ {};

double FixedDelta() {
    return Time::fixedDeltaTime;
}
int Reachability() {
    return static_cast<int>(Application::internetReachability());
}
std::string PersistentPath() {
    return Application::persistentDataPath();
}
std::string DataPath() {
    return Application::dataPath();
}
void LogInfo(std::string m) {
    Log::Info(m);
}
void LogWarning(std::string m) {
    Log::Warning(m);
}
void LogError(std::string m) {
    Log::Error(m);
}
void LoadScene(std::string name) {
    SceneManager::LoadScene(name);
}
AsyncOperationPtr LoadSceneAsync(std::string name) {
    return SceneManager::LoadSceneAsync(name);
}
int PrefsGetInt(std::string k) {
    return Prefs::GetInt(k);
}
int PrefsGetIntOr(std::string k, int d) {
    return Prefs::GetInt(k, d);
}
float PrefsGetFloat(std::string k) {
    return Prefs::GetFloat(k);
}
float PrefsGetFloatOr(std::string k, float d) {
    return Prefs::GetFloat(k, d);
}
std::string PrefsGetString(std::string k) {
    return Prefs::GetString(k);
}
std::string PrefsGetStringOr(std::string k, std::string d) {
    return Prefs::GetString(k, d);
}
void PrefsSetInt(std::string k, int v) {
    Prefs::SetInt(k, v);
}
void PrefsSetFloat(std::string k, float v) {
    Prefs::SetFloat(k, v);
}
void PrefsSetString(std::string k, std::string v) {
    Prefs::SetString(k, v);
}
bool PrefsHasKey(std::string k) {
    return Prefs::HasKey(k);
}
void PrefsDeleteKey(std::string k) {
    Prefs::DeleteKey(k);
}

void RegisterServices(lua_State* L) {
    Class<TimeType>(L, "Engine.Time")
        .StaticProperty<&Time::deltaTime>("deltaTime")
        .StaticProperty<&Time::unscaledDeltaTime>("unscaledDeltaTime")
        .StaticProperty<&Time::time>("time")
        .StaticProperty<&Time::unscaledTime>("unscaledTime")
        .StaticProperty<&Time::realtimeSinceStartup>("realtimeSinceStartup")
        .StaticProperty<&Time::timeScale, &Time::SetTimeScale>("timeScale")
        .StaticProperty<&Time::frameCount>("frameCount")
        .StaticProperty<&FixedDelta>("fixedDeltaTime");
    Class<ApplicationType>(L, "Engine.Application")
        .StaticProperty<&PersistentPath>("persistentDataPath")
        .StaticProperty<&DataPath>("dataPath")
        .StaticProperty<&Application::streamingAssetsPath>("streamingAssetsPath")
        .StaticProperty<&Application::isPlaying>("isPlaying")
        .StaticProperty<&Application::isEditor>("isEditor")
        .StaticProperty<&Application::platform>("platform")
        .StaticProperty<&Reachability>("internetReachability")
        .Static<&Application::Quit>("Quit");
    Enum<NetworkReachability>(
        L, "Engine.NetworkReachability",
        {{"NotReachable", NetworkReachability::NotReachable},
         {"ReachableViaCarrierDataNetwork", NetworkReachability::ReachableViaCarrierDataNetwork},
         {"ReachableViaLocalAreaNetwork", NetworkReachability::ReachableViaLocalAreaNetwork}});
    Class<ScreenType>(L, "Engine.Screen")
        .StaticProperty<&Screen::width>("width")
        .StaticProperty<&Screen::height>("height");
    Class<PrefsType>(L, "Engine.Prefs")
        .StaticOverloads<&PrefsGetInt, &PrefsGetIntOr>("GetInt")
        .StaticOverloads<&PrefsGetFloat, &PrefsGetFloatOr>("GetFloat")
        .StaticOverloads<&PrefsGetString, &PrefsGetStringOr>("GetString")
        .Static<&PrefsSetInt>("SetInt")
        .Static<&PrefsSetFloat>("SetFloat")
        .Static<&PrefsSetString>("SetString")
        .Static<&PrefsHasKey>("HasKey")
        .Static<&PrefsDeleteKey>("DeleteKey")
        .Static<&Prefs::Save>("Save");
    Class<SceneManagerType>(L, "Engine.SceneManager")
        .Static<&LoadScene>("LoadScene")
        .Static<&LoadSceneAsync>("LoadSceneAsync")
        .StaticProperty<&SceneManager::activeSceneName>("activeSceneName");
    Class<LogType_>(L, "Engine.Log")
        .Static<&LogInfo>("Info")
        .Static<&LogWarning>("Warning")
        .Static<&LogError>("Error");
}
}  // namespace

RegistrationList EngineBindList() {
    return {&RegisterValues, &RegisterObjects, &RegisterWaits, &RegisterServices};
}

RegistrationList EngineUIBindList() {
    return {};
}

engine::Wait WaitFromLua(const LuaRef& ins) {
    if (ins.isNull()) return engine::NextFrame();
    lua_State* L = ins.state();
    ins.Push(L);
    engine::Wait w;
    bool found = true;
    if (detail::IsObject<engine::Wait>(L, -1, false))
        w = *detail::ObjectAt<engine::Wait>(L, -1, false);
    else if (detail::IsObject<engine::AsyncOperation>(L, -1, false))
        w = engine::WaitFor(Stack<std::shared_ptr<engine::AsyncOperation>>::Get(L, -1));
    else if (detail::IsObject<engine::RoutineState>(L, -1, false))
        w = engine::WaitFor(Stack<std::shared_ptr<engine::RoutineState>>::Get(L, -1));
    else
        found = false;
    lua_pop(L, 1);
    if (!found) throw std::invalid_argument("a wait instruction was expected");
    return w;
}

}  // namespace jexlua
