// The e-mail stand-in's link between phones: the mail between two daemons, the socket an address
// and a phone name, and a mail that reaches each phone of its address.
#include "platform/zeld/email/Service.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace zel::zeld::email {
namespace {

TEST(EmailServiceTest, AnAddressAndAPhoneNameOneSocketInTheAddresssFolderOnly) {
    struct Case {
        char const* address;
        char const* phone;
        char const* socket;
    } const cases[] = {
        {"bob@b.example", "0b0b0c02", "/l/bob@b.example/0b0b0c02"},
        {"../x", "0b0b0c02", ""},
        {"a/b", "0b0b0c02", ""},
        {".hidden", "0b0b0c02", ""},
        {"", "0b0b0c02", ""},
        {"bob@b.example", "..", ""},
        {"bob@b.example", "p/q", ""},
        {"bob@b.example", "", ""},
    };
    for (Case const& c : cases) EXPECT_EQ(c.socket, Service::linkSocket("/l", c.address, c.phone)) << c.address;
    EXPECT_EQ("", Service::linkSocket("", "bob@b.example", "0b0b0c02"));
    EXPECT_EQ("", Service::linkSocket("/l", std::string(200, 'a'), "0b0b0c02"));
}

// Two phones of one address, one of another: a mail to the address reaches both of its phones, and
// each phone's address is found by its name.
TEST(EmailServiceTest, AMailReachesEveryPhoneOfItsAddress) {
    char made[] = "/tmp/email-link-XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(made));
    std::string const link = std::string(made) + "/email";
    struct Listener {
        std::string address;
        std::string phone;
        int fd = -1;
    };
    Listener listeners[] = {
        {"ann@a.example", "0a000001"}, {"ann@a.example", "0a000002"}, {"bob@b.example", "0b000001"}};
    ::mkdir(link.c_str(), 0700);
    for (Listener& listener : listeners) {
        ::mkdir(link::folderOf(link, listener.address).c_str(), 0700);
        std::string const path = Service::linkSocket(link, listener.address, listener.phone);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size());
        listener.fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ASSERT_EQ(0, ::bind(listener.fd, reinterpret_cast<sockaddr*>(&address), sizeof address)) << path;
        EXPECT_EQ(listener.address, link::addressOf(link, listener.phone));
    }
    EXPECT_EQ("", link::addressOf(link, "0c000001"));
    link::send(link, Service::Mail{"server@example.org", "ann@a.example", "Hello", "text/plain", "body"});
    for (Listener const& listener : listeners) {
        char bytes[256];
        ssize_t const n = ::recv(listener.fd, bytes, sizeof bytes, 0);
        Service::Mail mail;
        bool const got = n > 0 && Service::decode(std::string(bytes, std::size_t(n)), mail);
        EXPECT_EQ(listener.address == "ann@a.example", got) << listener.phone;
        if (got) {
            EXPECT_EQ("Hello", mail.subject);
        }
        ::close(listener.fd);
        ::unlink(Service::linkSocket(link, listener.address, listener.phone).c_str());
        ::rmdir(link::folderOf(link, listener.address).c_str());
    }
    ::rmdir(link.c_str());
    ::rmdir(made);
}

TEST(EmailServiceTest, LinkedMailsKeepEveryByte) {
    Service::Mail const mail{"ann@a", "bob@b", "subject: 1\n2", "text/plain", std::string("12:\0\r\nbody", 10)};
    std::string const bytes = Service::encode(mail);
    Service::Mail read;
    ASSERT_TRUE(Service::decode(bytes, read));
    EXPECT_EQ(mail.from, read.from);
    EXPECT_EQ(mail.to, read.to);
    EXPECT_EQ(mail.subject, read.subject);
    EXPECT_EQ(mail.contentType, read.contentType);
    EXPECT_EQ(mail.content, read.content);
    for (std::string const& broken :
         {bytes.substr(0, bytes.size() - 1), bytes + "x", std::string("5:ab"), std::string("x:"), std::string("")})
        EXPECT_FALSE(Service::decode(broken, read)) << broken;
}

}  // namespace
}  // namespace zel::zeld::email
