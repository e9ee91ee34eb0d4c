// The readings that every channel adapter shares: which texts count as absent, which values are the
// object a request needs, a value's text form, and the whole numbers of pay amounts.
#include <gtest/gtest.h>

#include <jex/build_settings.h>

#include "channel/ChannelConventions.h"
#include "channel/EditorSDKImpl.h"
#include "platform/engine/SceneObject.h"
#include "tests/support/TestEngine.h"

using namespace jex;

// Checks the shared readers of channel data, largely through tables of input and expected reading.
// Three of them chain: ParseJsonText gives an optional value, RequireObject lets only objects
// through, and TextAt takes one member as text. Text that does not parse is an empty optional,
// whereas a wrong shape, a missing key or a bad amount throws ChannelError. The last test hands
// the editor adapter a real root object and expects it unchanged.
TEST(ChannelConventions, TextsThatDoNotParseOrAreNullCountAsAbsent) {
    const struct Case {
        const char* text;
        bool present;
    } cases[] = {{"", false},        {"null", false},        {" null ", false}, {"{", false},
                 {"order-1", false}, {"{} trailing", false}, {"{}", true},      {"[]", true},
                 {"0", true},        {"\"\"", true},         {"false", true}};
    // Zero, an empty JSON string and false are all present: what counts is whether the text parses
    // to something other than null.
    for (const Case& c : cases) EXPECT_EQ(ParseJsonText(c.text).has_value(), c.present) << c.text;
}

TEST(ChannelConventions, ValuesAreReadAsTheirTextFormsAndOnlyFromObjects) {
    auto v = *ParseJsonText(R"({"s":"东区","i":42,"neg":-7,"f":6.5,"b":true,"n":null,"o":{"k":1}})");
    const std::pair<const char*, const char*> forms[] = {{"s", "东区"},      {"i", "42"},   {"neg", "-7"},
                                                         {"f", "6.5"},       {"b", "true"}, {"n", "null"},
                                                         {"o", R"({"k":1})"}};
    // Strings lose their quotes and objects become compact JSON. A null member reads as the text
    // "null", unlike a whole text of null, which is absent.
    for (auto [key, text] : forms) EXPECT_EQ(TextAt(RequireObject(v, "the record"), key, "the record"), text);
    try {
        TextAt(v, "missing", "the record");
        // Without this line a call that throws nothing would pass the test.
        ADD_FAILURE() << "no error for a missing key";
    } catch (const ChannelError& e) {
        EXPECT_STREQ(e.what(), "the record has no \"missing\"");
    }
    // These texts all parse, so the dereference below is valid and the error can come only from
    // RequireObject.
    for (const char* text : {"[1]", "3", "\"x\"", "true"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(RequireObject(*ParseJsonText(text), "the record"), ChannelError);
    }
}

TEST(ChannelConventions, AmountsAre32BitSignedDecimalWholeNumbers) {
    const std::pair<const char*, std::int32_t> good[] = {{"6", 6},
                                                         {"-3", -3},
                                                         {"+12", 12},
                                                         {" 7 ", 7},
                                                         {"0", 0},
                                                         {"2147483647", 2147483647},
                                                         {"-2147483648", INT32_MIN}};
    for (auto [text, value] : good) EXPECT_EQ(ParseInt32(text, "rmb"), value) << text;
    // Values one past either end throw instead of wrapping round, and 6.0 is refused although its
    // value is whole.
    for (const char* text :
         {"", " ", "6.5", "6.0", "1e3", "0x10", "2147483648", "-2147483649", "6 元", "+-1", "+", "--1", "١٢"})
        EXPECT_THROW(ParseInt32(text, "rmb"), ChannelError) << text;
}

TEST(ChannelConventions, ChannelClassesLiveInTheBuildsChannelPackage) {
    EXPECT_EQ(ChannelClassName("MiGameSdk"), std::string(build::kJavaChannelPackage) + ".MiGameSdk");
}

class EditorAdapter : public jextest::EngineTest {};

TEST_F(EditorAdapter, DoesNothingAndAddsNothing) {
    auto* root = engine::SceneObject::Create("_Singleton_");
    // InitSDK receives the root and could add components to it, so they are counted before and
    // after.
    const auto before = root->components().size();
    EditorSDKImpl e;
    e.InitSDK(root);
    e.Login(LoginPlatform::QQ);
    e.Pay("[1]", "x", "");
    e.ExitSDK();
    EXPECT_EQ(e.GetPayOrderArgs(), "");
    EXPECT_EQ(root->components().size(), before);
}
