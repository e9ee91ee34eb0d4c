#include "script/BindCustom.h"

namespace jex {

jexlua::RegistrationList BindCustom::GetBindList() {
    // Made once and kept; CurrentBundleVersion closes the list.
    static const jexlua::RegistrationList list = {
        &RegisterJexDebug,
        &RegisterLoggerHelper,
        &RegisterFPS,
        &RegisterFileUtil,
        &RegisterPathUtil,
        &RegisterGameUtil,
        &RegisterScriptBehaviourBase,
        &RegisterScriptBehaviour,
        &RegisterScriptCameraBehaviour,
        &RegisterJexLuaManager,
        &RegisterJexSingleton,
        &RegisterJexGameManager,
        &RegisterJexLuaCoroutine,
        &RegisterCurrentBundleVersion,
    };
    return list;
}

}  // namespace jex
