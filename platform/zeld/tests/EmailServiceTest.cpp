// The e-mail stand-in's link between phones: the mail between two daemons and the socket an
// address names.
#include "platform/zeld/email/Service.h"

#include <gtest/gtest.h>

namespace zel::zeld::email {
namespace {

TEST(EmailServiceTest, AddressesNameOneFileOfTheLinkFolderOnly) {
    std::pair<char const*, char const*> const cases[] = {
        {"bob@b.example", "/l/bob@b.example"}, {"../x", ""}, {"a/b", ""}, {".hidden", ""}, {"", ""}};
    for (auto const& [address, socket] : cases) EXPECT_EQ(socket, Service::linkSocket("/l", address)) << address;
    EXPECT_EQ("", Service::linkSocket("", "bob@b.example"));
    EXPECT_EQ("", Service::linkSocket("/l", std::string(200, 'a')));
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
