#include "pavcore/core/data/CollateralChanges.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/tests/StoreFixture.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/exceptions.h"

#include <boost/optional/optional_io.hpp>

namespace pav::test {
namespace {

using data::User;
using orv::pin::Pin;

class UserLookupTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        m_regIdUser = addUser("100", {"00000011"});
        m_ecoUser = addUser("null", {"00000021", "00000022"}, "'eco-2'");
        m_emailUser = addUser("null", {}, "null", "'Three@example.com'");
        m_nfcUser = addUser("null", {"00000041"}, "null", "null", "44");
        m_pinUser = addUser("null", {"00000051"});
        m_fullUser = addUser("600", {"00000061", "00000062", "00000063"}, "'eco-6'", "'six@example.com'", "66");
    }

    long long m_regIdUser = 0, m_ecoUser = 0, m_emailUser = 0, m_nfcUser = 0, m_pinUser = 0, m_fullUser = 0;
};

struct LookupCase {
    char const* name;
    boost::optional<std::int64_t> regId;
    boost::optional<std::string> wmidEcoId;
    boost::optional<std::string> email;
    boost::optional<std::int32_t> nfcCookie;
    std::vector<char const*> pins;
    bool exact;
    // Index into the users of the fixture (0 regId, 1 eco, 2 email, 3 nfc, 4 pin, 5 full); -1 not found.
    int partialResult;
    int exactResult;
};

LookupCase const lookupCases[] = {
    {"regId alone", 100, {}, {}, {}, {}, false, 0, -1},
    {"regId and its PIN", 100, {}, {}, {}, {"00000011"}, false, 0, 0},
    {"unknown regId, known PIN", 999, {}, {}, {}, {"00000051"}, false, 4, -1},
    {"account id and both PINs", {}, std::string("eco-2"), {}, {}, {"00000021", "00000022"}, false, 1, 1},
    {"account id and one of two PINs", {}, std::string("eco-2"), {}, {}, {"00000021"}, false, 1, -1},
    {"e-mail", {}, {}, std::string("three@EXAMPLE.com"), {}, {}, false, 2, 2},
    {"NFC cookie and PIN", {}, {}, {}, 44, {"00000041"}, false, 3, 3},
    {"PIN alone", {}, {}, {}, {}, {"00000051"}, false, 4, 4},
    {"PIN of a user with a registration id", {}, {}, {}, {}, {"00000011"}, false, 0, -1},
    {"PINs of two users", {}, {}, {}, {}, {"00000011", "00000051"}, false, 0, -1},
    {"unowned and owned PIN", {}, {}, {}, {}, {"00000001", "00000051"}, false, 4, -1},
    {"unknown PIN", {}, {}, {}, {}, {"0000ffff"}, false, -1, -1},
    {"all identities of the full user",
     600,
     std::string("eco-6"),
     std::string("six@example.com"),
     66,
     {"00000061", "00000062", "00000063"},
     false,
     5,
     5},
    {"full user's PINs only", {}, {}, {}, {}, {"00000061", "00000062", "00000063"}, false, 5, -1},
    {"regId and a conflicting account id", 600, std::string("eco-2"), {}, {}, {"00000021"}, false, 1, -1},
};

TEST_F(UserLookupTest, partialAndExactMatrixOverIdentitiesAndPins) {
    long long const users[] = {m_regIdUser, m_ecoUser, m_emailUser, m_nfcUser, m_pinUser, m_fullUser};
    for (auto const& c : lookupCases) {
        User::Fields fields;
        fields.regId = c.regId;
        fields.wmidEcoId = c.wmidEcoId;
        fields.email = c.email;
        fields.nfcCookie = c.nfcCookie;
        for (char const* pin : c.pins) fields.pins.insert(Pin(pin));
        for (bool exact : {false, true}) {
            int const expected = exact ? c.exactResult : c.partialResult;
            SCOPED_TRACE(std::string(c.name) + (exact ? " (exact)" : " (partial)"));
            if (expected < 0) {
                EXPECT_THROW(User(database(), fields, User::Match{exact, false}), data::not_found);
            } else {
                User user(database(), fields, User::Match{exact, false});
                EXPECT_EQ(user.id(), users[expected]);
                EXPECT_FALSE(user.created());
            }
        }
    }
    EXPECT_EQ(count("Users"), 7);
}

