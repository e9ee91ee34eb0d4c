/*
 * Registers RSAHelper with Lua: scripts make an instance through a constructor or Create, with or
 * without a key size, or call the two static functions with key text.
 */
#include "foundation/FoundationBindings.h"
#include "foundation/RSAHelper.h"
#include "platform/lua/Binding.h"

namespace jex {

namespace {
// Create is overloaded, so each form needs a wrapper that can be named as a template argument.
std::shared_ptr<RSAHelper> CreateDefault() {
    return RSAHelper::Create();
}
std::shared_ptr<RSAHelper> CreateSized(int keysize) {
    return RSAHelper::Create(keysize);
}
}  // namespace

void RegisterRSAHelper(lua_State* L) {
    jexlua::Class<RSAHelper>(L, "RSAHelper")
        .Constructors<jexlua::Ctor<>, jexlua::Ctor<int>>()
        .StaticOverloads<&CreateDefault, &CreateSized>("Create")
        .Method<&RSAHelper::GetPrivateKey>("GetPrivateKey")
        .Method<&RSAHelper::GetPublicKey>("GetPublicKey")
        .Method<&RSAHelper::SetPrivateKey>("SetPrivateKey")
        .Method<&RSAHelper::SetPublicKey>("SetPublicKey")
        .Method<&RSAHelper::Encrypt>("Encrypt")
        .Method<&RSAHelper::Decrypt>("Decrypt")
        .Static<&RSAHelper::EncryptToBase64>("EncryptToBase64")
        .Static<&RSAHelper::DecryptToBase64>("DecryptToBase64");
}

}  // namespace jex
