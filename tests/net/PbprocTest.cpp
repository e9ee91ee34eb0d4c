// The packet library through its bridge: frames as the library lays them out, what it refuses, its
// settings, where its results live, and a library that is absent or incomplete.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <thread>

#include "net/PbprocApi.h"
#include "net/SocketMessageProcess.h"
#include "tests/net/FrameStream.h"
#include "tests/support/TestEngine.h"

using namespace jex;
using jex::pbproc::api;
using jextest::Bytes;

namespace {

// Checks the packet library through the C++ bridge by comparing its frames with frames built by
// hand and by feeding it damaged ones. Two layers are exercised: the raw calls, which return
// pointers and write lengths through arguments, and the encode and decode wrappers, which return
// optional byte arrays. Settings stay in force from one call to the next, so a test that changes
// one sets it again before relying on another value. The last tests swap the library file itself
// and then return to the real one.
class Pbproc : public jextest::EngineTest {};

Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Gives a zlib stream as the compressed frames carry it. `n` first holds the worst-case capacity,
// and compress overwrites it with the size really used, to which the buffer is then cut.
Bytes Deflate(const Bytes& b) {
    uLongf n = compressBound(static_cast<uLong>(b.size()));
    Bytes out(n);
    EXPECT_EQ(compress(out.data(), &n, b.data(), static_cast<uLong>(b.size())), Z_OK);
    out.resize(n);
    return out;
}

// A frame laid out by hand: header, byte 7, body as sent.
Bytes Frame(std::uint8_t byte7, const Bytes& body, std::uint16_t id = 0x0102, std::uint16_t index = 0x0304) {
    Bytes f(8 + body.size());
    // The multi-byte fields go low byte first, so the default id 0x0102 becomes 02 01 and a
    // 13-byte body gives 0D 00. Nothing is compressed or XORed here: a caller who wants a
    // compressed frame passes the deflated body and sets the top bit of byte 7 itself.
    const std::uint8_t head[8] = {0x1C,
                                  static_cast<std::uint8_t>(body.size()),
                                  static_cast<std::uint8_t>(body.size() >> 8),
                                  static_cast<std::uint8_t>(id),
                                  static_cast<std::uint8_t>(id >> 8),
                                  static_cast<std::uint8_t>(index),
                                  static_cast<std::uint8_t>(index >> 8),
                                  byte7};
    std::copy(head, head + 8, f.begin());
    std::copy(body.begin(), body.end(), f.begin() + 8);
    return f;
}

TEST_F(Pbproc, TheFrameLayout) {
    const Bytes payload = Text("hello, server");
    auto f = api::encode(payload, 0x1234, 0xABCD);
    ASSERT_TRUE(f);
    // Defaults: little-endian id and index, no compression, flag 0, no magic code.
    EXPECT_EQ(*f, Frame(0x00, payload, 0x1234, 0xABCD));

    api::pbproc_set_little_endian(false);
    api::pbproc_set_expected_flag(0x15);
    f = api::encode(payload, 0x1234, 0xABCD);
    ASSERT_TRUE(f);
    // Only id and index follow the byte order setting. The length stays low byte first, as 13, 0
    // shows next to 0x12, 0x34.
    EXPECT_EQ((Bytes(f->begin(), f->begin() + 8)), (Bytes{0x1C, 13, 0, 0x12, 0x34, 0xAB, 0xCD, 0x15}));

    // The magic code is XORed over the body as sent; the header stays readable.
    api::pbproc_set_little_endian(true);
    api::pbproc_set_expected_flag(0);
    api::pbproc_set_magic_code(0x5A);
    f = api::encode(payload, 7, 8);
    ASSERT_TRUE(f);
    for (std::size_t i = 0; i < payload.size(); ++i) EXPECT_EQ((*f)[8 + i], payload[i] ^ 0x5A);

    // Compression only when it makes the body shorter; the bit says which.
    api::pbproc_set_magic_code(0);
    api::pbproc_set_encode_compress(true);
    const Bytes repetitive(3000, 'a');
    f = api::encode(repetitive, 1, 1);
    ASSERT_TRUE(f);
    // Bit 0x80 marks a compressed body, and the lower bits hold the expected flag, here 0.
    EXPECT_EQ((*f)[7], 0x80);
    EXPECT_LT(f->size(), repetitive.size());
    EXPECT_EQ(Bytes(f->begin() + 8, f->end()), Deflate(repetitive));
    // Two bytes cannot shrink, since a zlib stream spends more than that on its own header and
    // checksum. The body therefore goes out plain, with the bit clear and a size of 8 + 2.
    f = api::encode(Text("ab"), 1, 1);
    ASSERT_TRUE(f);
    EXPECT_EQ((*f)[7], 0x00);
    EXPECT_EQ(f->size(), 10u);
}

TEST_F(Pbproc, EverySettingRoundTrips) {
    Bytes mixed;
    // Mostly 'x' with every seventh byte varying, so this payload can be compressed without being
    // uniform.
    for (int i = 0; i < 5000; ++i) mixed.push_back(static_cast<std::uint8_t>(i % 7 == 0 ? i : 'x'));
    const Bytes payloads[] = {{}, Text("z"), Text("a protobuf body"), mixed};
    // The loops give 2 × 2 × 2 × 3 = 24 combinations, each with all four payloads. All four
    // settings are set every time, so nothing carries over from the previous round. 0x7F is the
    // largest flag that fits beside the compression bit.
    for (bool little : {true, false})
        for (bool compress : {false, true})
            for (std::uint8_t magic : {0, 0xA5})
                for (std::uint8_t flag : {0, 1, 0x7F}) {
                    SCOPED_TRACE(testing::Message() << "little " << little << " compress " << compress
                                                    << " magic " << int(magic) << " flag " << int(flag));
                    api::pbproc_set_little_endian(little);
                    api::pbproc_set_encode_compress(compress);
                    api::pbproc_set_magic_code(magic);
                    api::pbproc_set_expected_flag(flag);
                    for (const auto& p : payloads) {
                        auto f = api::encode(p, 0xBEEF, 0xFFFF);
                        ASSERT_TRUE(f);
                        // The system reads the flag and the length itself.
                        ASSERT_EQ((*f)[0], SocketMessageProcess::msgHeaderFlag);
                        // The length field counts the body as sent, after any compression, so
                        // adding the 8 header bytes must give the frame's size under every
                        // setting.
                        ASSERT_EQ(static_cast<std::size_t>((*f)[1] | (*f)[2] << 8) + 8, f->size());
                        // Both start at a value that differs from the expected one, so the checks
                        // below pass only if decode writes them.
                        std::uint16_t id = 1, index = 1;
                        auto body = api::decode(*f, id, index);
                        ASSERT_TRUE(body);
                        EXPECT_EQ(*body, p);
                        EXPECT_EQ(id, 0xBEEF);
                        EXPECT_EQ(index, 0xFFFF);
                    }
                }
}

TEST_F(Pbproc, AnEmptyBodyDecodesToANonNullPointerOfLengthZero) {
    auto f = api::encode({}, 3, 4);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->size(), 8u);
    // Starting at -1 shows that the call really stores the zero.
    int len = -1;
    std::uint16_t id = 0, index = 0;
    void* p = api::pbproc_decode(f->data(), static_cast<int>(f->size()), &len, &id, &index);
    // Null is the sign of refusal, so an empty body needs some other pointer even though there is
    // nothing to read behind it.
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(len, 0);
    auto body = api::decode(*f, id, index);
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->empty());
}

