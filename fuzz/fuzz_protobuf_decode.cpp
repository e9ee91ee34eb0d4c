// "protobuf.c"'s decode of bytes from the server: the first byte picks a message type of a fixed
// schema (proto3 with nesting, repeated fields, maps and enums; proto2 with a required field and a
// closed enum), the rest is decoded. Whatever the bytes, decode gives a table or a Lua error, never
// a crash, and leaves the stack as it was; a table it gives encodes again without an error.
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/text_format.h>

#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/lua/LuaApi.h"
#include "platform/luapb/ProtobufC.h"

namespace {

// Text form of a descriptor set, which State() parses and registers. The field kids and the values
// of map m are Top again, so the input decides how deep the nesting goes. Color has RED = 1 as its
// only value, so any other number in field c is one the enum does not know.
constexpr const char* kSchema = R"(
file {
  name: "fuzz.proto" package: "fz" syntax: "proto3"
  enum_type { name: "Kind" value { name: "NONE" number: 0 } value { name: "A" number: 1 } }
  message_type {
    name: "Top"
    field { name: "s" number: 1 label: LABEL_OPTIONAL type: TYPE_STRING }
    field { name: "i64" number: 2 label: LABEL_OPTIONAL type: TYPE_INT64 }
    field { name: "u64" number: 3 label: LABEL_OPTIONAL type: TYPE_UINT64 }
    field { name: "b" number: 4 label: LABEL_OPTIONAL type: TYPE_BYTES }
    field { name: "kids" number: 5 label: LABEL_REPEATED type: TYPE_MESSAGE type_name: ".fz.Top" }
    field { name: "kind" number: 6 label: LABEL_OPTIONAL type: TYPE_ENUM type_name: ".fz.Kind" }
    field { name: "m" number: 7 label: LABEL_REPEATED type: TYPE_MESSAGE type_name: ".fz.Top.MEntry" }
    field { name: "d" number: 8 label: LABEL_OPTIONAL type: TYPE_DOUBLE }
    field { name: "ok" number: 9 label: LABEL_OPTIONAL type: TYPE_BOOL }
    field { name: "packed" number: 10 label: LABEL_REPEATED type: TYPE_SINT32 }
    field { name: "f" number: 11 label: LABEL_OPTIONAL type: TYPE_FLOAT }
    nested_type {
      name: "MEntry" options { map_entry: true }
      field { name: "key" number: 1 label: LABEL_OPTIONAL type: TYPE_INT32 }
      field { name: "value" number: 2 label: LABEL_OPTIONAL type: TYPE_MESSAGE type_name: ".fz.Top" }
    }
  }
}
file {
  name: "old.proto" package: "fz2" syntax: "proto2"
  message_type {
    name: "Rec"
    field { name: "id" number: 1 label: LABEL_REQUIRED type: TYPE_INT32 }
    field { name: "c" number: 2 label: LABEL_OPTIONAL type: TYPE_ENUM type_name: ".fz2.Rec.Color" }
    field { name: "r" number: 3 label: LABEL_REPEATED type: TYPE_FIXED64 }
    enum_type { name: "Color" value { name: "RED" number: 1 } }
  }
}
)";

// Full names, package first, as kSchema declares them; a rename there has to be repeated here.
const char* const kTypes[] = {"fz.Top", "fz2.Rec"};

// Built on the first call and shared by all later inputs, so whatever an input leaves in the state
// is there for the next one.
lua_State* State() {
    static lua_State* L = [] {
        lua_State* s = luaL_newstate();
        luaL_openlibs(s);
        // The final 0 keeps the module from becoming a global under its own name. The copy left on
        // the stack is popped by lua_setglobal, which makes it the pb that roundtrip looks up.
        luaL_requiref(s, "protobuf.c", luaopen_protobuf_c, 0);
        lua_setglobal(s, "pb");
        google::protobuf::FileDescriptorSet set;
        jexfuzz::Check(google::protobuf::TextFormat::ParseFromString(kSchema, &set), "the schema parses");
        const std::string bytes = set.SerializeAsString();
        lua_getglobal(s, "pb");
        lua_getfield(s, -1, "register");
        // Pushed with its length because serialized descriptors can hold zero bytes.
        lua_pushlstring(s, bytes.data(), bytes.size());
        jexfuzz::Check(lua_pcall(s, 1, 0, 0) == LUA_OK, "the schema registers");
        // The call took the function and its argument, but the pb table is still on the stack.
        lua_settop(s, 0);
        // A decode error is an accepted outcome; an encode error after a good decode is returned
        // with its text.
        luaL_dostring(s, R"(
            function roundtrip(name, bytes)
                local ok, t = pcall(pb.decode, name, bytes)
                if not ok then return "error" end
                local again, e = pcall(pb.encode, name, t)
                if not again then return "re-encode failed: " .. tostring(e) end
                return "ok"
            end)");
        return s;
    }();
    return L;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    lua_State* L = State();
    lua_getglobal(L, "roundtrip");
    // The first byte's parity picks the type: 4 gives fz.Top, 7 gives fz2.Rec. An input of one
    // byte decodes an empty message.
    lua_pushstring(L, kTypes[data[0] % 2]);
    lua_pushlstring(L, reinterpret_cast<const char*>(data + 1), size - 1);
    // roundtrip catches the errors of decode and encode itself, so a failure here arose outside
    // those two calls.
    jexfuzz::Check(lua_pcall(L, 2, 1, 0) == LUA_OK, "the round trip runs");
    // Copied before the stack is cleared, since Lua may free the string once it is popped.
    const std::string outcome = lua_tostring(L, -1);
    // The outcome doubles as the finding's message, so a failed encode shows its Lua error.
    jexfuzz::Check(outcome == "ok" || outcome == "error", outcome);
    lua_settop(L, 0);
    // A full collection frees this input's tables now, so garbage does not pile up in the shared
    // state.
    lua_gc(L, LUA_GCCOLLECT);
    return 0;
}
