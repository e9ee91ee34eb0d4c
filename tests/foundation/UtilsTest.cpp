// The channel session check's helpers: digests, time stamps in several zones, request signatures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "foundation/Utils.h"
#include "tests/support/TestEngine.h"

using namespace jex;
using namespace std::chrono;

namespace {

// Sets the process's time zone for the scope (POSIX rules, so no zone database is needed).
class Zone {
  public:
    explicit Zone(const char* tz) {
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~Zone() {
        if (old_.empty())
            unsetenv("TZ");
        else
            setenv("TZ", old_.c_str(), 1);
        // Without this second tzset the C library could go on using the scope's zone after TZ is
        // restored.
        tzset();
    }

  private:
    std::string old_;
};

// Adds the time of day to the day's midnight as plain clock arithmetic. No zone is applied, so the
// result means an instant only together with the TZ in force.
Utils::LocalTime Local(year_month_day day, system_clock::duration time) {
    return Utils::LocalTime(local_days{day}.time_since_epoch() + time);
}

class UtilsTest : public jextest::EngineTest {};

}  // namespace

TEST(UtilsDigest, MD5IsLowerCaseHexOfTheUtf8Bytes) {
    EXPECT_EQ(Utils::MD5Encrypt(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Utils::MD5Encrypt("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Utils::MD5Encrypt("\xe4\xb8\x96\xe7\x95\x8c"), "c086b3008aca0efa8f2ded065d6afb50");
}

TEST(UtilsTime, TheLocalTimeOfOneSecondAfterTheEpochIsOneThousandInEveryZone) {
    struct Case {
        const char* tz;
        Utils::LocalTime wall;  // what that zone's clock showed at 1970-01-01 00:00:01 UTC
    };
    // A POSIX offset is what must be added to local time to get UTC, so CST-8 is eight hours
    // ahead. For EST5EDT, 19:00:01 on 31 December plus 5 hours gives 00:00:01 UTC.
    const Case cases[] = {
        {"UTC0", Local(1970y / 1 / 1, 1s)},
        {"CST-8", Local(1970y / 1 / 1, 8h + 1s)},
        {"IST-5:30", Local(1970y / 1 / 1, 5h + 30min + 1s)},
        {"EST5EDT,M3.2.0,M11.1.0", Local(1969y / 12 / 31, 19h + 1s)},
        {"<-12>12", Local(1969y / 12 / 31, 12h + 1s)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        Zone zone(c.tz);
        EXPECT_EQ(Utils::ConvertDateTimeInt(c.wall), 1000);
        // Parts of a millisecond are cut toward zero, on both sides of the epoch.
        EXPECT_EQ(Utils::ConvertDateTimeInt(c.wall + 1999us), 1001);
        // This leaves -1.5 ms, which tells the two roundings apart: cutting gives -1, rounding
        // down would give -2.
        EXPECT_EQ(Utils::ConvertDateTimeInt(c.wall - 1s - 1500us), -1);
    }
}

TEST(UtilsTime, SummerTimeAndNowGiveTheUnixTime) {
    Zone zone("EST5EDT,M3.2.0,M11.1.0");
    // 2021-07-01 12:00 on a clock four hours behind UTC is 16:00 UTC.
    EXPECT_EQ(Utils::ConvertDateTimeInt(Local(2021y / 7 / 1, 12h)), 1625155200000);
    // In January the same zone is five hours behind, so noon is 17:00 UTC.
    EXPECT_EQ(Utils::ConvertDateTimeInt(Local(2021y / 1 / 1, 12h)), 1609520400000);
    // The clock is read before and after the call, so the stamp is checked against a range and no
    // exact time is needed.
    auto before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    auto stamp = Utils::ConvertDateTimeInt(Utils::LocalNow());
    auto after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
}

// The signed text is each key=value pair joined without a separator, then the API key. Entries
// named sign or signType and null values are left out, yet Sign stays, as the names match by exact
// case. Ampersands go from the API key too: a&b ends the text as ab.
TEST_F(UtilsTest, SignSortsLeavesOutAndStripsAmpersands) {
    struct Case {
        const char* what;
        Utils::Request request;
        const char* apiKey;
        std::string signedText;
    };
    const Case cases[] = {
        {"order, sign and null",
         {{"b", "2"}, {"a", "1"}, {"sign", "x"}, {"c", std::nullopt}},
         "KEY",
         "a=1b=2KEY"},
        {"signType and ampersands", {{"signType", "MD5"}, {"v", "x&y"}, {"k&", "1"}}, "a&b", "k=1v=xyab"},
        {"letters before case", {{"B", "1"}, {"a", "2"}, {"b", "3"}, {"A", "4"}}, "", "a=2A=4b=3B=1"},
        {"punctuation, digits, letters",
         {{"z", "1"}, {"a_b", "2"}, {"a1", "3"}, {"ab", "4"}},
         "",
         "a_b=2a1=3ab=4z=1"},
        {"a prefix first", {{"appid", "1"}, {"app", "2"}, {"Sign", "3"}}, "k", "app=2appid=1Sign=3k"},
        {"nothing", {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the line found below comes from this call.
        engine::Log::Clear();
        std::string digest = Utils::sign(c.request, c.apiKey);
        // The expectation goes through MD5Encrypt itself, so this test checks only the text being
        // signed; the digest has its own test above.
        EXPECT_EQ(digest, Utils::MD5Encrypt(c.signedText));
        EXPECT_TRUE(Logged(engine::LogType::Info, "signMd5 > " + digest));
    }
}
