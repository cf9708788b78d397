// The PPS service under clients that stop reading, send bad or big frames, or use up descriptors:
// the daemon keeps serving everyone else, holds back who writes faster than its server reads, and
// tells the sender what it refused.
#include "RawPeer.h"
#include "Watchdog.h"

#include "platform/wmio/keystore.h"
#include "platform/zeld/pps/Service.h"
#include "platform/zeld/testing/ZeldProcess.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

using pav::testing::RawPeer;

namespace {

class ZeldLimitsTest : public ::testing::Test {
protected:
    pav::testing::ZeldProcess m_zeld;
    pav::testing::Watchdog m_watchdog{m_zeld.pid()};
};

int connectTo(std::string const& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads frames until one holds the text; counts purge notices on the way. False at the end.
bool readUntil(RawPeer& peer, std::string const& text, int& purges) {
    for (std::string frame = peer.read(); frame != "<none>" && frame != "<end>"; frame = peer.read()) {
        if (frame.rfind("|@", 0) == 0) ++purges;
        if (frame.find(text) != std::string::npos) return true;
    }
    return false;
}

std::size_t openDescriptors(pid_t pid) {
    std::size_t count = 0;
    DIR* dir = ::opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
    while (dirent* entry = dir ? ::readdir(dir) : nullptr) count += entry->d_name[0] != '.';
    if (dir) ::closedir(dir);
    return count;
}

}  // namespace

TEST_F(ZeldLimitsTest, SilentKeystoreClientStallsNobody) {
    int silent = connectTo(m_zeld.folder() + "/keystore.sock");
    ASSERT_GE(silent, 0);
    RawPeer writer("/pps/x/alive", O_RDWR | O_CREAT);
    EXPECT_TRUE(writer.ok()) << std::strerror(writer.error());
    unsigned char const key[] = {1, 'k', 'i', 'd', 0, 9, 9};
    EXPECT_EQ(zel::keystore::resultOk, ce_keystore_add_symmetrickey("name", key, sizeof key, 0, 0, 0, 0, 0));
    ::close(silent);
}

TEST_F(ZeldLimitsTest, WriteThatWouldPassOneFrameIsRefused) {
    RawPeer writer("/pps/x/big", O_RDWR | O_CREAT);
    ASSERT_EQ("@big\n", writer.read());
    std::string const first = "a::" + std::string(40000, 'a') + "\n";
    ASSERT_TRUE(writer.write(first));
    ASSERT_TRUE(writer.write("b::" + std::string(40000, 'b') + "\n"));
    EXPECT_EQ(EFBIG, writer.refusal()) << "the object would pass one frame";
    ASSERT_TRUE(writer.write("c::" + std::string(zel::pps::maxFrameSize, 'c') + "\n"));
    EXPECT_EQ(EFBIG, writer.refusal()) << "the frame itself is over one frame";
    RawPeer reader("/pps/x/big", O_RDONLY);
    EXPECT_EQ("@big\n" + first, reader.read()) << "the object stays readable, as the first write left it";
}

TEST_F(ZeldLimitsTest, ServerModeObjectNameMayHoldDots) {
    RawPeer server("/pps/svc/v1.2?server", O_RDWR | O_CREAT, 0666);
    RawPeer client("/pps/svc/v1.2", O_RDWR);
    std::string const announce = server.read();
    ASSERT_EQ(0u, announce.rfind("+@v1.2.", 0)) << announce;
    std::string const id = announce.substr(7, announce.size() - 8);
    ASSERT_TRUE(client.write("msg::ping\n"));
    EXPECT_EQ("@v1.2." + id + "\nmsg::ping\n", server.read());
    ASSERT_TRUE(server.write("@v1.2." + id + "\nres::ping\n"));
    EXPECT_EQ("@v1.2\nres::ping\n", client.read()) << "a reply to one client";
    ASSERT_TRUE(server.write("@v1.2\nmsg::all\n"));
    EXPECT_EQ("@v1.2\nmsg::all\n", client.read()) << "a broadcast";
}

TEST_F(ZeldLimitsTest, ReadOnlyClientCannotCommandTheServer) {
    RawPeer server("/pps/svc/ro?server", O_RDWR | O_CREAT, 0644);
    RawPeer reader("/pps/svc/ro", O_RDONLY);
    ASSERT_EQ(0u, server.read().rfind("+@ro.", 0));
    ASSERT_TRUE(reader.write("msg::shutdown\n"));
    EXPECT_EQ(EBADF, reader.refusal());
    RawPeer writer("/pps/svc/ro", O_RDWR);
    ASSERT_EQ(0u, server.read().rfind("+@ro.", 0));
    ASSERT_TRUE(writer.write("msg::hello\n"));
    std::string const next = server.read();
    EXPECT_NE(std::string::npos, next.find("msg::hello")) << next;
}

// A reader that never reads, whatever backlog it asked for, costs the daemon a bounded number of
// bytes: it is purged and, when it reads again, learns so.
TEST_F(ZeldLimitsTest, StuckReaderQueueIsBoundedInBytes) {
    int index = 0;
    for (char const* options : {"?delta,backlog=4294967295", "?delta", ""}) {
        std::string const object = "/pps/x/stuck" + std::to_string(index++);
        RawPeer writer(object, O_WRONLY | O_CREAT);
        RawPeer stuck(object + options, O_RDONLY);
        ASSERT_TRUE(stuck.ok());
        std::string const value(30000, 'v');
        // 120 frames of 30 KB: about 3.6 MB, more than the byte limit and the socket buffer.
        int const frames = int(3 * zel::zeld::pps::Service::queueByteLimit / value.size());
        for (int i = 0; i < frames; ++i)
            ASSERT_TRUE(writer.write("n::" + std::to_string(i) + "\nv::" + std::to_string(i) + value + "\n"));
        ASSERT_TRUE(writer.write("done::1\n"));
        int purges = 0;
        EXPECT_TRUE(readUntil(stuck, "done::1", purges)) << options;
        EXPECT_LE(1, purges) << options;
    }
}

// A server that reads nothing (its object keeps no frames) has its queue bounded by its clients'
// frames: past its backlog (or its bytes) zeld stops reading the client, whose writes wait in its
// socket, and reads it again as the server reads. The server gets every frame once, in order; the
// client is refused none; the log says once when each wait begins and once, with the count, when
// it ends.
TEST_F(ZeldLimitsTest, AServersFullQueueHoldsItsClientBackAndLosesNothing) {
    struct Row {
        char const* options;
        int frames;
        std::size_t size;
    };
    // 10,000 frames past a backlog of 64; 12 MB past the byte limit.
    Row const rows[] = {{"?server,backlog=64", 10000, 20}, {"?server", 400, 30000}};
    int index = 0;
    for (Row const& row : rows) {
        SCOPED_TRACE(row.options);
        std::string const object = "/pps/svc/slow" + std::to_string(index++);
        RawPeer server(object + row.options, O_RDWR | O_CREAT, 0666);
        RawPeer client(object, O_RDWR);
        std::string const announced = server.read();
        ASSERT_EQ(0u, announced.find("+@slow")) << announced;
        std::string const id =
            announced.substr(announced.find('.') + 1, announced.find('\n') - announced.find('.') - 1);
        std::string const value(row.size, 'v');
        // The writes block once zeld holds the client back: they go from a thread of their own.
        std::atomic<bool> written{true};
        std::atomic<bool> finished{false};
        std::thread writer([&] {
            for (int n = 0; n < row.frames && written; ++n)
                written = client.write("n::" + std::to_string(n) + "\nv::" + value + "\n");
            finished = true;
        });
        std::string const begins = "zeld: holding back the frames of client " + id + " on " + object + " (pid ";
        auto const log = [this] {
            std::ifstream in(m_zeld.folder() + "/zeld.log");
            return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        };
        while (log().find(begins) == std::string::npos && !finished)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        int received = 0;
        for (std::string frame = server.read(); frame.find("@slow") == 0; frame = server.read()) {
            if (std::atoi(frame.c_str() + frame.find("n::") + 3) != received) break;
            if (++received == row.frames) break;
        }
        EXPECT_EQ(row.frames, received) << "lost or out of order";
        // A writer still blocked is let go.
        if (received < row.frames) ::shutdown(client.fd(), SHUT_RDWR);
        writer.join();
        EXPECT_TRUE(written);
        EXPECT_EQ("<none>", server.read(0)) << "each frame once";
        EXPECT_EQ("<none>", client.read(0)) << "nothing refused";
        std::string text = log();
        auto const count = [&text](std::string const& piece) {
            int lines = 0;
            for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++lines;
            return lines;
        };
        // zeld says the wait ended once it has given the server the last frames.
        std::string const ends = "zeld: taking the frames of client " + id + " on " + object + " (pid ";
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (count(ends) < count(begins) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            text = log();
        }
        EXPECT_LE(1, count(begins)) << text;
        EXPECT_EQ(count(begins), count(ends)) << "each wait ends once\n" << text;
        EXPECT_GT(row.frames / 8, count(begins)) << "a line for a wait, not for a frame\n" << text;
        EXPECT_NE(std::string::npos, text.find(" again, after holding back ")) << text;
        EXPECT_EQ(std::string::npos, text.find("refusing")) << text;
    }
}

// Writers and an active reader go on at full pace while another reader is stuck.
TEST_F(ZeldLimitsTest, StuckReaderDoesNotHoldBackOthers) {
    RawPeer writer("/pps/x/pace", O_WRONLY | O_CREAT);
    RawPeer stuck("/pps/x/pace?delta", O_RDONLY);
    RawPeer active("/pps/x/pace?delta", O_RDONLY);
    ASSERT_EQ("@pace\n", active.read());
    std::string const value(30000, 'v');
    int const frames = int(3 * zel::zeld::pps::Service::queueByteLimit / value.size());
    for (int i = 0; i < frames; ++i) {
        ASSERT_TRUE(writer.write("n::" + std::to_string(i) + "\nv::" + std::to_string(i) + value + "\n"));
        std::string const frame = active.read();
        ASSERT_EQ(0u, frame.find("@pace\nn::" + std::to_string(i) + "\n")) << frame.substr(0, 40);
    }
    int purges = 0;
    ASSERT_TRUE(readUntil(stuck, "n::" + std::to_string(frames - 1) + "\n", purges));
    EXPECT_LE(1, purges);
}

TEST_F(ZeldLimitsTest, EmptyAndNulFramesAreRefusedAndTheConnectionKept) {
    RawPeer writer("/pps/x/frames", O_RDWR | O_CREAT);
    RawPeer reader("/pps/x/frames?delta", O_RDONLY);
    ASSERT_EQ("@frames\n", writer.read());
    ASSERT_EQ("@frames\n", reader.read());
    ASSERT_TRUE(writer.write(""));
    EXPECT_EQ(EINVAL, writer.refusal());
    ASSERT_TRUE(writer.write(std::string("a::1\n\0b::2\n", 11)));
    EXPECT_EQ(EINVAL, writer.refusal()) << "never cut at the NUL";
    ASSERT_TRUE(writer.write("c::3\n"));
    EXPECT_EQ("@frames\nc::3\n", reader.read()) << "the same connection still writes";
    std::ifstream log(m_zeld.folder() + "/zeld.log");
    std::string const text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, text.find("refusing an empty frame on /pps/x/frames")) << text;
    EXPECT_NE(std::string::npos, text.find("refusing a frame with a NUL byte at offset 5 on /pps/x/frames")) << text;
}

