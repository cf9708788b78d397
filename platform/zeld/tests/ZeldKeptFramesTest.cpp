// A server that opens with keepUntilHandled: zeld keeps each client frame until that server says it
// handled it, and gives what a server left to the next one, in order, naming the frame it had taken.
#include "RawPeer.h"

#include "platform/zeld/pps/KeptFrames.h"
#include "platform/zeld/testing/ZeldProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

using pav::testing::RawPeer;

namespace {

char const path[] = "/pps/x/svc";

// Writes frames from a thread of its own: its writes block while zeld holds the client back. One
// still blocked when the test stops early is let go.
class FrameWriter {
public:
    FrameWriter(RawPeer& client, int frames, std::function<std::string(int)> body)
        : m_client(client), m_thread([this, frames, body = std::move(body)] {
              for (int n = 0; n < frames && m_written; ++n)
                  m_written = m_client.write("msg::m\ndat::" + body(n) + "\n");
              m_finished = true;
          }) {}
    ~FrameWriter() {
        if (!m_thread.joinable()) return;
        letGo();
        m_thread.join();
    }
    FrameWriter(FrameWriter const&) = delete;
    FrameWriter& operator=(FrameWriter const&) = delete;

    bool finished() const { return m_finished; }
    void letGo() { ::shutdown(m_client.fd(), SHUT_RDWR); }
    // Whether every frame was written.
    bool join() {
        m_thread.join();
        return m_written;
    }

private:
    RawPeer& m_client;
    std::atomic<bool> m_written{true};
    std::atomic<bool> m_finished{false};
    std::thread m_thread;
};

class ZeldKeptFramesTest : public ::testing::Test {
protected:
    static std::unique_ptr<RawPeer> server(std::string const& options = "?server") {
        return std::make_unique<RawPeer>(path + options, O_RDWR | O_CREAT | zel::pps::keepUntilHandled, 0666);
    }
    // The client id of an announcement ("+@svc.ID..."), "" when the frame is none.
    static std::string announced(std::string const& frame) {
        if (frame.rfind("+@svc.", 0) != 0) return "";
        return frame.substr(6, frame.find_first_of(".\n", 6) - 6);
    }
    static std::string message(std::string const& id, std::string const& body) {
        return "@svc." + id + "\nmsg::m\ndat::" + body + "\n";
    }
    static void take(RawPeer& server, std::string const& mark) {
        ASSERT_TRUE(server.write(zel::pps::takenNotice("svc", mark)));
    }
    static void handle(RawPeer& server) { ASSERT_TRUE(server.write(zel::pps::handledNotice("svc"))); }
    // The errno value of the next refusal notice; the server's end may be told first.
    static int refusal(RawPeer& client) {
        std::string frame = client.read();
        if (frame == "-@svc\n") frame = client.read();
        return zel::pps::refusalCode(frame.data(), frame.size());
    }
    std::string log() const {
        std::ifstream in(m_zeld.folder() + "/zeld.log");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // How many times the log holds the piece.
    int lines(std::string const& piece) const {
        std::string const text = log();
        int count = 0;
        for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
        return count;
    }
    // Waits for zeld to log the piece; false when it did not.
    bool awaitLine(std::string const& piece) const {
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (lines(piece) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return lines(piece) > 0;
    }
    static std::string holdingBack(std::string const& id) {
        return "zeld: holding back the frames of client " + id + " on /pps/x/svc (pid ";
    }

    pav::testing::ZeldProcess m_zeld;
};

// The frame a server took comes to later servers with the mark the last one that took it gave;
// frames handled are given to nobody again.
TEST_F(ZeldKeptFramesTest, AServerThatEndsLeavesWhatItHadNotHandledToTheNext) {
    auto first = server();
    ASSERT_TRUE(first->ok()) << first->error();
    RawPeer client(path, O_RDWR);
    std::string const id = announced(first->read());
    ASSERT_NE("", id);
    for (char const* body : {"1", "2", "3", "4"}) ASSERT_TRUE(client.write(std::string("msg::m\ndat::") + body + "\n"));
    for (char const* body : {"1", "2", "3", "4"}) EXPECT_EQ(message(id, body), first->read());
    take(*first, "a1");
    handle(*first);
    take(*first, "a2");
    first.reset();
    EXPECT_EQ("-@svc\n", client.read());

    auto second = server();
    EXPECT_EQ(id, announced(second->read()));
    EXPECT_EQ(zel::pps::takenNotice("svc", "a2"), second->read());
    for (char const* body : {"2", "3", "4"}) EXPECT_EQ(message(id, body), second->read());
    take(*second, "a2");
    second.reset();

    auto third = server();
    EXPECT_EQ(id, announced(third->read()));
    EXPECT_EQ(zel::pps::takenNotice("svc", "a2"), third->read()) << "the mark the second server passed on";
    for (char const* body : {"2", "3", "4"}) EXPECT_EQ(message(id, body), third->read());
    take(*third, "c2");
    take(*third, "c3");
    third.reset();

    third = server();
    EXPECT_EQ(id, announced(third->read()));
    EXPECT_EQ(zel::pps::takenNotice("svc", "c2"), third->read()) << "a mark of its own replaces it";
    EXPECT_EQ(message(id, "2"), third->read());
    EXPECT_EQ(zel::pps::takenNotice("svc", "c3"), third->read());
    for (char const* body : {"3", "4"}) EXPECT_EQ(message(id, body), third->read());
    for (int n = 0; n < 3; ++n) {
        take(*third, "c");
        handle(*third);
    }
    ASSERT_TRUE(client.write("msg::m\ndat::5\n"));
    EXPECT_EQ(message(id, "5"), third->read());
    third.reset();

    auto fourth = server();
    EXPECT_EQ(id, announced(fourth->read()));
    EXPECT_EQ(message(id, "5"), fourth->read()) << "given, not taken: no notice";
    ASSERT_TRUE(client.write("msg::m\ndat::6\n"));
    EXPECT_EQ(message(id, "6"), fourth->read()) << "nothing else was left";
}

// A server that handles frames together takes them one after another and says it handled them
// afterwards: each it had taken comes again with its own mark, the rest as they were. Only the last
// one taken counts against its frame when servers end: three ends drop it, and only it.
TEST_F(ZeldKeptFramesTest, FramesTakenTogetherComeAgainEachWithItsMark) {
    auto current = server();
    RawPeer client(path, O_RDWR);
    std::string const id = announced(current->read());
    ASSERT_NE("", id);
    for (char const* body : {"1", "2", "3", "4", "5"})
        ASSERT_TRUE(client.write(std::string("msg::m\ndat::") + body + "\n"));
    for (char const* body : {"1", "2", "3", "4", "5"}) EXPECT_EQ(message(id, body), current->read());
    take(*current, "a1");
    take(*current, "a2");
    take(*current, "a3");
    handle(*current);
    current.reset();
    for (int end = 2; end <= 3; ++end) {
        SCOPED_TRACE(end);
        current = server();
        EXPECT_EQ(id, announced(current->read()));
        for (char const* body : {"2", "3"}) {
            EXPECT_EQ(zel::pps::takenNotice("svc", std::string("a") + body), current->read());
            EXPECT_EQ(message(id, body), current->read());
        }
        for (char const* body : {"4", "5"}) EXPECT_EQ(message(id, body), current->read());
        take(*current, "a2");
        take(*current, "a3");
        current.reset();
    }
    current = server();
    EXPECT_EQ(id, announced(current->read()));
    EXPECT_EQ(zel::pps::takenNotice("svc", "a2"), current->read());
    for (char const* body : {"2", "4", "5"}) EXPECT_EQ(message(id, body), current->read());
    EXPECT_NE(std::string::npos, log().find("dropping a frame of client")) << log();
}

// What a client wrote while no server was attached waits for the next one; a client that left
// meanwhile is announced before its frames and its end told after them.
TEST_F(ZeldKeptFramesTest, FramesOfAClientThatLeftReachTheNextServerBetweenItsComingAndGoing) {
    server().reset();
    {
        RawPeer gone(path, O_RDWR);
        ASSERT_TRUE(gone.ok());
        ASSERT_TRUE(gone.write("msg::m\ndat::a\n"));
        ASSERT_TRUE(gone.write("msg::m\ndat::b\n"));
        // The refusal of a frame with a NUL byte tells that zeld has read the two before it.
        ASSERT_TRUE(gone.write(std::string("x\0", 2)));
        EXPECT_EQ(EINVAL, refusal(gone));
    }
    auto next = server();
    std::string const id = announced(next->read());
    ASSERT_NE("", id);
    EXPECT_EQ(message(id, "a"), next->read());
    EXPECT_EQ(message(id, "b"), next->read());
    EXPECT_EQ("-@svc." + id + "\n", next->read());
}

// A frame three servers ended on while they handled it ends them: it is dropped, and logged.
TEST_F(ZeldKeptFramesTest, AFrameThatEndsEveryServerIsDroppedAfterThree) {
    auto current = server();
    RawPeer client(path, O_RDWR);
    ASSERT_NE("", announced(current->read()));
    ASSERT_TRUE(client.write("msg::m\ndat::poison\n"));
    ASSERT_TRUE(client.write("msg::m\ndat::after\n"));
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (attempt > 1) {
            current = server();
            ASSERT_NE("", announced(current->read()));
            EXPECT_EQ(zel::pps::takenNotice("svc", "x"), current->read());
        }
        std::string const frame = current->read();
        EXPECT_NE(std::string::npos, frame.find("dat::poison")) << frame;
        take(*current, "x");
        EXPECT_NE(std::string::npos, current->read().find("dat::after"));
        current.reset();
    }
    current = server();
    ASSERT_NE("", announced(current->read()));
    std::string const frame = current->read();
    EXPECT_NE(std::string::npos, frame.find("dat::after")) << frame;
    EXPECT_NE(std::string::npos, log().find("dropping a frame of client")) << log();
}

// Past the limit zeld stops reading the client, whose writes wait in its socket, until the server
// has handled half the frames kept: nothing is refused, and the server gets every frame once, in
// order. The log says once when the wait begins and once, with the count, when the client caught up.
TEST_F(ZeldKeptFramesTest, PastTheLimitAClientWaitsAndNothingIsRefused) {
    auto current = server();
    RawPeer client(path, O_RDWR);
    std::string const id = announced(current->read());
    ASSERT_NE("", id);
    int const frames = int(zel::zeld::pps::KeptFrames::frameLimit) + 900;
    FrameWriter writer(client, frames, [](int n) { return std::to_string(n); });
    std::string const begins = holdingBack(id);
    while (lines(begins) == 0 && !writer.finished()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    int received = 0;
    for (; received < frames && current->read() == message(id, std::to_string(received)); ++received) {
        take(*current, "m");
        handle(*current);
    }
    EXPECT_EQ(frames, received) << "lost or out of order";
    // A writer still blocked is let go.
    if (received < frames) writer.letGo();
    EXPECT_TRUE(writer.join());
    EXPECT_EQ("<none>", current->read(0)) << "each frame once";
    EXPECT_EQ("<none>", client.read(0)) << "nothing refused";
    // zeld says the wait ended once it has given the server the last frames.
    std::string const ends = "zeld: taking the frames of client " + id + " on /pps/x/svc (pid ";
    awaitLine(ends);
    EXPECT_EQ(1, lines(begins)) << log();
    EXPECT_EQ(1, lines(ends)) << log();
    EXPECT_EQ(1, lines(" again, after holding back ")) << log();
    EXPECT_EQ(0, lines("refusing")) << log();
}

// A keeping server that ends with its kept frames at the limit leaves them, and the client it held
// back, to a server that keeps nothing: it gets every frame once, in order, and the client goes on.
TEST_F(ZeldKeptFramesTest, AServerThatKeepsNothingTakesWhatAFullKeepingOneLeft) {
    auto keeping = server();
    RawPeer client(path, O_RDWR);
    std::string const id = announced(keeping->read());
    ASSERT_NE("", id);
    int const frames = int(zel::zeld::pps::KeptFrames::frameLimit) + 900;
    // Long enough that what is given at once fills the new server's socket.
    auto const body = [](int n) { return std::to_string(n) + std::string(1000, 'x'); };
    FrameWriter writer(client, frames, body);
    ASSERT_TRUE(awaitLine(holdingBack(id))) << log();
    // It read a few and handled none.
    for (int n = 0; n < 3; ++n) EXPECT_EQ(message(id, body(n)), keeping->read());
    keeping.reset();
    EXPECT_EQ("-@svc\n", client.read());

    RawPeer plain(std::string(path) + "?server,backlog=64", O_RDWR | O_CREAT, 0666);
    ASSERT_TRUE(plain.ok()) << plain.error();
    // zeld answers one open at a time: once this one is answered it has given the new server all it
    // would before that server reads anything.
    ASSERT_TRUE(RawPeer("/pps/x/other", O_RDWR | O_CREAT, 0666).ok());
    EXPECT_EQ(id, announced(plain.read()));
    int received = 0;
    while (received < frames && plain.read() == message(id, body(received))) ++received;
    ASSERT_EQ(frames, received) << "lost or out of order";
    EXPECT_TRUE(writer.join());
    EXPECT_EQ("<none>", plain.read(0)) << "each frame once";
    ASSERT_TRUE(client.write("msg::m\ndat::after\n"));
    EXPECT_EQ(message(id, "after"), plain.read()) << "the client goes on";
    EXPECT_EQ(std::string::npos, log().find("dropping a frame")) << log();
    EXPECT_EQ(std::string::npos, log().find("refusing")) << log();
}

// A server that reads slowly gets frames as its queue has room; a client that leaves meanwhile is
// told gone after its last frame.
TEST_F(ZeldKeptFramesTest, TheEndOfAClientComesAfterItsFramesThatWaitedForRoom) {
    auto slow = server("?server,backlog=1");
    RawPeer client(path, O_RDWR);
    std::string const id = announced(slow->read());
    ASSERT_NE("", id);
    std::string const body(60000, 'x');
    int const count = 12;
    for (int n = 0; n < count; ++n) ASSERT_TRUE(client.write("msg::m\ndat::" + std::to_string(n) + body + "\n"));
    client.close();
    for (int n = 0; n < count; ++n) {
        EXPECT_EQ(message(id, std::to_string(n) + body), slow->read()) << n;
        take(*slow, "");
        handle(*slow);
    }
    EXPECT_EQ("-@svc." + id + "\n", slow->read());
}

}  // namespace