TEST_F(UserLookupTest, notFoundTextNamesTheFields) {
    User::Fields fields;
    fields.pins.insert(Pin("0000ffff"));
    try {
        User user(database(), fields, User::Match{true, false});
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ(e.what(), "pav::data::not_found: User not found for pav::data::User::Fields[p=(0000ffff)]");
    }
}

TEST_F(UserLookupTest, exactLookupByPinsOfTwoUsersLogsBothIds) {
    zel::slog::SlogCapture capture;
    orv::log::detail::setThreshold(7);
    User::Fields fields;
    fields.pins = {Pin("00000021"), Pin("00000051")};
    EXPECT_THROW(User(database(), fields, User::Match{true, false}), data::not_found);
    EXPECT_TRUE(capture.contains("pav::data::User: PIN=00000051 found but userId=." + std::to_string(m_pinUser) +
                                 " doesn't match previous userId=" + std::to_string(m_ecoUser)));
}

TEST_F(UserLookupTest, lookupWithoutIdentitiesIsRefused) {
    User::Fields fields;
    fields.setDisplayName("x");
    try {
        User user(database(), fields, User::Match{false, true});
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ(e.what(),
                     "orv::db::db_error: Refusing to lookup/create User without any identities; "
                     "pav::data::User::Fields[dn=x]");
    }
}

TEST_F(UserLookupTest, createsAMissingUserWithItsIdentitiesAndValues) {
    User::Fields fields;
    fields.regId = 700;
    fields.pins = {Pin("00000071"), Pin("00000072")};
    fields.setDisplayName("Seven").setClientVersion(orv::orv_im::ClientVersion::Version10_0);
    User user(database(), fields, User::Match{true, true});
    EXPECT_TRUE(user.created());
    EXPECT_EQ(user.address().text(), "700/00000071,00000072");
    EXPECT_EQ(text("select DisplayName from Users where RegIdIdent = 700"), "Seven");
    EXPECT_EQ(count("UserPins", "UserId = " + std::to_string(user.id())), 2);

    User again(database(), fields, User::Match{true, true});
    EXPECT_EQ(again.id(), user.id());
    EXPECT_FALSE(again.created());
}

TEST_F(UserLookupTest, foundUserTakesTheNonIdentityValues) {
    User::Fields fields;
    fields.pins.insert(Pin("00000051"));
    fields.setNickname("Five");
    User user(database(), fields, User::Match{false, false});
    EXPECT_EQ(user.nickname(), "Five");
    EXPECT_EQ(user.changes(), User::Change::Nickname);
    EXPECT_EQ(text("select Nickname from Users where UserId = " + std::to_string(m_pinUser)), "Five");
}

TEST_F(UserLookupTest, channelAndJidRules) {
    addChannel(9, "'Channel nine'");
    addChannel(10, "null");
    struct Case {
        bool channel;
        bool jid;
        bool nickname;
        char const* error;
    } const cases[] = {
        {false, true, false, "Refusing to lookup/create User without any identities; pav::data::User::Fields[jd=j]"},
        {true, false, true,
         "Refusing to create new User with a channel id identity and another field besides jid; "
         "pav::data::User::Fields[c=9, nn=n]"},
    };
    for (auto const& c : cases) {
        User::Fields fields;
        if (c.channel) fields.channelId = 9;
        if (c.jid) fields.setJid("j");
        if (c.nickname) fields.setNickname("n");
        try {
            User user(database(), fields, User::Match{false, true});
            ADD_FAILURE() << c.error;
        } catch (orv::db::db_error const& e) {
            EXPECT_EQ(std::string(e.what()), std::string("orv::db::db_error: ") + c.error);
        }
    }
    User::Fields fields;
    fields.channelId = 9;
    fields.setJid("owner@channels");
    User channelUser(database(), fields, User::Match{false, true});
    EXPECT_EQ(channelUser.displayName(), "Channel nine");
    EXPECT_EQ(channelUser.address().text(), "00000000");

    User::Fields unnamed;
    unnamed.channelId = 10;
    EXPECT_EQ(User(database(), unnamed, User::Match{false, true}).displayName(), "");

    User::Fields missing;
    missing.channelId = 11;
    try {
        User user(database(), missing, User::Match{false, true});
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ(e.what(), "orv::db::db_error: No Channel with id=11");
    }
    EXPECT_EQ(count("Users", "ChannelIdIdent = 11"), 0);
}

