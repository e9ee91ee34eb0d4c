// Frame reassembly: chunks of a stream in, whole frames out, in order, with the Part's bounds.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "net/SocketMessageProcess.h"
#include "net/StateObject.h"
#include "tests/net/FrameStream.h"
#include "tests/support/TestEngine.h"

using namespace jex;
using jextest::Bytes;
using jextest::Concat;
using jextest::Cut;
using jextest::MakeFrame;

namespace {

// Feeds pooled chunks to a SocketMessageProcess and compares the frames its callback delivers with
// the frames that went in. AddData only queues a chunk; IncomingData does the cutting and calls
// the callback, so a test chooses when frames appear by choosing when to drain. The shared process
// keeps its partial bytes from one Run to the next, which some tests rely on, while others build a
// fresh one for each case. Buffer ownership is checked through the size of the StateObject pool.
class Reassembly : public jextest::EngineTest {
  protected:
    // Feeds every chunk, draining after each one (drainEach) or once at the end.
    std::vector<Bytes> Run(const std::vector<Bytes>& chunks, bool drainEach = true) {
        std::vector<Bytes> frames;
        // The callback refers to this call's local vector and stays installed after the return, so
        // set another callback before draining process again outside Run.
        process.SetSendMessageCallback([&](Bytes f) { frames.push_back(std::move(f)); });
        for (const auto& c : chunks) {
            process.AddData(jextest::Pooled(c), static_cast<int>(c.size()));
            if (drainEach) process.IncomingData();
        }
        // Does the whole work when drainEach is false; otherwise the queue is already empty here.
        process.IncomingData();
        return frames;
    }

    SocketMessageProcess process;
};

TEST_F(Reassembly, OneFrameSplitAtEveryOffsetIsDeliveredOnceWholeWhenItsLastByteArrives) {
    const Bytes frame = MakeFrame(40, 3);
    // A body of 40 makes a 48-byte frame, so the split runs from 1 to 47 and falls inside the
    // 8-byte header as well as inside the body.
    for (std::size_t at = 1; at < frame.size(); ++at) {
        SCOPED_TRACE("split at " + std::to_string(at));
        SocketMessageProcess p;
        std::vector<Bytes> got;
        p.SetSendMessageCallback([&](Bytes f) { got.push_back(std::move(f)); });
        auto chunks = Cut(frame, {at});
        p.AddData(jextest::Pooled(chunks[0]), static_cast<int>(chunks[0].size()));
        p.IncomingData();
        EXPECT_TRUE(got.empty());
        // An incomplete frame is kept whole, header included, until the rest arrives.
        EXPECT_EQ(p.bufferedBytes(), static_cast<int>(at));
        p.AddData(jextest::Pooled(chunks[1]), static_cast<int>(chunks[1].size()));
        p.IncomingData();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], frame);
        EXPECT_EQ(p.bufferedBytes(), 0);
    }
}

