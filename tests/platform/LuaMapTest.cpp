// Native maps reached by reference: one map for native code and scripts, in key order, integer keys
// through the index operator, and read-only views that refuse every change.
#include <gtest/gtest.h>

#include "platform/lua/LuaList.h"
#include "tests/platform/LuaTestFixture.h"

namespace {

// A read-only view of two fixed entries.
class Fixed : public jexlua::NativeMap<std::int32_t, std::string> {
  public:
    std::size_t Count() const override { return 2; }
    std::optional<std::string> Find(const std::int32_t& k) const override {
        if (k == 1) return "one";
        if (k == 2) return "two";
        return std::nullopt;
    }
    // An empty key starts the walk and an empty result ends it: nothing gives 1, 1 gives 2, and 2
    // gives 3, which is past the end. Stepping by one relies on the keys having no gaps, so a new
    // entry means changing Count, Find and Next together.
    std::optional<std::pair<std::int32_t, std::string>> Next(
        const std::optional<std::int32_t>& after) const override {
        std::int32_t k = after ? *after + 1 : 1;
        if (k > 2) return std::nullopt;
        return std::make_pair(k, *Find(k));
    }
};

class LuaMaps : public jextest::LuaTest {
  protected:
    void SetUp() override {
        LuaTest::SetUp();
        jexlua::RegisterMap<std::int32_t, std::string>(lua->state(), "DictIntStr");
        // The name given here is what scripts see in errors, as in the failed assignment to
        // names.k below.
        jexlua::RegisterMap<std::string, std::string>(lua->state(), "DictStrStr");
        // Passed as a pointer to the NativeMap base, so a SharedMap and the hand-written Fixed
        // reach Lua as the same type.
        lua->SetGlobal("ints", std::shared_ptr<jexlua::NativeMap<std::int32_t, std::string>>(
                                   std::make_shared<jexlua::SharedMap<std::int32_t, std::string>>(ints)));
        lua->SetGlobal("names", std::shared_ptr<jexlua::NativeMap<std::string, std::string>>(
                                    std::make_shared<jexlua::SharedMap<std::string, std::string>>(names)));
        lua->SetGlobal("fixed", std::shared_ptr<jexlua::NativeMap<std::int32_t, std::string>>(
                                    std::make_shared<Fixed>()));
    }
    // Created with the fixture, before SetUp runs, so the pointer handed to SharedMap is never
    // null. Tests read and write the map directly through it.
    std::shared_ptr<std::map<std::int32_t, std::string>> ints =
        std::make_shared<std::map<std::int32_t, std::string>>();
    std::shared_ptr<std::map<std::string, std::string>> names =
        std::make_shared<std::map<std::string, std::string>>();
};

}  // namespace

TEST_F(LuaMaps, OneMapForNativeCodeAndScripts) {
    (*ints)[10] = "ten";
    // A key that is absent, 11 here, reads as nil and adds no entry: Count and # both still give
    // 1.
    EXPECT_EQ(Eval("ints[10], ints[11], ints:Get(10), ints.Count, #ints"), "ten,nil,ten,1,1");
    // Three ways to write: the index operator and Add create 3 and 7, while Set replaces the value
    // already under 10.
    lua->DoString("ints[3] = 'three'; ints:Add(7, 'seven'); ints:Set(10, 'TEN')");
    EXPECT_EQ(*ints, (std::map<std::int32_t, std::string>{{3, "three"}, {7, "seven"}, {10, "TEN"}}));
    // Entries went in as 10, 3, 7 but come out as 3, 7, 10. The loop is wrapped in a function
    // called on the spot because Eval takes expressions.
    EXPECT_EQ(Eval("(function() local t = {} for k, v in pairs(ints) do t[#t + 1] = k .. '=' .. v end "
                   "return table.concat(t, ' ') end)()"),
              "3=three 7=seven 10=TEN");
    EXPECT_EQ(Eval("table.concat(ints.Keys, ' '), table.concat(ints.Values, ' ')"), "3 7 10,three seven TEN");
    // Arguments are evaluated left to right: the first Remove takes 7 out, the second finds
    // nothing and returns false, and tostring then counts the remaining 3 and 10.
    EXPECT_EQ(
        Eval(
            "ints:Remove(7), ints:Remove(7), ints:ContainsKey(3), ints:ContainsValue('TEN'), tostring(ints)"),
        "true,false,true,true,map of 2");
    // Add refuses a key that is present, where Set would overwrite it.
    EXPECT_EQ(ErrorOf("ints:Add(3, 'again')"), "test:1: an entry with the key 3 is there already");
    lua->DoString("ints:Clear()");
    EXPECT_TRUE(ints->empty());

    // String keys go by Get and Set: names["Count"] is the member, never an entry.
    lua->DoString("names:Set('Count', 'an entry')");
    EXPECT_EQ(Eval("names.Count, names:Get('Count'), names['Count']"), "1,an entry,1");
    EXPECT_EQ(Eval("names:TryGetValue('Count')"), "true,an entry");
    // The leading flag separates a miss from a hit, so a script need not judge by the value.
    EXPECT_EQ(Eval("names:TryGetValue('none')"), "false,nil");
    // Setting nil is not a way to remove an entry: the value has to convert to the map's value
    // type.
    EXPECT_NE(ErrorOf("names:Set('k', nil)").find("string expected"), std::string::npos);
    EXPECT_NE(ErrorOf("names.k = 'v'").find("DictStrStr has no field or property 'k'"), std::string::npos);
}

TEST_F(LuaMaps, AReadOnlyViewRefusesChanges) {
    EXPECT_EQ(Eval("fixed[2], fixed.Count, table.concat(fixed.Values, ' ')"), "two,2,one two");
    // The list mixes keys that exist (1) with new ones (3 and 5), so the refusal is shown not to
    // depend on the key. Fixed overrides just the reading methods.
    for (const char* change :
         {"fixed[3] = 'x'", "fixed:Set(1, 'x')", "fixed:Add(5, 'x')", "fixed:Remove(1)", "fixed:Clear()"})
        EXPECT_EQ(ErrorOf(change), "test:1: this map is read-only") << change;
}
