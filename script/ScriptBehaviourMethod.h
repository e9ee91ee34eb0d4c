#pragma once
// The engine events that script-backed components forward to their script tables: one table, from
// which the enumeration, the names and the scripts' ScriptBehaviourMethod table are all made.
#include <array>
#include <cstddef>

#define JEX_SCRIPT_BEHAVIOUR_METHODS(X) \
    X(on_start)                         \
    X(on_frame)                         \
    X(on_physics_step)                  \
    X(on_late_frame)                    \
    X(on_enable)                        \
    X(on_disable)                       \
    X(on_destroy)                       \
    X(on_overlap_enter)                 \
    X(on_overlap_enter_2d)              \
    X(on_overlap_exit)                  \
    X(on_overlap_exit_2d)               \
    X(on_contact_enter)                 \
    X(on_contact_enter_2d)              \
    X(on_contact_stay)                  \
    X(on_contact_exit)                  \
    X(on_contact_exit_2d)               \
    X(on_click)                         \
    X(on_pointer_enter)                 \
    X(on_pointer_down)                  \
    X(on_pointer_up)                    \
    X(on_pointer_exit)                  \
    X(on_image_post_process)

namespace jex {

#define JEX_METHOD_ENTRY(name) name,
enum class ScriptBehaviourMethod { JEX_SCRIPT_BEHAVIOUR_METHODS(JEX_METHOD_ENTRY) };
#undef JEX_METHOD_ENTRY

// The Lua names of the events, by value.
#define JEX_METHOD_NAME(name) #name,
inline constexpr std::array kScriptBehaviourMethodNames{JEX_SCRIPT_BEHAVIOUR_METHODS(JEX_METHOD_NAME)};
#undef JEX_METHOD_NAME

inline constexpr int kScriptBehaviourMethodCount = static_cast<int>(kScriptBehaviourMethodNames.size());

}  // namespace jex
