// "protobuf.c", the scripts' protocol buffer codec, with schema assets that `jexpack proto` compiles
// from the .proto files in tests/fixtures/proto (two files of one package, one importing the other,
// and a proto2 file).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/lua/LuaApi.h"
#include "platform/luapb/ProtobufC.h"
#include "tests/platform/LuaTestFixture.h"

namespace {

// Drives the Lua module from scripts and checks what it returns and which errors it raises. For
// each test the fixture compiles the .proto fixtures, registers the result, and leaves the module
// in the Lua global pb and the schema bytes in the global schema. A test's scripts share one Lua
// state: they store results in globals, Eval reads those back as comma-joined text, and ErrorOf
// gives a snippet's error message, or "no error" if it ran through.
class ProtobufC : public jextest::LuaTest {
  protected:
    void SetUp() override {
        LuaTest::SetUp();
        schema = (root() / "schema.bytes").string();
        const std::string cmd = std::string(JEXPACK_PATH) + " proto --src " + JEX_SOURCE_DIR +
                                "/tests/fixtures/proto --out " + schema + " >/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        // The final 0 keeps the module out of the globals; it is entered as loaded, which is
        // enough for the script's require to find it. The copy left on the stack is then popped.
        luaL_requiref(lua->state(), "protobuf.c", luaopen_protobuf_c, 0);
        lua_pop(lua->state(), 1);
        lua->DoString(
            "pb = require 'protobuf.c'\n"
            "local f = io.open('" +
            schema +
            "', 'rb') schema = f:read('a') f:close()\n"
            "pb.register(schema)");
    }
    std::string schema;
};

// Several values sit on an edge: 9007199254740993 is 2^53 + 1, which a double would round to
// 9007199254740992, 4294967295 is the largest unsigned 32-bit value, and the blob begins with a
// zero byte. An enum may be given by name or number but comes back as its name, so kind = 2
// returns as SHIELD.
TEST_F(ProtobufC, MessagesRoundTripWithTheFieldRules) {
    lua->DoString(R"(
        local s = pb.encode("game.Login", {
            name = "alice", gold = 9007199254740993, big = -1, blob = "\0\1\255",
            items = {{id = 1, kind = "SWORD"}, {id = 2, kind = 2}},
            counts = {a = 1, b = 2}, kind = "SHIELD", node = {child = {child = {v = 3}}},
            maybe = 0, ratio = 0.5, flag = true, small = 4294967295, slots = {[7] = {id = 70}},
        })
        t = pb.decode("game.Login", s)
        empty = pb.decode("game.Login", pb.encode("game.Login", {name = "", gold = 0, flag = false}))
    )");
    EXPECT_EQ(Eval("t.name, t.gold, math.type(t.gold), t.big, #t.blob, t.blob:byte(3)"),
              "alice,9007199254740993,integer,-1,3,255");
    EXPECT_EQ(Eval("#t.items, t.items[1].id, t.items[1].kind, t.items[2].kind"), "2,1,SWORD,SHIELD");
    EXPECT_EQ(Eval("t.counts.a, t.counts.b, t.kind, t.node.child.child.v, t.node.child.v"),
              "1,2,SHIELD,3,nil");
    EXPECT_EQ(Eval("t.maybe, t.ratio, t.flag, t.small, t.slots[7].id"), "0,0.5,true,4294967295,70");
    // Defaults are absent unless the field has presence and was set.
    EXPECT_EQ(Eval("next(empty)"), "nil");
    lua->DoString(R"(r = pb.decode("old.Record", pb.encode("old.Record", {id = 5, color = "BLUE"})))");
    EXPECT_EQ(Eval("r.id, r.note, r.color"), "5,nil,BLUE");
}

TEST_F(ProtobufC, MistakesAreLuaErrorsNamingWhatIsWrong) {
    // A table that contains itself and a chain of 120 children must fail with different messages,
    // so a cycle is not reported as mere depth.
    lua->DoString(R"(
        cyc = {} cyc.child = cyc
        deep = {} local n = deep for i = 1, 120 do n.child = {} n = n.child end
    )");
    // The messages are matched as substrings. The doubled backslashes reach Lua as \255, three
    // bytes that each announce another varint byte, so the input ends inside its first tag. Empty
    // input is well formed and fails only because old.Record has a required field.
    const std::pair<const char*, const char*> cases[] = {
        {"pb.encode('game.Login', {nmae = 'x'})", "encode game.Login: unknown field 'nmae' of game.Login"},
        {"pb.encode('game.Login', {items = {{id = 1, colour = 1}}})", "unknown field 'colour' of game.Item"},
        {"pb.encode('game.Nope', {})", "encode: unknown message type 'game.Nope'"},
        {"pb.encode('game.Login', {gold = 1.5})", "encode game.Login.gold: integer expected, got number"},
        {"pb.encode('game.Login', {small = -1})", "encode game.Login.small: integer -1 out of range"},
        {"pb.encode('game.Login', {kind = 'AXE'})", "'AXE' is no value of game.Kind"},
        {"pb.encode('game.Login', {name = 5})", "encode game.Login.name: string expected, got number"},
        {"pb.encode('game.Login', {[1] = 5})", "field names are strings, not number"},
        {"pb.encode('game.Node', cyc)", "table cycle"},
        {"pb.encode('game.Node', deep)", "nesting deeper than 100"},
        {"pb.encode('old.Record', {note = 'x'})", "encode old.Record: missing required fields id"},
        {"pb.encode('old.Record', {id = 1, color = 3})", "3 is no value of old.Record.Color"},
        {"pb.decode('game.Login', '\\255\\255\\255')",
         "decode game.Login: the bytes do not match the schema"},
        {"pb.decode('old.Record', '')", "decode old.Record: missing required fields id"},
        {"pb.register('not a set')", "register: the bytes are no serialised FileDescriptorSet"},
    };
    for (const auto& [code, message] : cases)
        EXPECT_NE(ErrorOf(code).find(message), std::string::npos) << code << ": " << ErrorOf(code);
}

// n levels of Node.child below the top message, written by hand: tag 0x0A, the varint length of
// what follows, then it.
std::string Nested(int n) {
    std::string bytes;
    // Built from the inside out, since each level's length must count everything below it. The
    // first pass gives 0A 00, an empty child.
    for (int i = 0; i < n; ++i) {
        std::string len;
        // Emits seven bits at a time, lowest first, with the high bit set while more follow. Size
        // 0 still yields one byte; size 128 yields 80 01.
        for (std::size_t v = bytes.size();; v >>= 7) {
            len += static_cast<char>((v & 0x7F) | (v > 0x7F ? 0x80 : 0));
            if (v <= 0x7F) break;
        }
        bytes = "\x0A" + len + bytes;
    }
    return bytes;
}

TEST_F(ProtobufC, DecodingNestingPastTheLimitIsAnError) {
    for (auto [levels, outcome] : {std::pair{100, "no error"}, std::pair{101, "do not match the schema"}}) {
        const std::string bytes = Nested(levels);
        // Pushed with an explicit length because the bytes contain a zero, the innermost length.
        lua_pushlstring(lua->state(), bytes.data(), bytes.size());
        lua_setglobal(lua->state(), "nested");
        EXPECT_NE(ErrorOf("pb.decode('game.Node', nested)").find(outcome), std::string::npos) << levels;
        if (levels == 100) {  // what decodes, encodes again
            EXPECT_EQ(ErrorOf("pb.encode('game.Node', pb.decode('game.Node', nested))"), "no error");
        }
    }
}

TEST_F(ProtobufC, RegisteringAgainSkipsIdenticalFilesAndRefusesChangedOnes) {
    EXPECT_EQ(ErrorOf("pb.register(schema)"), "no error");
    // The same file name with other contents: a set holding one file "common.proto", package x.
    const std::string other = std::string(
        "\x0A\x11\x0A\x0C"
        "common.proto"
        "\x12\x01x",
        19);
    // The outer length 0x11 is 17: 2 + 12 for the name and 3 for the package, 19 bytes with the
    // outer header. The literal is split after \x0C because the c of common is a hex digit and
    // would join the escape.
    lua_pushlstring(lua->state(), other.data(), other.size());
    lua_setglobal(lua->state(), "other");
    EXPECT_NE(ErrorOf("pb.register(other)")
                  .find("register: common.proto is registered already with other contents"),
              std::string::npos)
        << ErrorOf("pb.register(other)");
}

}  // namespace
