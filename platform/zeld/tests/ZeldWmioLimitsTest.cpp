// The transport service under a network peer that stops reading, over-large datagrams and empty
// requests: senders are told, the daemon keeps serving.
#include "RawPeer.h"
#include "Watchdog.h"

#include "platform/wmio/detail/control.h"
#include "platform/wmio/peer.h"
#include "platform/wmio/wmio.h"
#include "platform/zeld/testing/ZeldProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <numeric>
#include <thread>
#include <tuple>
#include <vector>

using pav::testing::RawPeer;

namespace {

sockaddr_un addressOf(std::string const& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

// The network peer of the phone: listens where $ZEL_WMIO_PEER points, reads only when told.
class NetworkPeer {
public:
    NetworkPeer() {
        char pattern[] = "/tmp/zeldpeer.XXXXXX";
        m_folder = ::mkdtemp(pattern);
        std::string const path = m_folder + "/peer.sock";
        sockaddr_un address = addressOf(path);
        m_listenFd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listenFd, 4);
        ::setenv(zel::wmio::peer::environmentName, path.c_str(), 1);
    }
    ~NetworkPeer() {
        ::unsetenv(zel::wmio::peer::environmentName);
        if (m_fd >= 0) ::close(m_fd);
        ::close(m_listenFd);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    void accept() { m_fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC); }
    bool write(zel::wmio::peer::Packet const& packet, int flags = 0) {
        std::string const text = zel::wmio::peer::encode(packet);
        return ::send(m_fd, text.data(), text.size(), MSG_NOSIGNAL | flags) == ssize_t(text.size());
    }
    // The next packet, false when none comes within the wait.
    bool read(zel::wmio::peer::Packet& packet, int timeoutMs = 5000) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) != 1) return false;
        std::vector<char> buffer(1 << 18);
        ssize_t n = ::recv(m_fd, buffer.data(), buffer.size(), 0);
        return n > 0 && zel::wmio::peer::decode(std::string(buffer.data(), std::size_t(n)), packet);
    }

private:
    std::string m_folder;
    int m_listenFd = -1;
    int m_fd = -1;
};

class ZeldWmioLimitsTest : public ::testing::Test {
protected:
    ZeldWmioLimitsTest() {
        m_peer.accept();
        zel::wmio::peer::Packet hello;
        EXPECT_TRUE(m_peer.read(hello));
        EXPECT_EQ("hello", hello.verb);
        m_socket = zel::wmio::socket(zel::wmio::familyQmt, zel::wmio::typeRdm, zel::wmio::protocolQmt);
        EXPECT_GE(m_socket, 0) << std::strerror(errno);
        std::uint32_t length = 0;
        unsigned char* own = make_sockaddr_qmt_x(&length, "app", 3, nullptr, 0, nullptr, 0);
        EXPECT_EQ(0, zel::wmio::bind(m_socket, own, length)) << std::strerror(errno);
        free_sockaddr_qmt(own);
        // The network hears that the phone takes the content type now, and how much of it.
        zel::wmio::peer::Packet bound;
        EXPECT_TRUE(m_peer.read(bound));
        EXPECT_EQ("bound", bound.verb);
        EXPECT_EQ("app", bound.field("cid"));
        EXPECT_FALSE(bound.field("buffer").empty());
        unsigned char* to = make_sockaddr_qmt_x(&length, "app", 3, "addr", 4, "2100000A", 8);
        m_to.assign(reinterpret_cast<char*>(to), length);
        free_sockaddr_qmt(to);
    }
    ~ZeldWmioLimitsTest() override { zel::wmio::close(m_socket); }