// A burst longer than one read of the daemon, with an empty frame inside, from a writer that closes
// at once: every frame with bytes is applied, in order; the empty one is not taken for the end.
TEST_F(ZeldLimitsTest, BurstWithAnEmptyFrameThenCloseIsAppliedWhole) {
    RawPeer reader("/pps/x/burst?delta", O_RDONLY | O_CREAT);
    ASSERT_EQ("@burst\n", reader.read());
    RawPeer writer("/pps/x/burst", O_WRONLY);
    int const frames = 40;
    for (int i = 0; i < frames; ++i) {
        ASSERT_TRUE(writer.write("n::" + std::to_string(i) + "\n"));
        if (i == 20) {
            ASSERT_TRUE(writer.write(""));
        }
    }
    ASSERT_TRUE(writer.write(""));  // the last frame empty, then the end
    writer.close();
    for (int i = 0; i < frames; ++i) ASSERT_EQ("@burst\nn::" + std::to_string(i) + "\n", reader.read()) << i;
}

TEST_F(ZeldLimitsTest, OversizedOpenRequestIsAnswered) {
    std::string const path = "/pps/x/" + std::string(zel::pps::maxFrameSize, 'p');
    RawPeer peer(path, O_RDWR | O_CREAT);
    EXPECT_FALSE(peer.ok());
    EXPECT_EQ(ENAMETOOLONG, peer.error());
    EXPECT_TRUE(RawPeer("/pps/x/after", O_RDWR | O_CREAT).ok());
}

