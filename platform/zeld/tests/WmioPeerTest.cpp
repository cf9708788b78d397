// The packets between zeld and its network peer, zeld's status object without a peer, and a peer
// that comes after zeld and the sockets bound before it.
#include "platform/wmio/peer.h"

#include "platform/pps/client.h"
#include "platform/wmio/wmio.h"
#include "platform/zeld/testing/ZeldProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

using zel::wmio::peer::Packet;

TEST(WmioPeerTest, PacketsRoundTrip) {
    Packet const packets[] = {
        {"send", {{"ref", "1"}, {"to", "A,B"}, {"key", ""}}, std::string("\0\n\nbinary", 9)},
        {"hello", {{"pin", "2100000A"}}, ""},
        {"status", {{"rcp", "0x03 connected"}}, ""},
    };
    for (auto const& packet : packets) {
        Packet decoded;
        ASSERT_TRUE(zel::wmio::peer::decode(zel::wmio::peer::encode(packet), decoded));
        EXPECT_EQ(packet.verb, decoded.verb);
        EXPECT_EQ(packet.fields, decoded.fields);
        EXPECT_EQ(packet.payload, decoded.payload);
    }
    EXPECT_EQ("send\nkey=\nref=1\nto=A,B\n\n",
              zel::wmio::peer::encode(Packet{"send", {{"ref", "1"}, {"to", "A,B"}, {"key", ""}}, ""}));
    Packet out;
    for (char const* bad : {"", "\nx=1\n\n", "verb\nx=1\n", "verb"})
        EXPECT_FALSE(zel::wmio::peer::decode(bad, out)) << bad;
    ASSERT_TRUE(zel::wmio::peer::decode("verb\n\n", out));
    EXPECT_EQ("", out.field("missing"));
}

TEST(WmioPeerTest, WithoutAPeerTheTransportIsDisconnected) {
    ::unsetenv(zel::wmio::peer::environmentName);
    pav::testing::ZeldProcess zeld;
    int fd = zel::pps::open(zel::wmio::peer::statusPath, O_RDONLY);
    ASSERT_GE(fd, 0);
    char buffer[256];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    EXPECT_EQ("@status\nrcp_status::0x01 disconnected\n", std::string(buffer, n > 0 ? std::size_t(n) : 0));
}

// The daemon starts before its peer (or finds its queue full): it keeps trying, with no client asking.
// A transport socket bound meanwhile is announced to the peer once it is reached.
TEST(WmioPeerTest, APeerThatComesLaterIsReached) {
    char folder[] = "/tmp/wmiopeer.XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    std::string const path = std::string(folder) + "/peer.sock";
    ::setenv(zel::wmio::peer::environmentName, path.c_str(), 1);
    pav::testing::ZeldProcess zeld;
    ::unsetenv(zel::wmio::peer::environmentName);
    int const socket = zel::wmio::socket(zel::wmio::familyQmt, zel::wmio::typeRdm, zel::wmio::protocolQmt);
    ASSERT_GE(socket, 0) << std::strerror(errno);
    std::uint32_t length = 0;
    unsigned char* own = make_sockaddr_qmt_x(&length, "app", 3, nullptr, 0, nullptr, 0);
    ASSERT_EQ(0, zel::wmio::bind(socket, own, length)) << std::strerror(errno);
    free_sockaddr_qmt(own);

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    int listener = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    pollfd waiting{listener, POLLIN, 0};
    ASSERT_EQ(::poll(&waiting, 1, 30000), 1) << "zeld never tried again";
    int connection = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(connection, 0);
    char buffer[512];
    ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    Packet hello;
    ASSERT_TRUE(zel::wmio::peer::decode(std::string(buffer, n > 0 ? std::size_t(n) : 0), hello));
    EXPECT_EQ("hello", hello.verb);
    pollfd more{connection, POLLIN, 0};
    ASSERT_EQ(1, ::poll(&more, 1, 30000));
    n = ::recv(connection, buffer, sizeof buffer, 0);
    Packet bound;
    ASSERT_TRUE(zel::wmio::peer::decode(std::string(buffer, n > 0 ? std::size_t(n) : 0), bound));
    EXPECT_EQ("bound", bound.verb);
    EXPECT_EQ("app", bound.field("cid"));
    zel::wmio::close(socket);
    ::close(connection);
    ::close(listener);
    ::unlink(path.c_str());
    ::rmdir(folder);
}