    ssize_t send(std::size_t size) {
        std::string const payload(size, 'd');
        return zel::wmio::sendto(m_socket, payload.data(), payload.size(), 0, m_to.data(), std::uint32_t(m_to.size()));
    }
    static zel::wmio::peer::Packet delivery(std::string const& ref, std::string const& payload = "x") {
        return {"deliver", {{"ref", ref}, {"cid", "app"}, {"addr", "a"}, {"qual", "q"}}, payload};
    }
    // A datagram from the network for the socket's content type.
    bool deliver(std::string const& ref, std::string const& payload) { return m_peer.write(delivery(ref, payload)); }
    // The peer writes what waits as far as the daemon takes it (it may read nothing for a while).
    void writePending() {
        while (!m_pending.empty() && m_peer.write(m_pending.front(), MSG_DONTWAIT)) m_pending.pop_front();
    }
    // Answers Delivered every datagram the phone's socket holds now; whether there was any.
    bool answerWaiting() {
        std::vector<char> data(16);
        bool any = false;
        for (pollfd p{m_socket, POLLIN, 0}; ::poll(&p, 1, 0) == 1; p.revents = 0) {
            unsigned char source[256];
            std::uint32_t sourceLength = sizeof source;
            if (zel::wmio::recvfrom(m_socket, data.data(), data.size(), MSG_DONTWAIT, source, &sourceLength) < 0) break;
            std::uint32_t id;
            std::memcpy(&id, source + 4, 4);
            EXPECT_EQ(0, accept_rdm(m_socket, id, zel::wmio::acceptDelivered));
            any = true;
        }
        return any;
    }
    // The network reads again: what it gets until that many answers came, the phone answering what
    // reaches it and the peer writing what waited meanwhile; fewer when nothing moves for 10 s.
    std::vector<zel::wmio::peer::Packet> readBack(std::size_t answers) {
        std::vector<zel::wmio::peer::Packet> packets;
        std::size_t answered = 0;
        auto stall = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (answered < answers && std::chrono::steady_clock::now() < stall) {
            writePending();
            zel::wmio::peer::Packet packet;
            bool const moved = answerWaiting();
            if (m_peer.read(packet, 10)) {
                answered += packet.verb == "answer";
                packets.push_back(std::move(packet));
            } else if (!moved) {
                continue;
            }
            stall = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        }
        return packets;
    }
    std::string zeldLog() const {
        std::ifstream log(m_zeld.folder() + "/zeld.log");
        return std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    }
    // The next datagram's payload size (-1 when none comes, with errno set), and its id.
    ssize_t receive(std::uint32_t& id, std::vector<char>& data) {
        pollfd p{m_socket, POLLIN, 0};
        if (::poll(&p, 1, 5000) != 1) return errno = ETIMEDOUT, ssize_t(-1);
        unsigned char source[256];
        std::uint32_t sourceLength = sizeof source;
        ssize_t const size = zel::wmio::recvfrom(m_socket, data.data(), data.size(), 0, source, &sourceLength);
        if (size >= 0) std::memcpy(&id, source + 4, 4);
        return size;
    }

    NetworkPeer m_peer;
    pav::testing::ZeldProcess m_zeld;
    pav::testing::Watchdog m_watchdog{m_zeld.pid()};
    int m_socket = -1;
    std::string m_to;
    std::deque<zel::wmio::peer::Packet> m_pending;
};

}  // namespace

TEST_F(ZeldWmioLimitsTest, PeerThatStopsReadingFillsTheQueueNotTheDaemon) {
    int error = 0;
    for (int i = 0; i < 500 && !error; ++i)
        if (send(60000) < 0) error = errno;
    EXPECT_EQ(zel::wmio::errorQueueFull, error);
    EXPECT_TRUE(RawPeer("/pps/x/alive", O_RDWR | O_CREAT).ok()) << "PPS is served meanwhile";
    // Once the peer reads again, the queue drains and sends pass.
    bool sent = false;
    zel::wmio::peer::Packet packet;
    for (int i = 0; i < 1000 && !sent; ++i) {
        ASSERT_TRUE(m_peer.read(packet));
        sent = send(100) == 100;
    }
    EXPECT_TRUE(sent);
}