TEST_F(Pbproc, DecodeRefusesWhatIsNotOneWholeFrameOfTheExpectedKind) {
    const Bytes body = Text("payload");
    // The bound applies to the inflated size. A megabyte of zeros deflates to a small body that
    // fits the length field easily, so only the check made while inflating can tell this frame
    // from the next one, which is a byte shorter inside and accepted.
    Bytes inflatesPastTheBound = Deflate(Bytes(jex::SocketMessageProcess::packetMaxLength + 1, 0));
    Bytes atTheBound = Deflate(Bytes(jex::SocketMessageProcess::packetMaxLength, 0));
    // The stream must fill the body exactly: one byte after its end is refused just as one byte
    // missing is.
    Bytes trailing = Deflate(body);
    trailing.push_back(0);
    Bytes cut = Deflate(body);
    cut.pop_back();
    Bytes wrongLength = Frame(0, body);
    // The 7-byte body is now announced as 8, so a whole frame would need 16 bytes where 15 exist.
    wrongLength[1] += 1;
    Bytes noFlag = Frame(0, body);
    noFlag[0] = 0x1D;
    struct Case {
        const char* name;
        Bytes frame;
        bool decodes;
        // Decoding goes in two stages. Once the flag byte and the length fit, id and index are
        // reported even if the body is then refused; if that first stage fails, both are set to
        // zero.
        bool headerRead;  // id and index written
    };
    const Case cases[] = {
        {"plain", Frame(0x00, body), true, true},
        {"compressed", Frame(0x80, Deflate(body)), true, true},
        {"compressed to exactly 1 MiB", Frame(0x80, atTheBound), true, true},
        {"compressed past 1 MiB", Frame(0x80, inflatesPastTheBound), false, true},
        {"compressed, bytes after the stream", Frame(0x80, trailing), false, true},
        {"compressed, stream cut short", Frame(0x80, cut), false, true},
        {"compressed bit on a plain body", Frame(0x80, body), false, true},
        {"compressed bit on an empty body", Frame(0x80, {}), false, true},
        {"another flag field", Frame(0x01, body), false, true},
        {"another flag field, compressed", Frame(0x81, Deflate(body)), false, true},
        {"length longer than the bytes", wrongLength, false, false},
        {"no flag byte", noFlag, false, false},
        {"a header only, cut short", Bytes{0x1C, 0, 0, 1, 2, 3, 4}, false, false},
        {"nothing", Bytes{}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int len = -1;
        // The 9 is neither the header's value nor zero, so it would show up if a refusal left the
        // outputs untouched.
        std::uint16_t id = 9, index = 9;
        void* p = api::pbproc_decode(c.frame.data(), static_cast<int>(c.frame.size()), &len, &id, &index);
        EXPECT_EQ(p != nullptr, c.decodes);
        if (!c.decodes) {
            EXPECT_EQ(len, 0);
        }
        EXPECT_EQ(id, c.headerRead ? 0x0102 : 0);
        EXPECT_EQ(index, c.headerRead ? 0x0304 : 0);
        auto copy = api::decode(c.frame, id, index);
        EXPECT_EQ(copy.has_value(), c.decodes);
    }
    // A frame longer than its length field says is no whole frame either.
    Bytes longer = Frame(0, body);
    longer.push_back(0);
    int len = 0;
    // Null is accepted for id and index when the caller does not want them.
    EXPECT_EQ(api::pbproc_decode(longer.data(), static_cast<int>(longer.size()), &len, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(api::pbproc_decode(nullptr, 8, &len, nullptr, nullptr), nullptr);
}

TEST_F(Pbproc, EncodeRefusesBodiesOverTheLimitAsSent) {
    // Bytes that do not compress.
    Bytes noise(70000);
    std::uint32_t x = 1;
    // A fixed generator makes the same bytes on each run. Its unsigned arithmetic wraps by
    // definition, and the byte is taken from bits 16 to 23 because the low bits of such a
    // generator repeat after short periods, which deflate could exploit.
    for (auto& b : noise) b = static_cast<std::uint8_t>((x = x * 1103515245 + 12345) >> 16);
    struct Case {
        const char* name;
        Bytes src;
        bool compress;
        bool encodes;
    };
    // The limit concerns the body after compression, so 70,000 equal bytes pass with compression
    // on, while 65,536 of them fail with it off.
    const Case cases[] = {
        {"65,535 bytes", Bytes(65535, 1), false, true},
        {"65,536 bytes", Bytes(65536, 1), false, false},
        {"70,000 bytes that compress well", Bytes(70000, 1), true, true},
        {"70,000 bytes that do not compress", noise, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        api::pbproc_set_encode_compress(c.compress);
        int len = -1;
        void* p = api::pbproc_encode(c.src.data(), static_cast<int>(c.src.size()), &len, 1, 2);
        EXPECT_EQ(p != nullptr, c.encodes);
        // The length is zero exactly when encoding is refused, so a caller may test either the
        // pointer or the length.
        EXPECT_EQ(len == 0, !c.encodes);
        EXPECT_EQ(api::encode(c.src, 1, 2).has_value(), c.encodes);
    }
    int len = -1;
    // A null source with a positive length and a negative length are both turned down as refusals,
    // without an exception.
    EXPECT_EQ(api::pbproc_encode(nullptr, 3, &len, 1, 2), nullptr);
    EXPECT_EQ(api::pbproc_encode(noise.data(), -1, &len, 1, 2), nullptr);
    EXPECT_EQ(len, 0);
}

TEST_F(Pbproc, AnExpectedFlagThatDoesNotFitTheFieldRefusesEveryFrame) {
    auto f = api::encode(Text("x"), 1, 1);
    ASSERT_TRUE(f);
    // The field has seven bits, the eighth being the compression mark, so 0x80 can never match.
    // Encoding and decoding both refuse instead of cutting the value down.
    api::pbproc_set_expected_flag(0x80);
    EXPECT_FALSE(api::encode(Text("x"), 1, 1));
    std::uint16_t id, index;
    EXPECT_FALSE(api::decode(*f, id, index));
    api::pbproc_set_expected_flag(0);
    // The same frame decodes again once the flag is back at 0, so the refusal above came from the
    // setting and not from the bytes.
    EXPECT_TRUE(api::decode(*f, id, index));
}

TEST_F(Pbproc, ResultsLiveInTheCallingThreadsBufferUntilItsNextCall) {
    const Bytes a = Text("first"), b = Text("second, longer");
    int len = 0;
    // This raw pointer refers to the library's own buffer, so the test makes no further encode or
    // decode on this thread until it has finished comparing the bytes.
    auto* p = static_cast<std::uint8_t*>(api::pbproc_encode(a.data(), 5, &len, 1, 1));
    ASSERT_NE(p, nullptr);
    // Another thread's calls leave this thread's result alone.
    std::thread([&] {
        int n = 0;
        void* q = api::pbproc_encode(b.data(), static_cast<int>(b.size()), &n, 2, 2);
        // Both results are alive at this point, so different addresses show that the two threads
        // do not share a buffer.
        EXPECT_NE(q, p);
        api::pbproc_delete_array(p);  // not this thread's: nothing happens
        api::pbproc_delete_array(q);
    }).join();
    // The other thread has been joined, so its encode and both of its deletes are over before
    // these bytes are read.
    EXPECT_EQ(Bytes(p, p + len), Frame(0, a, 1, 1));
    // Pointers the library did not hand out are ignored; its own result is released.
    int local = 0;
    api::pbproc_delete_array(nullptr);
    api::pbproc_delete_array(&local);
    EXPECT_EQ(Bytes(p, p + len), Frame(0, a, 1, 1));
    // From here on `p` must not be read; the checks below use the copy that encode returns.
    api::pbproc_delete_array(p);
    // The library goes on working after a release.
    std::uint16_t id, index;
    auto again = api::encode(a, 1, 1);
    ASSERT_TRUE(again);
    EXPECT_EQ(api::decode(*again, id, index), a);
}

TEST_F(Pbproc, TheLibraryIsLoadedFromTheBuildAndNeverFromTheSearchPath) {
    auto places = api::LibraryCandidates();
    ASSERT_EQ(places.size(), 2u);
    auto self = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    // Both candidates are full paths worked out from the running executable: beside it, or in the
    // lib directory next to its own. Only the second has to exist in the build tree.
    EXPECT_EQ(std::filesystem::path(places[0]), self / "libpbproc.so");
    EXPECT_EQ(std::filesystem::path(places[1]), self.parent_path() / "lib" / "libpbproc.so");
    EXPECT_TRUE(std::filesystem::exists(places[1]));
}

TEST_F(Pbproc, AMissingLibraryOrFunctionIsAnErrorNamingIt) {
    // Choosing a path does not report a bad one. The error comes from the next call that needs the
    // library, which is why this line stands outside the try block.
    api::UseLibraryForTests((root() / "nowhere" / "libpbproc.so").string());
    try {
        api::encode(Text("x"), 1, 1);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("libpbproc is missing"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find((root() / "nowhere").string()), std::string::npos) << e.what();
    }

    // A file that is no library.
    jextest::WriteFile(root() / "bad" / "libpbproc.so", "not an ELF file");
    api::UseLibraryForTests((root() / "bad" / "libpbproc.so").string());
    try {
        // A mere setter is enough to trigger loading, so a bad file is reported by whichever
        // function happens to be called first.
        api::pbproc_set_magic_code(1);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot be loaded"), std::string::npos) << e.what();
    }

    // A library that has only some of the functions: those work, the others name themselves.
    api::UseLibraryForTests(PBPROC_PARTIAL_PATH);
    // Functions are looked up one by one: this setter works although encode and decode are absent
    // from the same library.
    EXPECT_NO_THROW(api::pbproc_set_little_endian(false));
    // The unary plus turns each lambda into a plain function pointer. Two lambdas have different
    // types, and without it the braced list would have no common element type to loop over.
    for (auto call : {+[] { api::encode({}, 1, 1); },
                      +[] {
                          std::uint16_t a, b;
                          api::decode({}, a, b);
                      }}) {
        try {
            call();
            FAIL() << "no error";
        } catch (const std::runtime_error& e) {
            std::string what = e.what();
            EXPECT_TRUE(what.find("has no function pbproc_encode") != std::string::npos ||
                        what.find("has no function pbproc_decode") != std::string::npos)
                << what;
        }
    }

    // Back to the real one.
    api::UseLibraryForTests("");
    // Success here also shows that the earlier failures are not remembered once another library is
    // chosen.
    EXPECT_TRUE(api::encode(Text("x"), 1, 1));
}

}  // namespace
