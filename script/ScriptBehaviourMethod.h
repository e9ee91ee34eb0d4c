#pragma once
// The engine events that script-backed components forward to their script tables.

namespace jex {

enum class ScriptBehaviourMethod {
    on_start,
    on_frame,
    on_physics_step,
    on_late_frame,
    on_enable,
    on_disable,
    on_destroy,
    on_overlap_enter,
    on_overlap_enter_2d,
    on_overlap_exit,
    on_overlap_exit_2d,
    on_contact_enter,
    on_contact_enter_2d,
    on_contact_stay,
    on_contact_exit,
    on_contact_exit_2d,
    on_click,
    on_pointer_enter,
    on_pointer_down,
    on_pointer_up,
    on_pointer_exit,
    on_image_post_process,
};

inline constexpr int kScriptBehaviourMethodCount = 22;

}  // namespace jex
