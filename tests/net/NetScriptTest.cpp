// What scripts reach of the server connection so far: the packet library's functions and wrappers
// under pbproc.api, and PacketUtil's protocol definition bytes.
#include <gtest/gtest.h>

#include <string>

#include "net/NetBindings.h"
#include "net/PacketUtil.h"
#include "platform/engine/AssetBundleWriter.h"
#include "script/Providers.h"
#include "tests/platform/LuaTestFixture.h"
#include "tests/script/ScriptHostFixture.h"

using namespace jex;

namespace {

// Runs short Lua snippets against the packet functions and PacketUtil, then compares what comes
// back to Lua as text. The first fixture puts the bindings straight onto a test state, while the
// one near the end starts the script host and lets an installed script find them by name. Library
// settings made in one snippet hold for the snippets after it in the same test, so the order of
// statements matters. The bundle test also calls PacketUtil directly from C++, and the byte
// helpers are tested without Lua.
class NetScripts : public jextest::LuaTest {
  protected:
    void SetUp() override {
        // The base set-up goes first because the registrations below work on the fixture's Lua
        // state.
        LuaTest::SetUp();
        for (auto reg : NetBindList()) reg(lua->state());
    }
};

TEST_F(NetScripts, TheRawFunctionsHandPointersAsLightUserdata) {
    lua->DoString(R"(
        api = pbproc.api
        p, n = api.pbproc_encode("abc", 3, 7, 9)
    )");
    // The frame is an 8-byte header plus the 3 bytes of "abc", hence 11.
    EXPECT_EQ(Eval("type(p), n"), "userdata,11");
    // The frame itself is reached through the wrappers; the raw decode of the same bytes gives the
    // body's pointer, its length, the id and the index.
    EXPECT_EQ(Eval("select(2, api.pbproc_decode(api.encode('abc', 7, 9), 11))"), "3,7,9");
    // The inner parentheses cut the four results down to the first. An empty body makes a frame of
    // exactly 8 bytes and still yields a pointer, so a script can tell it from the nil of a
    // refused frame.
    EXPECT_EQ(Eval("type((api.pbproc_decode(api.encode('', 1, 2), 8)))"), "userdata");
    // A prefix of the frame is no whole frame.
    EXPECT_EQ(Eval("api.pbproc_decode(api.encode('abc', 7, 9), 10)"), "nil,0,0,0");
    EXPECT_EQ(Eval("api.pbproc_delete_array(p)"), "");
    EXPECT_EQ(Eval("api.pbproc_delete_array(nil)"), "");
}

TEST_F(NetScripts, LengthsAndValuesFromScriptsAreChecked) {
    // The raw functions take a string and a separate length, so a length beyond the string has to
    // be stopped before the library reads that far. The last cases exceed a type instead: 256 does
    // not fit the one-byte magic code, nor 70000 the 16-bit id.
    const std::pair<const char*, const char*> cases[] = {
        {"pbproc.api.pbproc_decode('abc', 4)",
         "bad argument #2 to 'pbproc.api.pbproc_decode' (messagelen 4 is longer than the string (3 bytes))"},
        {"pbproc.api.pbproc_decode('abc', -1)",
         "bad argument #2 to 'pbproc.api.pbproc_decode' (messagelen -1 is negative)"},
        {"pbproc.api.pbproc_encode('abc', 5, 1, 1)",
         "bad argument #2 to 'pbproc.api.pbproc_encode' (srclen 5 is longer than the string (3 bytes))"},
        {"pbproc.api.pbproc_encode('abc', -2, 1, 1)",
         "bad argument #2 to 'pbproc.api.pbproc_encode' (srclen -2 is negative)"},
        {"pbproc.api.pbproc_set_magic_code(256)", "integer out of range"},
        {"pbproc.api.encode('x', 70000, 1)", "integer out of range"},
        {"pbproc.api.pbproc_delete_array('x')", "light userdata expected"},
    };
    for (const auto& [code, message] : cases)
        EXPECT_NE(ErrorOf(code).find(message), std::string::npos) << ErrorOf(code);
}

TEST_F(NetScripts, TheWrappersAndSettingsRoundTripPayloads) {
    lua->DoString(R"(
        api = pbproc.api
        function roundtrip(s, id, index)
            local frame = api.encode(s, id, index)
            local body, i, j = api.decode(frame)
            return #frame < 100 and "short" or #frame, body == s, i, j
        end
    )");
    EXPECT_EQ(Eval("roundtrip('hello', 300, 65535)"), "short,true,300,65535");
    EXPECT_EQ(Eval("roundtrip('', 1, 2)"), "short,true,1,2");
    // The doubled backslashes leave the escapes to Lua. The header announces a body of 1 byte, so
    // a whole frame would take 9 bytes, but only 3 + 5 = 8 are given.
    EXPECT_EQ(Eval("api.decode('\\x1c\\1\\0junk!')"), "nil,0,0");
    // The length field has two bytes and ends at 65535. With compression still off, one byte more
    // gives nil rather than a Lua error.
    EXPECT_EQ(Eval("api.encode(string.rep('\\0', 65536), 1, 1)"), "nil");
    lua->DoString(R"(
        api.pbproc_set_encode_compress(true)
        api.pbproc_set_magic_code(0x33)
        api.pbproc_set_little_endian(false)
        api.pbproc_set_expected_flag(5)
    )");
    // "short" shows that compression took effect: 3000 bytes sent plain would make a frame of
    // 3008, far over the limit of 100 in roundtrip.
    EXPECT_EQ(Eval("roundtrip(string.rep('abc', 1000), 1, 2)"), "short,true,1,2");
    // Lua counts from 1, so positions 4 to 8 are the id, the index and the flag byte. With
    // little-endian off the high bytes lead, and the flag byte is a bare 5 because a single 'x'
    // does not get shorter by compression.
    EXPECT_EQ(Eval("api.encode('x', 0x0102, 0x0304):sub(4, 8):byte(1, -1)"), "1,2,3,4,5");
}

TEST_F(NetScripts, ProtoBytesComeFromThePackagedTextAssets) {
    // The explicit length 3 keeps the zero byte in the middle; built from the literal alone, the
    // string would end after its first byte. The script asks for the asset without its extension.
    jextest::WriteFile(std::filesystem::path(package()) / "resources/proto/login.bytes",
                       std::string("\x0a\x00\x01", 3));
    jextest::WriteFile(std::filesystem::path(package()) / "resources/proto/cfg.json", "{}");
    EXPECT_EQ(Eval("#PacketUtil.GetProtoBytes('proto/login')"), "3");
    EXPECT_NE(ErrorOf("PacketUtil.GetProtoBytes('proto/none')").find("no text asset proto/none"),
              std::string::npos);
    // A resource of another kind is no text asset.
    EXPECT_NE(ErrorOf("PacketUtil.GetProtoBytes('proto/cfg')").find("no text asset proto/cfg"),
              std::string::npos);
}

TEST_F(NetScripts, AllProtoBytesGiveOneEntryPerAssetOfTheBundle) {
    engine::AssetBundleWriter w("proto");
    w.AddText("login", "message Login {}");
    w.Add("settings", engine::AssetKind::Data, {'{', '}'});
    w.AddText("chat", "message Chat {}");
    auto bundle = engine::AssetBundle::LoadFromMemory(w.Finish());

    // The bundle as loaded: its order, text as bytes, anything else none.
    auto all = PacketUtil::GetAllProtoBytes(*bundle);
    // An assertion, because the lines below index the list and must not run on a shorter one.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(std::string(all[0]->begin(), all[0]->end()), "message Login {}");
    EXPECT_FALSE(all[1]);
    EXPECT_EQ(std::string(all[2]->begin(), all[2]->end()), "message Chat {}");

    // A bundle the manager cannot open gives nil; then a loader of the test's own.
    EXPECT_EQ(Eval("PacketUtil.GetAllProtoBytes('proto')"), "nil");
    std::string asked;
    // The loader hands out a plain pointer while `bundle` keeps ownership, and it records the name
    // so the test can see that the script's argument arrives unchanged.
    providers::LoadAssetBundle() = [&](const std::string& name) -> const engine::AssetBundle* {
        asked = name;
        return name == "proto" ? bundle.get() : nullptr;
    };
    lua->DoString(R"(
        t = PacketUtil.GetAllProtoBytes('proto')
        seen = 0
        for _, v in ipairs(t) do seen = seen + 1 end
    )");
    EXPECT_EQ(asked, "proto");
    // The asset that is no text appears as false, not nil. A nil in slot 2 would end ipairs after
    // one entry, whereas here it counts all 3 and positions still match the bundle's order.
    EXPECT_EQ(Eval("#t, seen, t[1], t[2], t[3]"), "3,3,message Login {},false,message Chat {}");
    EXPECT_EQ(Eval("PacketUtil.GetAllProtoBytes('other')"), "nil");

    // An unloaded bundle is an error, not a list of nothing.
    bundle->Unload(false);
    EXPECT_THROW(PacketUtil::GetAllProtoBytes(*bundle), engine::AssetBundleError);
}

TEST(PacketUtilBytes, HelpersWriteAndReadLittleEndianWithinTheArray) {
    std::vector<std::uint8_t> b(10, 0);
    int at = 0;
    // Each write moves `at` past what it wrote: 0 to 2, then 6, then 8. The last copies only two
    // of the three tail bytes, so '!' never appears and the final two bytes stay zero.
    PacketUtil::WriteUInt16(b, at, 0xBEEF);
    PacketUtil::WriteInt32(b, at, -2);
    const std::uint8_t tail[] = {'h', 'i', '!'};
    PacketUtil::WriteBytes(b, at, tail, 2);
    EXPECT_EQ(at, 8);
    EXPECT_EQ(b, (std::vector<std::uint8_t>{0xEF, 0xBE, 0xFE, 0xFF, 0xFF, 0xFF, 'h', 'i', 0, 0}));
    EXPECT_EQ(PacketUtil::ReadUInt16(b, 0), 0xBEEF);
    EXPECT_EQ(PacketUtil::ReadInt32(b, 2), -2);
    EXPECT_EQ(PacketUtil::ReadByte(b, 6), 'h');
    EXPECT_EQ(PacketUtil::ReadString(b, 6, 2), "hi");
    EXPECT_EQ(PacketUtil::ReadBytes(b, 8, 2), (std::vector<std::uint8_t>{0, 0}));
    // Nothing is read or written outside the array.
    EXPECT_THROW(PacketUtil::WriteInt32(b, at, 1), std::out_of_range);
    // A refused write leaves the position where it was: four bytes from 8 would end at 12 in an
    // array of 10.
    EXPECT_EQ(at, 8);
    EXPECT_THROW(PacketUtil::WriteBytes(b, at, tail, 4), std::out_of_range);
    // The start alone is not enough to check: index 9 exists, but a 16-bit read also needs index
    // 10. Likewise 6 bytes from 5 would end at 11.
    EXPECT_THROW(PacketUtil::ReadUInt16(b, 9), std::out_of_range);
    EXPECT_THROW(PacketUtil::ReadByte(b, -1), std::out_of_range);
    EXPECT_THROW(PacketUtil::ReadBytes(b, 5, 6), std::out_of_range);
    EXPECT_THROW(PacketUtil::ReadString(b, 0, -1), std::out_of_range);
}

// The real start: the registrations of the system reach scripts under their names.
class NetStart : public jextest::ScriptHostTest {};

TEST_F(NetStart, ScriptsReachThePacketLibraryAndPacketUtilByName) {
    InstallScripts({{"main", R"(
        local frame = pbproc.api.encode("ping", 1, 1)
        local body, id = pbproc.api.decode(frame)
        reached = body .. id .. type(PacketUtil.GetProtoBytes) .. tostring(PacketUtil.GetAllProtoBytes("x"))
    )"}});
    StartLua();
    // The pieces are the body "ping", the id 1, the type name "function", and "nil" for a bundle
    // that cannot be opened.
    EXPECT_EQ(Global("reached"), "ping1functionnil");
}

}  // namespace
