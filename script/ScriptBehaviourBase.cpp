/*
 * Ties a component to the table a Lua module returns and forwards engine events to that table's
 * functions. DoFile leads to Load, which runs the module, and then to Attach, which caches the
 * event functions before it calls on_start and on_enable. The three per-frame events go through
 * CallEvent and bare registry slots, the other events through CallMethod and the cached
 * references. Failures of these calls end in Report. Delayed calls run as engine routines, and
 * those from RunCoroutine are kept in coroutines_ so that they can be cancelled.
 */
#include "script/ScriptBehaviourBase.h"

#include <fmt/format.h>

#include "foundation/GameUtil.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/lua/EngineBindings.h"
#include "platform/lua/LuaCall.h"
#include "script/JexLuaManager.h"

namespace jex {

JEX_DEFINE_COMPONENT(ScriptBehaviourBase, engine::Component, "ScriptBehaviourBase",
                     [](engine::ComponentType& t) {
                         t.Field("m_LuaClassName", &ScriptBehaviourBase::m_LuaClassName);
                     })
JEX_DEFINE_COMPONENT(ScriptBehaviour, ScriptBehaviourBase, "ScriptBehaviour", nullptr)
JEX_DEFINE_COMPONENT(ScriptCameraBehaviour, ScriptBehaviourBase, "ScriptCameraBehaviour", nullptr)

using jexlua::LuaRef;
using M = ScriptBehaviourMethod;

// A source of "a.lua:7: " gives "Lua (at a.lua:7)"; one of only one or two characters leaves the
// place empty, which also keeps the subtraction from wrapping.
std::string ScriptBehaviourBase::FormatException(const std::string& message, const std::string& source) {
    std::string at;
    if (source.empty())
        at = "<no source>";
    else
        at = source.size() > 2 ? source.substr(0, source.size() - 2) : std::string();
    // The empty argument only fills position 1, which the format skips, so that the source is
    // found at {2}.
    return fmt::format("{0}\nLua (at {2})", message, "", at);
}

std::string ScriptBehaviourBase::FailureText(const jexlua::LuaError& e) {
    std::string text = FormatException(e);
    if (!e.traceback.empty()) text += "\n" + e.traceback;
    return text;
}

// A Closed result gives null without a log entry; any other result that is not ok is logged.
LuaRef ScriptBehaviourBase::Report(const jexlua::CallResult& r) {
    if (r.ok()) return r.value;
    if (r.status != jexlua::CallResult::Status::Closed)
        engine::Log::Warning(FailureText(r.error), sceneObject());
    return nullptr;
}

namespace {
// The per-frame events, in the order of their slots in m_frameRefs.
constexpr M kFrameEvents[] = {M::on_frame, M::on_physics_step, M::on_late_frame};
// Anything but on_frame and on_physics_step lands in slot 2, so callers must pass only the three
// events of kFrameEvents.
constexpr int FrameSlot(M m) {
    return m == M::on_frame ? 0 : m == M::on_physics_step ? 1 : 2;
}
}  // namespace

void ScriptBehaviourBase::CallEvent(ScriptBehaviourMethod m) {
    int fn = m_frameRefs[static_cast<std::size_t>(FrameSlot(m))];
    if (fn == LUA_NOREF) return;
    jexlua::LuaServer* server = JexLuaManager::lua();
    // The slots are plain numbers that mean something only in the state that issued them; in a
    // newer state the same number could name an unrelated value, so the generation is compared
    // before the call.
    if (!server || server->generation() != m_generation) return;  // the table's state is gone
    if (auto failure = jexlua::CallRegistryFunction(server->state(), fn, m_tableRef)) Report(*failure);
}

LuaRef ScriptBehaviourBase::FindFunction(std::string_view name) const {
    if (m_table.isNull()) return nullptr;
    LuaRef fn = m_table.TryGet(name);
    return fn.isFunction() ? fn : LuaRef();
}

LuaRef ScriptBehaviourBase::CallMethodList(const std::string& methodName, const std::vector<LuaRef>& args) {
    LuaRef fn = FindFunction(methodName);
    if (fn.isNull()) return nullptr;
    std::vector<LuaRef> all;
    all.reserve(args.size() + 1);
    all.push_back(m_table);
    all.insert(all.end(), args.begin(), args.end());
    return Report(fn.TryCallList(all));
}

LuaRef ScriptBehaviourBase::DoFile(const std::string& fn, bool forceDoFile) {
    // OnCreate passes m_LuaClassName itself, so the names match there; it is m_attached, still
    // false, that lets the first load go ahead.
    if (fn == m_LuaClassName && m_attached && !m_table.isNull() && !forceDoFile) return m_table;
    m_LuaClassName = fn;
    Load(fn);
    return m_table;
}

// Attach runs only for a successful result that is a table. On every other path m_table stays as
// it was, and DoFile returns that.
void ScriptBehaviourBase::Load(const std::string& fn) {
    JexLuaManager* lua = JexLuaManager::Instance();
    if (!lua || !lua->isReady()) {
        // Scripts are not there yet: the game starts over from the start-up scene.
        engine::SceneManager::LoadScene("start");
        return;
    }
    jexlua::CallResult r = lua->TryDoFile(fn);
    if (r.status == jexlua::CallResult::Status::Failed) {
        engine::Log::Error(FailureText(r.error), sceneObject());
        return;
    }
    if (r.ok() && r.value.isTable()) Attach(r.value);
}

// The physics and late-frame handlers run while the script has their events, the frame handler
// while it has on_frame; without on_frame, it has work only when the object's layer changes (its
// hide-layer check calls on_enable and on_disable, and silences the per-frame events), so while
// the script has any of those.
void ScriptBehaviourBase::ListForScriptEvents() {
    auto has = [&](M m) { return !m_mapScriptMethod[static_cast<std::size_t>(m)].isNull(); };
    std::uint8_t quiet = 0;
    if (!has(M::on_frame)) quiet |= kFrame;
    if (!has(M::on_physics_step)) quiet |= kPhysicsStep;
    if (!has(M::on_late_frame)) quiet |= kLateFrame;
    // A script with only on_late_frame gets quiet = kFrame | kPhysicsStep and onLayerChange true:
    // its frame handler is still needed to notice when the object enters or leaves the hide layer.
    bool onLayerChange =
        has(M::on_enable) || has(M::on_disable) || has(M::on_physics_step) || has(M::on_late_frame);
    // Left out of the frame pass, the frame handler did not follow the object's layer: it takes the
    // layer up as it is now, as at a first attach.
    if ((quietHandlers() & kFrame) && !frameOnLayerChange() && (!(quiet & kFrame) || onLayerChange) &&
        isLive() && started())
        m_currentLayer = sceneObject()->layer;
    // This comes last because the test above reads the previous quiet flags, which this call
    // replaces.
    SetQuietHandlers(quiet, onLayerChange);
}

void ScriptBehaviourBase::Attach(LuaRef table) {
    m_table = std::move(table);
    m_attached = true;
    // Raw writes put the three values into the table itself, past any __newindex, and they are
    // there before on_start runs.
    m_table.RawSet("this", this);
    m_table.RawSet("transform", transform());
    m_table.RawSet("sceneObject", sceneObject());
    const auto& names = ScriptMethodNames();
    for (std::size_t v = 0; v < names.size(); ++v) {
        m_mapScriptMethod[v] = FindFunction(names[v]);
    }
    // It reads m_mapScriptMethod, so the loop above must have filled every slot first.
    ListForScriptEvents();
    // The numbers are borrowed from the LuaRefs in m_mapScriptMethod and m_table. Whenever those
    // are replaced, the copies must be taken again, as here, or CallEvent would use released
    // slots.
    for (M m : kFrameEvents)
        m_frameRefs[static_cast<std::size_t>(FrameSlot(m))] =
            m_mapScriptMethod[static_cast<std::size_t>(m)].registryRef();
    m_tableRef = m_table.registryRef();
    m_generation = m_table.generation();
    CallMethod(M::on_start);
    CallMethod(M::on_enable);
    engine::SceneObject* o = sceneObject();
    // on_start and on_enable have just run script code that may have destroyed the object, hence
    // the alive() test.
    if (o && o->alive() && !o->activeSelf()) {
        // Brings the creation handler (when it has not run) and the enable and disable handlers in.
        o->SetActive(true);
        o->SetActive(false);
    }
}

// Checking before the routine starts raises the error in the script call that made the mistake,
// not after the wait. With both arguments wrong, func is the one named.
void CheckLaterCall(const char* function, const LuaRef& func, const LuaRef& args) {
    if (!func.isFunction()) throw jexlua::BadArgument(function, "func", "function", func.TypeName());
    if (!jexlua::IsNull(args) && !args.isTable())
        throw jexlua::BadArgument(function, "args", "table or nil", args.TypeName());
}

void ScriptBehaviourBase::LuaInvoke(double delayTime, LuaRef func, LuaRef args) {
    CheckLaterCall("ScriptBehaviourBase.LuaInvoke", func, args);
    // The lambda captures nothing and takes everything as parameters: parameters are copied into
    // the coroutine's frame, while captures would die with the lambda object when LuaInvoke
    // returns, before the wait is over.
    auto routine = [](ScriptBehaviourBase* self, double delay, LuaRef f, LuaRef a) -> engine::Routine {
        co_await engine::WaitForSeconds(delay);
        // The args table is read only now, so elements changed during the wait reach func in their
        // new form.
        self->Report(f.TryCallList(ElementsOf(a)));
    };
    StartRoutine(routine(this, delayTime, std::move(func), std::move(args)), "LuaInvoke");
}

void ScriptBehaviourBase::RunCoroutine(LuaRef ins, LuaRef func, LuaRef args) {
    constexpr const char* kName = "ScriptBehaviourBase.RunCoroutine";
    engine::Wait wait = jexlua::WaitFromLua(ins, kName, "ins");
    CheckLaterCall(kName, func, args);
    auto routine = [](ScriptBehaviourBase* self, engine::Wait w, LuaRef f, LuaRef a) -> engine::Routine {
        co_await std::move(w);
        self->Report(f.TryCallList(ElementsOf(a)));
    };
    // Finished entries are dropped at each new start, which keeps the list from growing when
    // scripts never cancel.
    std::erase_if(coroutines_, [](const Pending& p) { return !p.routine || p.routine->done; });
    // func and args are copied here, not moved, because the Pending entry below needs them for
    // CancelCoroutine to compare.
    auto h = StartRoutine(routine(this, std::move(wait), func, args), "RunCoroutine");
    if (h && !h->done) coroutines_.push_back({std::move(ins), std::move(func), std::move(args), h});
}

void ScriptBehaviourBase::CancelCoroutine(const LuaRef& ins, const LuaRef& func, const LuaRef& args) {
    for (auto& p : coroutines_)
        if (p.routine && !p.routine->done && p.ins == ins && p.func == func && p.args == args) {
            StopRoutine(p.routine);
            // One call stops one routine: if the same three objects were started twice, the second
            // keeps running until another cancel.
            break;
        }
    std::erase_if(coroutines_, [](const Pending& p) { return !p.routine || p.routine->done; });
}

void ScriptBehaviourBase::OnCreate() {
    // Taken before the script loads, so that the first OnFrame does not mistake the object's
    // starting layer for a change.
    m_currentLayer = sceneObject()->layer;
    if (!m_LuaClassName.empty()) DoFile(m_LuaClassName, false);
}

void ScriptBehaviourBase::OnEnable() {
    CallMethod(M::on_enable);
}
void ScriptBehaviourBase::OnDisable() {
    CallMethod(M::on_disable);
}

// Moving to the hide layer calls on_disable once and then withholds on_frame; leaving it calls
// on_enable and, in the same frame, on_frame. A move between two other layers also calls
// on_enable.
void ScriptBehaviourBase::OnFrame() {
    int layer = sceneObject()->layer;
    if (layer != m_currentLayer) {
        m_currentLayer = layer;
        CallMethod(layer == GameUtil::HideLayer ? M::on_disable : M::on_enable);
    }
    if (m_currentLayer != GameUtil::HideLayer) CallEvent(M::on_frame);
}

// Tests the layer OnFrame last recorded, not the object's present one, so a layer change counts
// here only after OnFrame has seen it.
void ScriptBehaviourBase::OnPhysicsStep() {
    if (m_currentLayer != GameUtil::HideLayer) CallEvent(M::on_physics_step);
}
void ScriptBehaviourBase::OnLateFrame() {
    if (m_currentLayer != GameUtil::HideLayer) CallEvent(M::on_late_frame);
}
void ScriptBehaviourBase::OnDestroy() {
    CallMethod(M::on_destroy);
}

// Unlike the per-frame events, the overlap and contact events are forwarded whatever the layer.
// Scripts receive the other party only in on_overlap_enter, on_overlap_enter_2d and
// on_overlap_exit, and the collision in on_contact_stay; the rest pass just the table.
void ScriptBehaviourBase::OnTriggerEnter(engine::Collider& o) {
    CallMethod(M::on_overlap_enter, &o);
}
void ScriptBehaviourBase::OnTriggerEnter2D(engine::Collider2D& o) {
    CallMethod(M::on_overlap_enter_2d, &o);
}
void ScriptBehaviourBase::OnTriggerExit(engine::Collider& o) {
    CallMethod(M::on_overlap_exit, &o);
}
void ScriptBehaviourBase::OnTriggerExit2D(engine::Collider2D&) {
    CallMethod(M::on_overlap_exit_2d);
}
void ScriptBehaviourBase::OnCollisionEnter(engine::Collision&) {
    CallMethod(M::on_contact_enter);
}
void ScriptBehaviourBase::OnCollisionEnter2D(engine::Collision2D&) {
    CallMethod(M::on_contact_enter_2d);
}
void ScriptBehaviourBase::OnCollisionStay(engine::Collision& c) {
    CallMethod(M::on_contact_stay, &c);
}
void ScriptBehaviourBase::OnCollisionExit(engine::Collision&) {
    CallMethod(M::on_contact_exit);
}
void ScriptBehaviourBase::OnCollisionExit2D(engine::Collision2D&) {
    CallMethod(M::on_contact_exit_2d);
}

void ScriptCameraBehaviour::OnRenderImage(engine::RenderTexture& s, engine::RenderTexture& d) {
    CallMethod(M::on_image_post_process, &s, &d);
}

std::vector<LuaRef> ElementsOf(const LuaRef& args) {
    std::vector<LuaRef> out;
    if (!args.isTable()) return out;
    std::size_t n = args.Length();
    out.reserve(n);
    // Lua sequences start at 1. Each index up to n gets an entry, so the arguments after a nil
    // keep their positions.
    for (std::size_t i = 1; i <= n; ++i) out.push_back(args.RawGet(static_cast<lua_Integer>(i)));
    return out;
}

}  // namespace jex