TEST_F(UserLookupTest, readsPinsWithAndWithoutTheExtraQuery) {
    EXPECT_EQ(User(database(), m_regIdUser).pins(), std::set<Pin>{Pin("00000011")});
    EXPECT_EQ(User(database(), m_fullUser).pins(), (std::set<Pin>{Pin("00000061"), Pin("00000062"), Pin("00000063")}));
    EXPECT_EQ(User(database(), m_emailUser).address().text(), "00000000");
}

TEST_F(UserLookupTest, localUserCarriesTheProfilePin) {
    exec("delete from UserPins where UserId = 0");
    User local(database(), 0);
    EXPECT_EQ(local.pins(), std::set<Pin>{Pin(localPin)});
    EXPECT_EQ(local.address().text(), localPin);
}

TEST_F(UserLookupTest, localUserFoundByPinRefusesValuesAndStoresNothing) {
    User::Fields fields;
    fields.pins.insert(Pin(localPin));
    EXPECT_EQ(User(database(), fields, User::Match{false, false}).id(), 0);
    fields.setDisplayName("Me");
    try {
        User user(database(), fields, User::Match{false, false});
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ(e.what(), "orv::db::db_error: Not allowed to update the local user record");
    }
    EXPECT_NE(text("select DisplayName from Users where UserId = 0"), "Me");
}

TEST_F(UserLookupTest, missingIdIsNotFound) {
    try {
        User user(database(), 4242);
        FAIL();
    } catch (data::not_found const& e) {
        EXPECT_STREQ(e.what(), "pav::data::not_found: User not found by id=4242");
    }
}

TEST_F(UserLookupTest, uiRequestNamesTheUserByUri) {
    addContact(m_regIdUser);
    exec("update Contacts set PersonalMessage = 'hi', Location = 'Oslo' where UserId = " + std::to_string(m_regIdUser));
    User user(database(),
              orv::json::parser::Object("{\"uri\":\"pavpim://user/id/" + std::to_string(m_regIdUser) + "\"}"));
    EXPECT_EQ(user.personalMessage(), std::string("hi"));
    EXPECT_EQ(user.showLocationTimezone(), true);

    struct Case {
        char const* request;
        char const* error;
    } const cases[] = {
        {"{\"uri\":\"pavpim://conversation/7\"}",
         "orv::json::parser::exception: Error retrieving user by uri=pavpim://conversation/7; uri does not "
         "identify a supported user type"},
        {"{\"uri\":\"nonsense\"}",
         "orv::json::parser::exception: Error retrieving user by URI; reason: pav::data::invalid_uri: 'nonsense': "
         "expected at least 12 characters and 'pavpim://' prefix"},
    };
    for (auto const& c : cases) {
        try {
            User failing(database(), orv::json::parser::Object(c.request));
            ADD_FAILURE() << c.request;
        } catch (orv::json::parser::exception const& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST_F(UserLookupTest, loadsAllContactsWithTheirApplications) {
    long long const first = addContact(m_pinUser);
    addContact(m_regIdUser);
    exec("insert into Apps (AppId, Pcid, Name, Vendor, IsDownloadInvitationIgnored) values (1, 77, 'a', 'v', 0)");
    exec("insert into Apps (AppId, Pcid, Name, Vendor, IsDownloadInvitationIgnored) values (2, 78, 'b', 'v', 0)");
    exec("insert into ContactApps (ContactId, AppId, AppVersion, Ppid, Handle, Read) values (" + std::to_string(first) +
         ", 1, '', '', '', 0)");
    exec("insert into ContactApps (ContactId, AppId, AppVersion, Ppid, Handle, Read) values (" + std::to_string(first) +
         ", 2, '', '', '', 0)");
    std::vector<std::unique_ptr<User>> users;
    ASSERT_TRUE(User::loadAllContacts(database(), users));
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0]->id(), m_regIdUser);
    EXPECT_TRUE(users[0]->installedApps().empty());
    ASSERT_EQ(users[1]->installedApps().size(), 2u);
    EXPECT_EQ(users[1]->installedApps()[0].text(), "pavpim://app/pcid/77");
}

}  // namespace
}  // namespace pav::test