// Sends refused while the queue toward the network peer is full, and datagrams answered not
// delivered while a receive buffer is full, each told to their sender, make one log line when
// they begin and one, with their count, when the next is taken.
TEST_F(ZeldWmioLimitsTest, AFullQueueOrBufferSaysOnceWhenItRefusesAndHowMany) {
    int refused = 0;
    for (int i = 0; i < 500 && refused == 0; ++i) refused += send(60000) < 0 && errno == zel::wmio::errorQueueFull;
    ASSERT_EQ(1, refused);
    for (int i = 0; i < 5; ++i) refused += send(60000) < 0;
    zel::wmio::peer::Packet packet;
    bool sent = false;
    while (!sent) {
        ASSERT_TRUE(m_peer.read(packet));
        sent = send(100) == 100;
        refused += !sent;
    }
    int buffer = 600;
    ASSERT_EQ(0, zel::wmio::setsockopt(m_socket, zel::wmio::levelSocket, zel::wmio::optionReceiveBuffer, &buffer,
                                       sizeof buffer));
    // What the queue held goes first.
    do ASSERT_TRUE(m_peer.read(packet));
    while (packet.verb != "bound");
    int const held = 2, notDelivered = 7;
    for (int n = 0; n < held + notDelivered; ++n) ASSERT_TRUE(deliver(std::to_string(n), std::string(300, 'p')));
    for (int n = held; n < held + notDelivered; ++n) {
        ASSERT_TRUE(m_peer.read(packet));
        EXPECT_EQ("notdelivered", packet.field("result")) << n;
    }
    std::vector<char> data(zel::wmio::maxDatagramSize);
    std::uint32_t id = 0;
    ASSERT_EQ(300, receive(id, data));
    ASSERT_EQ(0, accept_rdm(m_socket, id, zel::wmio::acceptDelivered));
    ASSERT_TRUE(m_peer.read(packet));
    ASSERT_EQ("delivered", packet.field("result"));
    ASSERT_TRUE(deliver("again", std::string(300, 'p')));
    ASSERT_EQ(300, receive(id, data)) << "the answer made room";
    auto const count = [this](std::string const& piece) {
        std::string const log = zeldLog();
        int n = 0;
        for (std::size_t at = log.find(piece); at != std::string::npos; at = log.find(piece, at + 1)) ++n;
        return n;
    };
    // The daemon logs the last line as it takes that datagram, which may reach the app first.
    std::string const taken = "app takes datagrams again, after answering ";
    for (auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         count(taken) == 0 && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(1, count("the queue toward the network peer is full")) << zeldLog();
    EXPECT_EQ(1, count("takes sends again, after refusing " + std::to_string(refused) + "\n")) << zeldLog();
    EXPECT_EQ(1, count("the receive buffer of a socket of content type app is full")) << zeldLog();
    EXPECT_EQ(1, count(taken + std::to_string(notDelivered) + " not delivered")) << zeldLog();
}

// Datagrams for an owner that reads nothing wait in the daemon, in order, up to the receive buffer
// it set, many more than the kernel's pair holds; past the buffer they are not delivered, until
// answers make room again.
TEST_F(ZeldWmioLimitsTest, ReceivedDatagramsWaitUpToTheReceiveBuffer) {
    constexpr int taken = 2000, payloadSize = 300;
    int buffer = taken * payloadSize;
    ASSERT_EQ(0, zel::wmio::setsockopt(m_socket, zel::wmio::levelSocket, zel::wmio::optionReceiveBuffer, &buffer,
                                       sizeof buffer));
    zel::wmio::peer::Packet bound;
    ASSERT_TRUE(m_peer.read(bound));
    EXPECT_EQ("bound", bound.verb);
    EXPECT_EQ(std::to_string(buffer), bound.field("buffer")) << "the bound socket's new buffer";
    auto const deliverNumber = [this](int n) {
        std::string payload = std::to_string(n);
        payload.resize(payloadSize, '.');
        return deliver(std::to_string(n), payload);
    };
    for (int n = 0; n < taken + 3; ++n) ASSERT_TRUE(deliverNumber(n));
    zel::wmio::peer::Packet packet;
    for (int n = taken; n < taken + 3; ++n) {
        ASSERT_TRUE(m_peer.read(packet));
        EXPECT_EQ("answer", packet.verb);
        EXPECT_EQ(std::to_string(n), packet.field("ref"));
        EXPECT_EQ("notdelivered", packet.field("result"));
    }
    std::vector<char> data(zel::wmio::maxDatagramSize);
    std::uint32_t id = 0;
    std::uint32_t firstId = 0;
    for (int n = 0; n < taken; ++n) {
        ASSERT_EQ(payloadSize, receive(id, data)) << n;
        ASSERT_EQ(std::to_string(n), std::string(data.data(), std::to_string(n).size())) << "in order";
        if (n == 0) firstId = id;
    }
    ASSERT_TRUE(deliverNumber(taken + 3));
    ASSERT_TRUE(m_peer.read(packet));
    EXPECT_EQ("notdelivered", packet.field("result")) << "read is not answered: the buffer is still full";
    ASSERT_EQ(0, accept_rdm(m_socket, firstId, zel::wmio::acceptDelivered));
    ASSERT_TRUE(m_peer.read(packet));
    EXPECT_EQ("0", packet.field("ref"));
    EXPECT_EQ("delivered", packet.field("result"));
    ASSERT_TRUE(deliverNumber(taken + 4));
    EXPECT_EQ(payloadSize, receive(id, data)) << "the answer made room";
}

// A datagram's answer is checked as it is made: only a datagram read and not yet answered, with a
// known status, takes one. The answers reach the network in the order they were made, ahead of a
// datagram sent after them.
TEST_F(ZeldWmioLimitsTest, AnAnswerIsCheckedAsItIsMadeAndGoesOutInOrder) {
    std::vector<char> data(16);
    std::uint32_t first = 0, second = 0;
    ASSERT_TRUE(deliver("r1", "one"));
    ASSERT_TRUE(deliver("r2", "two"));
    ASSERT_EQ(3, receive(first, data));
    ASSERT_EQ(3, receive(second, data));
    struct Case {
        std::uint32_t id;
        int status;
        int result;
        int error;
    };
    for (Case const& c : {Case{second + 100, zel::wmio::acceptDelivered, -1, zel::wmio::errorNotOutstanding},
                          Case{first, 3, -1, EINVAL}, Case{second, zel::wmio::acceptNotDelivered, 0, 0},
                          Case{second, zel::wmio::acceptDelivered, -1, zel::wmio::errorNotOutstanding},
                          Case{first, zel::wmio::acceptDelivered, 0, 0}}) {
        errno = 0;
        EXPECT_EQ(c.result, accept_rdm(m_socket, c.id, c.status)) << c.id << " " << c.status;
        EXPECT_EQ(c.error, c.result == 0 ? 0 : errno) << c.id << " " << c.status;
    }
    ASSERT_EQ(1, send(1));
    zel::wmio::peer::Packet packet;
    for (auto const& [verb, ref, result] : {std::tuple{"answer", "r2", "notdelivered"},
                                            std::tuple{"answer", "r1", "delivered"}, std::tuple{"send", "", ""}}) {
        ASSERT_TRUE(m_peer.read(packet));
        EXPECT_EQ(verb, packet.verb);
        if (*ref) {
            EXPECT_EQ(ref, packet.field("ref"));
        }
        EXPECT_EQ(result, packet.field("result"));
    }
}

// An answer is owed to the network, which offers its datagram again only on one: the queue toward
// it, full of datagrams, still keeps every answer (however long its reference), the socket stays,
// and once the network reads, each answer reaches it once, in order, after what waited before it.
// The first answer takes the queue past its limit: the daemon then reads no more of the peer's
// deliveries, which wait on its side until it reads again.
TEST_F(ZeldWmioLimitsTest, AnswersWaitInTheFullQueueAndReachTheNetworkInOrder) {
    std::size_t queued = 0;
    while (send(60000) > 0) ++queued;
    ASSERT_EQ(zel::wmio::errorQueueFull, errno);
    // Answers carry their datagram's reference: long ones pass the allowance of the daemon's own packets.
    std::string const longRef(60000, 'r');
    constexpr std::size_t answers = 100;
    for (std::size_t n = 0; n < answers; ++n) m_pending.push_back(delivery(longRef + std::to_string(n)));
    writePending();
    std::vector<char> data(16);
    std::uint32_t id = 0;
    ASSERT_EQ(1, receive(id, data)) << std::strerror(errno);
    ASSERT_EQ(0, accept_rdm(m_socket, id, zel::wmio::acceptDelivered)) << std::strerror(errno);
    std::vector<zel::wmio::peer::Packet> const packets = readBack(answers);
    ASSERT_EQ(queued + answers, packets.size());
    for (std::size_t n = 0; n < queued; ++n) EXPECT_EQ("send", packets[n].verb) << n;
    for (std::size_t n = 0; n < answers; ++n) {
        zel::wmio::peer::Packet const& answer = packets[queued + n];
        EXPECT_EQ("answer", answer.verb);
        EXPECT_EQ(longRef + std::to_string(n), answer.field("ref")) << n;
        EXPECT_EQ("delivered", answer.field("result"));
    }
    // Nothing more: each answer once.
    zel::wmio::peer::Packet packet;
    EXPECT_FALSE(m_peer.read(packet)) << packet.verb;
    EXPECT_EQ(1, send(1)) << "the socket serves on: " << std::strerror(errno);
}

// A network peer that delivers datagrams with references of a kilobyte and reads nothing, while the
// phone answers each: the answers, which repeat the references, fill the queue toward the peer past
// its limit. The daemon then reads nothing more from the peer (whose deliveries wait on its side),
// so that its memory stays bounded; once the peer reads again, every answer reaches it once, in order.
TEST_F(ZeldWmioLimitsTest, APeerThatReadsNothingIsReadNoMoreOnceItsAnswersFillTheQueue) {
    auto const rssKb = [this] {
        std::ifstream status("/proc/" + std::to_string(m_zeld.pid()) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
        return 0L;
    };
    std::string const reference(1024, 'r');
    long const before = rssKb();
    // Without the push-back, a hundred thousand answers would take the daemon past 200 MB.
    constexpr std::size_t most = 100000;
    std::size_t written = 0;
    bool paused = false;
    while (written < most) {
        bool const taken = m_peer.write(delivery(reference + std::to_string(written)), MSG_DONTWAIT);
        written += taken;
        answerWaiting();
        if (!taken || written % 256 == 0)
            paused = zeldLog().find("nothing more is read from the peer") != std::string::npos;
        // Pushed back: the daemon reads nothing, and the peer's side is full.
        if (paused && !taken) break;
    }
    long const grown = rssKb() - before;
    std::printf("the peer wrote %zu deliveries before it was pushed back; zeld grew %ld KB\n", written, grown);
    EXPECT_TRUE(paused);
    EXPECT_LT(written, most / 10) << "the daemon kept reading the peer";
    // A sanitized daemon's freed blocks wait in the sanitizer's quarantine, and count in.
    EXPECT_LT(grown, 64L * 1024);
    std::vector<zel::wmio::peer::Packet> const packets = readBack(written);
    ASSERT_EQ(written, packets.size());
    for (std::size_t n = 0; n < written; ++n) {
        ASSERT_EQ("answer", packets[n].verb);
        ASSERT_EQ(reference + std::to_string(n), packets[n].field("ref"));
        EXPECT_EQ("delivered", packets[n].field("result")) << n;
    }
    zel::wmio::peer::Packet packet;
    EXPECT_FALSE(m_peer.read(packet)) << packet.verb;
}

// Delivery reports for an owner that reads none for a while wait in the daemon, in order, many more
// than its report end holds: the transport sends each report once. Datagrams waiting for it beside
// them, read first, leave them waiting.
TEST_F(ZeldWmioLimitsTest, ReportsWaitForAnOwnerThatReadsThemLate) {
    constexpr std::uint32_t count = 3000;
    std::string to = m_to;
    to[3] = char(to[3] | 2);  // a report wanted
    for (std::uint32_t id = 1; id <= count; ++id) {
        std::memcpy(&to[4], &id, 4);
        ASSERT_EQ(1, zel::wmio::sendto(m_socket, "x", 1, 0, to.data(), std::uint32_t(to.size())));
        zel::wmio::peer::Packet sent;
        ASSERT_TRUE(m_peer.read(sent));
        ASSERT_EQ("send", sent.verb);
        ASSERT_TRUE(m_peer.write(
            {"report",
             {{"ref", sent.field("ref")}, {"status", std::to_string(zel::wmio::statusDelivered)}, {"error", "0"}},
             {}}));
    }
    constexpr int datagrams = 1000;
    for (int n = 0; n < datagrams; ++n)
        ASSERT_TRUE(m_peer.write({"deliver",
                                  {{"ref", std::to_string(n)}, {"cid", "app"}, {"addr", "a"}, {"qual", "q"}},
                                  std::string(100, 'd')}));
    std::vector<char> data(zel::wmio::maxDatagramSize);
    for (int n = 0; n < datagrams; ++n) {
        pollfd p{m_socket, POLLIN, 0};
        ASSERT_EQ(1, ::poll(&p, 1, 5000)) << n;
        ASSERT_EQ(100, zel::wmio::recvfrom(m_socket, data.data(), data.size(), 0, nullptr, nullptr));
    }
    // Read from a thread: a report lost would leave the wait blocked until the socket closes.
    auto reports = std::async(std::launch::async, [this] {
        std::vector<std::uint32_t> ids;
        sockrdm_dests record{};
        while (ids.size() < count && sockrdm_dests_wait(m_socket, &record) == 0) {
            EXPECT_EQ(zel::wmio::statusDelivered, record.status);
            ids.push_back(record.id);
            sockrdm_dests_free(&record);
        }
        return ids;
    });
    if (reports.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "reports are missing";
        zel::wmio::close(m_socket);  // wakes the wait
        m_socket = -1;
        reports.wait();
        return;
    }
    std::vector<std::uint32_t> expected(count);
    std::iota(expected.begin(), expected.end(), 1u);
    EXPECT_EQ(expected, reports.get());
}

TEST_F(ZeldWmioLimitsTest, OversizedDatagramIsRefused) {
    EXPECT_EQ(-1, send(zel::wmio::maxDatagramSize + 1));
    EXPECT_EQ(EMSGSIZE, errno);
    ASSERT_EQ(ssize_t(zel::wmio::maxDatagramSize), send(zel::wmio::maxDatagramSize));
    zel::wmio::peer::Packet packet;
    ASSERT_TRUE(m_peer.read(packet));
    EXPECT_EQ("send", packet.verb);
    EXPECT_EQ(zel::wmio::maxDatagramSize, packet.payload.size()) << "the largest datagram travels whole";
}

TEST_F(ZeldWmioLimitsTest, EmptyRequestIsRefusedAndTheConnectionKept) {
    sockaddr_un address = addressOf(m_zeld.folder() + "/" + zel::wmio::socketName);
    int control = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    ASSERT_EQ(0, ::connect(control, reinterpret_cast<sockaddr*>(&address), sizeof address));
    std::uint32_t answer = 0;
    ASSERT_EQ(0, ::send(control, "", 0, MSG_NOSIGNAL));
    ASSERT_EQ(ssize_t(sizeof answer), ::recv(control, &answer, sizeof answer, 0));
    EXPECT_EQ(std::uint32_t(EINVAL), answer);
    char const keyId[] = {zel::wmio::detail::opKeyId, 'k'};
    ASSERT_EQ(2, ::send(control, keyId, 2, MSG_NOSIGNAL));
    ASSERT_EQ(ssize_t(sizeof answer), ::recv(control, &answer, sizeof answer, 0)) << "the connection stays";
    EXPECT_EQ(std::uint32_t(EBADF), answer) << "no socket opened on it yet";
    ::close(control);
}