TEST_F(Reassembly, StreamsAreCutIntoTheirFramesInOrder) {
    // Each frame is its body plus 8 bytes of header: 8, 13, 65543 and 5000 bytes.
    const Bytes zero = MakeFrame(0, 1), small = MakeFrame(5, 2), big = MakeFrame(65535, 3),
                mid = MakeFrame(4992, 4);
    struct Case {
        const char* name;
        std::vector<Bytes> frames;
        std::vector<std::size_t> cuts;  // into the whole stream
        bool drainEach;
    };
    // The cuts aim at borders. With two 8-byte frames, 3 and 12 fall inside the first and the
    // second header. 13 is exactly the end of the small frame. In the last case 7 and 9 lie one
    // byte either side of the small frame's header end, and 70000 lies inside mid, which starts at
    // 13 + 65543 + 8 = 65564.
    const Case cases[] = {
        {"many frames in one chunk", {small, zero, small, zero, small}, {}, true},
        {"a body of length 0 is an 8-byte frame", {zero}, {}, true},
        {"length 0 split inside its header", {zero, zero}, {3, 12}, true},
        {"a body of 65,535 over many chunks", {big, small}, {}, true},
        {"65,535 then a frame in its last chunk", {small, big, zero, small}, {13}, true},
        {"a frame that fills a receive buffer", {mid, mid}, {}, true},
        {"everything queued before one drain", {small, big, zero, mid, small}, {7, 9, 70000}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SocketMessageProcess p;
        std::vector<Bytes> got;
        p.SetSendMessageCallback([&](Bytes f) { got.push_back(std::move(f)); });
        for (const auto& chunk : Cut(Concat(c.frames), c.cuts)) {
            p.AddData(jextest::Pooled(chunk), static_cast<int>(chunk.size()));
            if (c.drainEach) p.IncomingData();
        }
        p.IncomingData();
        EXPECT_EQ(got, c.frames);
        EXPECT_EQ(p.bufferedBytes(), 0);
    }
}

TEST_F(Reassembly, FewerThanEightBytesAreNotExamined) {
    // Seven bytes that start with no flag stay buffered; the eighth makes them a bad frame.
    const Bytes junk = {0x00, 0x1C, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_TRUE(Run({junk}).empty());
    EXPECT_EQ(process.bufferedBytes(), 7);
    // Run changes the callback but not the process, so this byte joins the seven already held. The
    // count then falls to 0, not 8, because a bad start discards the buffer.
    EXPECT_TRUE(Run({{0x00}}).empty());
    EXPECT_EQ(process.bufferedBytes(), 0);
}

TEST_F(Reassembly, ABadFlagDropsEverythingBufferedAndTheNextChunkMustStartAFrame) {
    const Bytes good = MakeFrame(3, 9);
    // The bad byte comes first; whole frames inside the same chunk are dropped with it.
    Bytes bad = {0x7F};
    bad.insert(bad.end(), good.begin(), good.end());
    bad.insert(bad.end(), good.begin(), good.end());
    Bytes tail(good.begin(), good.begin() + 4);  // a frame begun in a later chunk
    // Draining after each chunk, the first and third chunks give one frame each, the second gives
    // none although it holds two, and the last two chunks join into the third frame. The 4-byte
    // tail is shorter than a header, so it simply waits.
    std::vector<Bytes> frames = Run({good, bad, good, tail, Bytes(good.begin() + 4, good.end())});
    EXPECT_EQ(frames, (std::vector<Bytes>{good, good, good}));

    // A bad byte after a frame's end inside one chunk drops only what follows.
    Bytes afterGood = good;
    // Eight bytes are needed here: seven would stay buffered unexamined and spoil the frame in the
    // next chunk.
    afterGood.insert(afterGood.end(), {0x00, 0x1C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(Run({afterGood, good}), (std::vector<Bytes>{good, good}));
}

TEST_F(Reassembly, MatchesTheRulesAsWrittenOnRandomStreams) {
    // The fixed seed repeats the same streams on each run, so a failing round number can be
    // reproduced.
    std::mt19937 rng(12345);
    for (int round = 0; round < 40; ++round) {
        // Frames of all sizes, sometimes a bad byte, cut anywhere.
        Bytes stream;
        int frames = 1 + static_cast<int>(rng() % 30);
        for (int i = 0; i < frames; ++i) {
            // About a quarter of the bodies range up to 65535, the largest length used here; the
            // others stay below 300, so that many frames share a chunk.
            int len = rng() % 4 == 0 ? static_cast<int>(rng() % 65536) : static_cast<int>(rng() % 300);
            auto f = MakeFrame(len, static_cast<std::uint8_t>(rng()));
            if (rng() % 15 == 0) f[0] = 0x1D;
            stream.insert(stream.end(), f.begin(), f.end());
        }
        std::vector<std::size_t> cuts;
        for (std::size_t at = 0; at < stream.size(); at += 1 + rng() % 6000) cuts.push_back(at);
        // The loop starts at 0, which would split off nothing, so that entry is removed.
        if (!cuts.empty() && cuts.front() == 0) cuts.erase(cuts.begin());
        auto chunks = Cut(stream, cuts);

        // The expected frames come from a second implementation fed the same chunks. Chunk borders
        // matter to it, because a bad byte discards the rest of its chunk but not the next one.
        jextest::LiteralReassembly literal;
        std::vector<Bytes> expected;
        for (const auto& c : chunks)
            for (auto& f : literal.Feed(c)) expected.push_back(std::move(f));
        SocketMessageProcess p;
        std::vector<Bytes> got;
        p.SetSendMessageCallback([&](Bytes f) { got.push_back(std::move(f)); });
        for (const auto& c : chunks) {
            p.AddData(jextest::Pooled(c), static_cast<int>(c.size()));
            // Drains after roughly a third of the chunks. The outcome must not depend on this, so
            // queued chunks have to be handled one by one and not merged before a bad byte is
            // dealt with.
            if (rng() % 3 == 0) p.IncomingData();
        }
        p.IncomingData();
        ASSERT_EQ(got, expected) << "round " << round;
    }
}

TEST_F(Reassembly, EveryReceiveBufferGoesBackToThePool) {
    const Bytes two = Concat({MakeFrame(10), MakeFrame(20)});
    const int n = static_cast<int>(two.size());
    // The buffers are taken first; each case then counts what came back.
    auto take = [&](int count) {
        // Taking buffers later, inside a case, could change the pool count that the case is
        // measured by.
        std::vector<ReceiveBuffer> bufs;
        for (int i = 0; i < count; ++i) bufs.push_back(jextest::Pooled(two));
        return bufs;
    };
    struct Case {
        const char* name;
        int chunks;
        std::function<void(SocketMessageProcess&, std::vector<ReceiveBuffer>&)> run;
    };
    const Case cases[] = {
        {"drained", 3,
         [&](SocketMessageProcess& p, std::vector<ReceiveBuffer>& b) {
             for (auto& x : b) p.AddData(std::move(x), n);
             p.IncomingData();
         }},
        {"queued, then dropped by Clear", 2,
         [&](SocketMessageProcess& p, std::vector<ReceiveBuffer>& b) {
             for (auto& x : b) p.AddData(std::move(x), n);
             p.Clear();
         }},
        {"added after Clear", 1,
         [&](SocketMessageProcess& p, std::vector<ReceiveBuffer>& b) {
             p.Clear();
             p.AddData(std::move(b[0]), n);
         }},
        {"a size that does not fit a buffer", 1,
         [&](SocketMessageProcess& p, std::vector<ReceiveBuffer>& b) {
             // The buffer must go back to the pool even though the call that was given it throws.
             EXPECT_THROW(p.AddData(std::move(b[0]), StateObject::BufferSize + 1), std::out_of_range);
         }},
        {"a callback that throws", 2,
         [&](SocketMessageProcess& p, std::vector<ReceiveBuffer>& b) {
             // The first frame throws while its chunk is being processed and the second chunk is
             // still queued; both buffers must return.
             p.SetSendMessageCallback([](Bytes) { throw std::runtime_error("script failed"); });
             for (auto& x : b) p.AddData(std::move(x), n);
             EXPECT_THROW(p.IncomingData(), std::runtime_error);  // reaches the connection's step
             p.Clear();
         }},
        {"an empty chunk", 1,
         [&](SocketMessageProcess& p, std::vector<ReceiveBuffer>& b) { p.AddData(std::move(b[0]), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bufs = take(c.chunks);
        std::size_t before = StateObject::PooledBuffers();
        {
            // The inner scope destroys p before the count, so buffers it still holds at the end of
            // a case have to be released by its destructor.
            SocketMessageProcess p;
            c.run(p, bufs);
        }
        EXPECT_EQ(StateObject::PooledBuffers(), before + static_cast<std::size_t>(c.chunks));
    }
}

TEST_F(Reassembly, ClearFromInsideTheFrameCallbackStopsAtOnce) {
    const Bytes f = MakeFrame(4);
    const Bytes three = Concat({f, f, f});
    int delivered = 0;
    process.SetSendMessageCallback([&](Bytes) {
        ++delivered;
        // Clears the process while its own drain is on the stack, so the drain must check for this
        // after each callback. Otherwise the other five of the six queued frames would be
        // delivered too.
        process.Clear();  // a script that disposes of the connection
    });
    process.AddData(jextest::Pooled(three), static_cast<int>(three.size()));
    process.AddData(jextest::Pooled(three), static_cast<int>(three.size()));
    // Counted after both buffers have been taken, so exactly two more must be there once the drain
    // returns.
    std::size_t queuedBack = StateObject::PooledBuffers();
    process.IncomingData();
    EXPECT_EQ(delivered, 1);
    EXPECT_TRUE(process.isCleared());
    // The chunk under way and the one still queued are both back in the pool.
    EXPECT_EQ(StateObject::PooledBuffers(), queuedBack + 2);
    // Later chunks are not processed and the drain returns at once.
    process.AddData(jextest::Pooled(f), static_cast<int>(f.size()));
    process.IncomingData();
    EXPECT_EQ(delivered, 1);
}

TEST_F(Reassembly, TheEndOfTheStreamRunsAfterTheFramesBeforeIt) {
    std::vector<std::string> order;
    process.SetSendMessageCallback([&](Bytes f) { order.push_back("frame " + std::to_string(f.size())); });
    const Bytes a = MakeFrame(1), b = MakeFrame(2);
    SocketMessageReceivedFromServer chunk{jextest::Pooled(a), static_cast<int>(a.size()), {}};
    process.AddData(chunk);
    EXPECT_EQ(chunk.Message, nullptr);  // taken
    SocketMessageReceivedFromServer end;
    // The end travels through the same queue as the data, which is what places it between the
    // frames of 8 + 1 and 8 + 2 bytes.
    end.EndOfStream = [&] { order.push_back("end"); };
    process.AddData(end);
    EXPECT_FALSE(end.EndOfStream);  // taken: runs in the drain
    SocketMessageReceivedFromServer last{jextest::Pooled(b), static_cast<int>(b.size()), {}};
    process.AddData(last);
    EXPECT_TRUE(order.empty());
    process.IncomingData();
    EXPECT_EQ(order, (std::vector<std::string>{"frame 9", "end", "frame 10"}));

    // A cleared reassembly leaves the end to the transport.
    process.Clear();
    SocketMessageReceivedFromServer late;
    late.EndOfStream = [] {};
    process.AddData(late);
    // AddData takes the function only if it will run it. One still set after the call tells the
    // caller that the end remains its own to handle.
    EXPECT_TRUE(late.EndOfStream);
}

TEST_F(Reassembly, WithoutACallbackFramesAreDropped) {
    const Bytes f = MakeFrame(6);
    process.AddData(jextest::Pooled(f), static_cast<int>(f.size()));
    // Frames are still cut and consumed with no callback set. They are not kept for later: the
    // callback that Run installs sees only the second copy.
    process.IncomingData();
    EXPECT_EQ(process.bufferedBytes(), 0);
    std::vector<Bytes> got = Run({f});
    EXPECT_EQ(got, std::vector<Bytes>{f});
}

}  // namespace