TEST_F(ZeldLimitsTest, OutOfDescriptorsNewClientsAreToldAtOnce) {
    RawPeer first("/pps/x/fds", O_RDWR | O_CREAT);
    ASSERT_TRUE(first.ok());
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = openDescriptors(m_zeld.pid()) + 6;
    ASSERT_EQ(0, ::prlimit(m_zeld.pid(), RLIMIT_NOFILE, &limit, nullptr)) << std::strerror(errno);
    std::vector<std::unique_ptr<RawPeer>> peers;
    int error = 0;
    while (peers.size() < 50) {
        auto peer = std::make_unique<RawPeer>("/pps/x/fds", O_RDWR);
        if (!peer->ok()) {
            error = peer->error();
            break;
        }
        peers.push_back(std::move(peer));
    }
    EXPECT_EQ(EMFILE, error);
    EXPECT_GT(50u, peers.size());
    // Those in keep being served; once some leave, new ones get in again.
    ASSERT_TRUE(first.write("a::1\n"));
    ASSERT_FALSE(peers.empty());
    EXPECT_EQ("@fds\n", peers.back()->read());
    EXPECT_EQ("@fds\na::1\n", peers.back()->read());
    peers.clear();
    bool again = false;
    for (int attempt = 0; attempt < 200 && !again; ++attempt) {
        if (attempt) ::usleep(5000);
        again = RawPeer("/pps/x/fds", O_RDONLY).ok();
    }
    EXPECT_TRUE(again);
}
