// The URI helpers as one table of (function, input, expected), the random ids over the system's
// generator and over an injected source, and the invitation target.
#include "pav/InvitationProperties.h"
#include "pav/RandomUtil.h"
#include "pav/UserUri.h"

#include <gtest/gtest.h>

#include <QtCore/QSet>

#include <functional>
#include <limits>
#include <map>

namespace pav {
namespace {

namespace U = UserUri;

QString yesNo(bool b) { return b ? "yes" : "no"; }

const std::map<QString, std::function<QString(const QString&)>> functions = {
    {"conversationUri", U::conversationUri},
    {"invitationIdUri", U::invitationIdUri},
    {"pinUri", U::pinUri},
    {"groupContactUri", U::groupContactUri},
    {"userUri0", [](const QString& v) { return U::userUri(0, v); }},
    {"userUri1", [](const QString& v) { return U::userUri(1, v); }},
    {"userUri2", [](const QString& v) { return U::userUri(2, v); }},
    {"userUri3", [](const QString& v) { return U::userUri(3, v); }},
    {"userUri4", [](const QString& v) { return U::userUri(4, v); }},
    {"userUri5", [](const QString& v) { return U::userUri(5, v); }},
    {"userUri-1", [](const QString& v) { return U::userUri(-1, v); }},
    {"canonicalUser", [](const QString& v) { return U::canonicalUri(v, true); }},
    {"canonicalInvitation", [](const QString& v) { return U::canonicalUri(v, false); }},
    {"isRequestUri", [](const QString& v) { return yesNo(U::isRequestUri(v)); }},
    {"isUserUri", [](const QString& v) { return yesNo(U::isUserUri(v)); }},
    {"isPin", [](const QString& v) { return yesNo(U::isPin(v)); }},
    {"isEmailUri", [](const QString& v) { return yesNo(U::isEmailUri(v)); }},
    {"isPinUri", [](const QString& v) { return yesNo(U::isPinUri(v)); }},
    {"userKey", U::userKey},
    {"pinFromUri", U::pinFromUri},
    {"pinFromUserUri", U::pinFromUserUri},
    {"pinFromGroupContactUri", U::pinFromGroupContactUri},
    {"invitationIdFromUri", U::invitationIdFromUri},
    {"conversationIdFromUri", U::conversationIdFromUri},
    {"emailFromUri", U::emailFromUri},
};

struct Row {
    const char* function;
    const char* input;
    const char* expected;
};

const Row rows[] = {
    // Builders.
    {"conversationUri", "abc", "pavpim://conversation/abc"},
    {"invitationIdUri", "42", "pavpim://invitationid/42"},
    {"pinUri", "2B3C4D5E", "pavpim://pin/2b3c4d5e"},
    {"groupContactUri", "2b3c4d5e", "tuqpim://groupContact/2B3C4D5E"},
    {"userUri0", "2b3c4d5e", "pavpim://user/pin/2b3c4d5e"},
    {"userUri1", "acc", "pavpim://user/wmid/acc"},
    {"userUri2", "17", "pavpim://user/contact/17"},
    {"userUri3", "a@b.c", "pavpim://user/email/a@b.c"},
    {"userUri4", "x", ""},
    {"userUri5", "x", ""},
    {"userUri-1", "x", ""},
    {"canonicalUser", "pavpim://pin/2b3c4d5e", "pavpim://user/pin/2B3C4D5E"},
    {"canonicalUser", "pavpim://invitation/pin/ab", "pavpim://user/pin/ab"},
    {"canonicalInvitation", "pavpim://user/email/a@b.c", "pavpim://invitation/email/a@b.c"},
    {"canonicalInvitation", "tuqpim://groupContact/X", "pavpim://invitation/"},
    // Keys: each prefix, in its order.
    {"userKey", "pavpim://user/pin/2b3c4d5e", "pin/2b3c4d5e"},
    {"userKey", "pavpim://request/7", "7"},
    {"userKey", "pavpim://invitation/pin/2b3c4d5e", "pin/2b3c4d5e"},
    {"userKey", "pavpim://pin/2b3c4d5e", "pin/2B3C4D5E"},
    {"userKey", "pavpim://contact/17", "/17"},
    {"userKey", "pavpim://wmid/acc", "/acc"},
    {"userKey", "pavpim://invitationid/42", ""},
    {"userKey", "tuqpim://groupContact/2B3C4D5E", ""},
    {"userKey", "tuqpim://user/pin/2b3c4d5e", ""},
    {"userKey", "PAVPIM://user/pin/2b3c4d5e", ""},
    {"userKey", "", ""},
    // Tests.
    {"isRequestUri", "pavpim://request/7", "yes"},
    {"isRequestUri", "pavpim://invitation/x", "yes"},
    {"isRequestUri", "pavpim://invitationid/x", "no"},
    {"isUserUri", "pavpim://request/7", "no"},
    {"isUserUri", "pavpim://invitation/pin/x", "no"},
    {"isUserUri", "pavpim://invitationid/4", "no"},
    {"isUserUri", "pavpim://user/pin/x", "yes"},
    {"isUserUri", "pavpim://pin/x", "yes"},
    {"isUserUri", "pavpim://contact", "no"},
    {"isUserUri", "tuqpim://groupContact/X", "no"},
    {"isPin", "2b3C4d5E", "yes"},
    {"isPin", "01234567", "yes"},
    {"isPin", "ABCDEF00", "yes"},
    {"isPin", "2b3c4d5", "no"},
    {"isPin", "2b3c4d5e6", "no"},
    {"isPin", "2b3c4d5g", "no"},
    {"isPin", "2b3c4d5G", "no"},
    {"isPin", "2b3c 4d5", "no"},
    {"isPin", "", "no"},
    {"isEmailUri", "pavpim://user/email/a@b.c", "yes"},
    {"isEmailUri", "pavpim://user/pin/a", "no"},
    {"isPinUri", "tuqpim://x/pin/a", "yes"},
    {"isPinUri", "pavpim://pin", "no"},
    // Parsers.
    {"pinFromUri", "", ""},
    {"pinFromUri", "pavpim://user/email/a@b.c", ""},
    {"pinFromUri", "pavpim://pin/2b3c4d5e", "2B3C4D5E"},
    {"pinFromUri", "pavpim://user/pin/2b3c4d5e", "2b3c4d5e"},
    {"pinFromUserUri", "pavpim://user/pin/2B3c4d5e", "2B3c4d5e"},
    {"pinFromUserUri", "pavpim://pin/2b3c4d5e", ""},
    {"pinFromGroupContactUri", "tuqpim://groupContact/2B3C4D5E", "2B3C4D5E"},
    {"pinFromGroupContactUri", "tuqpim://groupcontact/2B3C4D5E", ""},
    {"invitationIdFromUri", "pavpim://invitationid/42", "42"},
    {"invitationIdFromUri", "pavpim://conversation/abc", "-1"},
    {"invitationIdFromUri", "", "-1"},
    {"conversationIdFromUri", "pavpim://conversation/abc", "abc"},
    {"conversationIdFromUri", "pavpim://user/abc", ""},
    {"emailFromUri", "pavpim://user/email/a@b.c", "a@b.c"},
    {"emailFromUri", "tuqpim://user/email/a@b.c", "a@b.c"},
    {"emailFromUri", "0123456789012345678901/email/x", "01/email/x"},
    {"emailFromUri", "pavpim://user/pin/a", ""},
};

TEST(UserUriTest, EveryHelperAsATable) {
    for (const Row& row : rows)
        EXPECT_EQ(functions.at(row.function)(row.input), QString(row.expected))
            << row.function << "(" << row.input << ")";
}

TEST(UserUriTest, TheInvitationTarget) {
    const InvitationProperties pin(UserUri::Pin, "2b3c4d5e", "hi", -1);
    EXPECT_FALSE(pin.hasCategory());
    EXPECT_EQ(pin.userUri(), "pavpim://user/pin/2b3c4d5e");
    EXPECT_EQ(pin.securityQuestion(), "");
    const InvitationProperties email(UserUri::Email, "a@b.c", "hi", "q", "a", "Ann", 0);
    EXPECT_TRUE(email.hasCategory());
    EXPECT_EQ(email.userUri(), "pavpim://user/email/a@b.c");
    EXPECT_EQ(email.nickname(), "Ann");
    EXPECT_EQ(InvitationProperties(5, "x", "", 3).userUri(), "");
}

class RandomUtilTest : public ::testing::Test {
protected:
    ~RandomUtilTest() override { RandomUtil::setSource({}); }
};

TEST_F(RandomUtilTest, ConversationUrisAreThirtyCharactersOfAToYAndDoNotRepeat) {
    QSet<QString> seen;
    for (int i = 0; i < 10000; ++i) {
        const QString uri = RandomUtil::newConversationUri();
        ASSERT_EQ(uri.size(), 30) << uri.toStdString();
        ASSERT_TRUE(uri.startsWith("pavpim://conversation/"));
        for (const QChar c : uri.mid(22)) ASSERT_TRUE(c >= 'a' && c <= 'y') << uri.toStdString();
        seen.insert(uri);
    }
    EXPECT_EQ(seen.size(), 10000);
}

TEST_F(RandomUtilTest, SixtyFourBitValuesAreNeverNegative) {
    for (int i = 0; i < 1000; ++i) ASSERT_GE(RandomUtil::random64(), 0);
    // The source's own values, the sign bit cleared; no overflow on the most negative one.
    const quint64 values[] = {quint64(std::numeric_limits<qint64>::min()), ~quint64(0), 0, 0x123456789abcdefULL,
                              0xfedcba9876543210ULL};
    const qint64 expected[] = {0, std::numeric_limits<qint64>::max(), 0, 0x123456789abcdefLL, 0x7edcba9876543210LL};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const quint64 value = values[i];
        RandomUtil::setSource([value] { return value; });
        EXPECT_EQ(RandomUtil::random64(), expected[i]) << i;
        EXPECT_EQ(RandomUtil::random32(), quint32(quint64(expected[i]) & 0xffffffffu)) << i;
    }
    // Letters from the source: a plus the value modulo 25.
    quint64 next = 24;
    RandomUtil::setSource([&next] { return next++; });
    EXPECT_EQ(RandomUtil::newConversationUri(), "pavpim://conversation/yabcdefg");
}

}  // namespace
}  // namespace pav
