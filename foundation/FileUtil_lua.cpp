/*
 * Registers FileUtil's static functions for scripts under their C++ names. Each is bound directly,
 * with no wrapper between, so paths and results follow the rules of the C++ class.
 */
#include "foundation/FileUtil.h"
#include "foundation/FoundationBindings.h"
#include "platform/lua/Binding.h"

namespace jex {

void RegisterFileUtil(lua_State* L) {
    jexlua::Class<FileUtil>(L, "FileUtil")
        .Static<&FileUtil::WriteBytesFile>("WriteBytesFile")
        .Static<&FileUtil::ReadBytesFile>("ReadBytesFile")
        .Static<&FileUtil::CheckFileExist>("CheckFileExist")
        .Static<&FileUtil::GetFileSize>("GetFileSize")
        .Static<&FileUtil::PackFiles>("PackFiles")
        .Static<&FileUtil::UnpackFiles>("UnpackFiles");
}

}  // namespace jex
