#pragma once
// "protobuf.c": a protocol buffer codec for scripts over libprotobuf, opened by the binding layer
// when "lua3rdmeta" lists it.
//
//   local pb = require "protobuf.c"
//   pb.register(PacketUtil.GetProtoBytes("proto/game"))  -- a serialised FileDescriptorSet
//   local s = pb.encode("game.Login", {name = "alice", level = 3})
//   local t = pb.decode("game.Login", s)
//
// register takes a FileDescriptorSet with its imports (as `protoc --include_imports` writes it, or
// `jexpack proto`); a file registered before is skipped when it is identical and an error when it
// differs. encode gives the message's bytes as a string, decode a table. Fields: values equal to
// their defaults are absent on decode unless set (presence as the schema has it), enums are names
// (numbers accepted on encode), 64-bit integers are Lua integers (a uint64 above 2^63 reads
// negative), bytes and strings are strings, repeated fields arrays, maps tables. An unknown key on
// encode is an error naming it; nesting deeper than 100 or a table cycle is an error; bytes that do
// not match the schema are an error with the reason. Each Lua state has its own registry of types.
struct lua_State;

extern "C" int luaopen_protobuf_c(lua_State* L);
