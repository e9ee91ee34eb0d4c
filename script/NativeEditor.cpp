#include "script/NativeEditor.h"

#include "platform/engine/Application.h"

namespace jex {

std::string NativeEditor::GetUniqueIdentifier() {
    return engine::SystemInfo::deviceUniqueIdentifier();
}

}  // namespace jex
