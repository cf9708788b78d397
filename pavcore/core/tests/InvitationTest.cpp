#include "pavcore/core/data/DownloadInvitation.h"
#include "pavcore/core/data/Invitation.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/tests/StoreFixture.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Object.h"

#include <boost/optional/optional_io.hpp>

#include <functional>
#include <sstream>

namespace pav::test {
namespace {

using data::Invitation;
using orv::pin::Pin;

using Status = Invitation::Status;
using Direction = Invitation::Direction;

class InvitationTest : public StoreFixture {
protected:
    // "Direction/Status/InviteMethod/IsRead/identity columns/user identities" of the stored row.
    std::string row(long long id) {
        return text(
            "select I.Direction || '/' || I.Status || '/' || I.InviteMethod || '/' || I.IsRead || '/' ||"
            " coalesce(I.Pin, '-') || ',' || coalesce(I.RemoteEmailAddress, '-') || ',' ||"
            " coalesce(I.LocalAccountId, '-') || ',' || coalesce(I.LocalEmailAddress, '-') || ',' ||"
            " coalesce(I.WmidEcoId, '-') || '/' || coalesce(U.EmailIdent, '-') || ',' ||"
            " coalesce(U.WmidEcoIdIdent, '-') || ',' || coalesce(U.NfcCookieIdent, '-') || ',' ||"
            " coalesce((select group_concat(Pin) from UserPins P where P.UserId = U.UserId), '-') || ',' ||"
            " U.DisplayName || ',' || U.Nickname || '/' || coalesce(I.CategoryId, '-')"
            " from Invitations I join Users U on I.UserId = U.UserId where I.InvitationId = " +
            std::to_string(id));
    }
};

TEST_F(InvitationTest, theSevenCreatingCases) {
    long long const existing = addUser("null", {"00000099"});
    struct Case {
        char const* name;
        std::function<Invitation(db::MasterDb&)> create;
        char const* expected;
    } const cases[] = {
        {"inbound e-mail",
         [](db::MasterDb& d) {
             return Invitation::createInboundEmail(d, "a@b.c", 3, 11, "subject", "hi", "Ann", 5, 2560u, "q?", "rpk",
                                                   Status::New);
         },
         "1/0/3/0/-,a@b.c,3,-,-/a@b.c,-,-,-,Ann,/-"},
        {"outbound e-mail",
         [](db::MasterDb& d) {
             return Invitation::createOutboundEmail(d, "x@y.z", 4, "me@here", 12, "s", "g", "q", "lpk", "lsk", 1,
                                                    "Xavier");
         },
         "0/1/3/1/-,x@y.z,4,me@here,-/x@y.z,-,-,-,,Xavier/1"},
        {"inbound PIN",
         [](db::MasterDb& d) {
             return Invitation::createInboundPin(d, Pin("00000013"), 13, "g", "Thirteen", boost::none, 1792u, "q",
                                                 "rpk", Invitation::Method::Barcode, Status::New);
         },
         "1/0/2/0/00000013,-,-,-,-/-,-,-,00000013,Thirteen,/-"},
        {"outbound PIN",
         [](db::MasterDb& d) {
             return Invitation::createOutboundPin(d, Pin("00000014"), 14, "g", "q", "lpk", "lsk", 42, "Fourteen");
         },
         "0/1/1/1/00000014,-,-,-,-/-,-,-,00000014,,Fourteen/-"},
        {"outbound account",
         [](db::MasterDb& d) {
             return Invitation::createOutboundWmidEcoId(d, "eco-15", 15, "g", "q", "lpk", "lsk", boost::none, "Fif");
         },
         "0/1/1/1/-,-,-,-,eco-15/-,eco-15,-,-,,Fif/-"},
        {"outbound PIN for a user",
         [existing](db::MasterDb& d) {
             return Invitation::createOutboundPinForUser(d, existing, Pin("00000099"), 16, "g", "q", "lpk", "lsk",
                                                         std::string("eco-16"), boost::none);
         },
         "0/1/1/1/00000099,-,-,-,eco-16/-,-,-,00000099,,/-"},
        {"outbound NFC", [](db::MasterDb& d) { return Invitation::createOutboundNfc(d, 17, "lpk", "lsk"); },
         "0/4/4/1/-,-,-,-,-/-,-,17,-,,/-"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Invitation invitation = c.create(database());
        EXPECT_EQ(row(invitation.id), c.expected);
    }
    // The two new inbound invitations raise the counter.
    EXPECT_EQ(data::DownloadInvitation::loadNewInviteCount(database()), 2);
    std::vector<std::unique_ptr<Invitation>> all;
    ASSERT_TRUE(Invitation::loadAll(database(), all));
    EXPECT_EQ(all.size(), 6u);  // never the cached NFC invitation
}

TEST_F(InvitationTest, textsAreCutAtCharacterBoundaries) {
    std::string greeting(2001, 'g');
    std::string question;
    for (int i = 0; i < 64; ++i) question += "\xc3\xa9";
    Invitation invitation =
        Invitation::createOutboundPin(database(), Pin("00000001"), 1, greeting, question, "", "", boost::none, "");
    EXPECT_EQ(invitation.greeting.size(), 2000u);
    EXPECT_EQ(text("select SecurityQuestion from Invitations"), question.substr(0, 126));
}

TEST_F(InvitationTest, aFullContactListRefusesOutboundInvitationsAndStoresNothing) {
    close();
    m_config.maxContacts = 1;
    open();
    long long const id = addUser("null", {"00000001"});
    addContact(id);
    try {
        Invitation::createOutboundPin(database(), Pin("00000002"), 1, "", "", "", "", boost::none, "");
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ(e.what(), "orv::db::db_error: Max contacts exceeded. Invitation will not be sent");
    }
    EXPECT_EQ(count("UserPins", "Pin = '00000002'"), 0);
    Invitation inbound = Invitation::createInboundPin(database(), Pin("00000002"), 1, "", "", boost::none, boost::none,
                                                      "", "", Invitation::Method::Pin, Status::New);
    EXPECT_FALSE(Invitation::setStatus(database(), inbound.id, Status::Accepted));
    EXPECT_TRUE(Invitation::setStatus(database(), inbound.id, Status::Rejected));
    EXPECT_FALSE(Invitation::setStatus(database(), 999, Status::Rejected));
}

TEST_F(InvitationTest, duplicatesAndUsedCookiesAreRefused) {
    Invitation::createOutboundPin(database(), Pin("00000001"), 5, "", "", "", "", boost::none, "");
    EXPECT_THROW(Invitation::createOutboundPin(database(), Pin("00000001"), 5, "", "", "", "", boost::none, ""),
                 orv::db::db_error);
    EXPECT_EQ(count("Invitations"), 1);
    Invitation::createOutboundNfc(database(), 77, "", "");
    try {
        Invitation::createOutboundNfc(database(), 77, "", "");
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ(e.what(),
                     "orv::db::db_error: Cookie value=77 is already in use; cannot create outbound invitation");
    }
    EXPECT_TRUE(Invitation::removeCached(database()));
    EXPECT_EQ(count("Invitations"), 1);
}

TEST_F(InvitationTest, lookups) {
    Invitation pin = Invitation::createOutboundPin(database(), Pin("00000001"), 5, "", "", "", "", boost::none, "");
    Invitation email = Invitation::createInboundEmail(database(), "A@B.c", 1, 6, "", "", "", boost::none, boost::none,
                                                      "", "", Status::New);
    EXPECT_EQ(Invitation::loadByPin(database(), Pin("00000001"), 5).id, pin.id);
    EXPECT_EQ(Invitation::loadByEmail(database(), "a@b.C", 6).id, email.id);
    EXPECT_EQ(Invitation::loadOutboundByCookie(database(), 5).id, pin.id);
    try {
        Invitation::loadOutboundByCookie(database(), 6);
        FAIL();
    } catch (data::not_found const& e) {
        EXPECT_STREQ(e.what(),
                     "pav::data::not_found: Error retrieving invitation for cookie=6, direction=Outbound: no rows "
                     "returned");
    }
    try {
        Invitation::loadByPin(database(), Pin("00000001"), 6);
        FAIL();
    } catch (data::not_found const& e) {
        EXPECT_STREQ(e.what(),
                     "pav::data::not_found: Error retrieving invitation for pin=00000001, cookie=6: no rows returned");
    }
    EXPECT_TRUE(Invitation::existsForWmidEcoId(database(), "") == false);
    std::vector<std::unique_ptr<Invitation>> found;
    ASSERT_TRUE(Invitation::loadAllByPin(database(), Pin("00000001"), Direction::Outbound, found));
    EXPECT_EQ(found.size(), 1u);
    ASSERT_TRUE(Invitation::loadAllByEmail(database(), "a@b.c", Direction::Outbound, found));
    EXPECT_TRUE(found.empty());
}

TEST_F(InvitationTest, removingTheLastInvitationRemovesItsUser) {
    Invitation only = Invitation::createOutboundPin(database(), Pin("00000001"), 1, "", "", "", "", boost::none, "");
    boost::optional<data::RemovedUri> removed;
    EXPECT_TRUE(Invitation::remove(database(), only.id, removed));
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->uri, only.user().uri());
    EXPECT_EQ(count("Users", "UserId = " + std::to_string(only.user().id())), 0);

    Invitation first = Invitation::createOutboundNfc(database(), 9, "", "");
    exec(
        "insert into Invitations (UserId, Cookie, Direction, Status, InviteMethod, Subject, Greeting, Timestamp, "
        "DisplayName, SecurityQuestion, IsRead) values (" +
        std::to_string(first.user().id()) + ", 10, 0, 1, 1, '', '', 0, '', '', 1)");
    removed.reset();
    EXPECT_TRUE(Invitation::remove(database(), first.id, removed));
    EXPECT_FALSE(removed);
    EXPECT_EQ(count("Users", "UserId = " + std::to_string(first.user().id()) + " and NfcCookieIdent is null"), 1);

    zel::slog::SlogCapture capture;
    orv::log::detail::setThreshold(5);
    EXPECT_TRUE(Invitation::remove(database(), 4242, removed));
    EXPECT_TRUE(
        capture.contains("pav::data::Invitation: Invitation id=4242 not found during remove; treating as success"));
}

TEST_F(InvitationTest, jsonElementsAndPrintedForms) {
    Invitation outbound =
        Invitation::createOutboundPin(database(), Pin("00000001"), 5, "Hi \"you\"", "Who?", "", "", boost::none, "");
    exec("update Invitations set Timestamp = 1700000000");
    Invitation loaded = Invitation::loadById(database(), outbound.id);
    std::string const id = std::to_string(loaded.id);
    std::string const userId = std::to_string(loaded.user().id());
    EXPECT_EQ(json(loaded), "{\"id\":\"" + id + "\",\"userUri\":\"pavpim://user/id/" + userId +
                                "\",\"greeting\":\"Hi \\\"you\\\"\",\"securityQuestion\":\"Who?\",\"timestamp\":"
                                "\"1700000000\",\"incoming\":false,\"read\":true,\"status\":\"Accepted\"}");
    std::ostringstream printed;
    printed << loaded;
    EXPECT_EQ(printed.str(),
              "pav::data::Invitation[userId=" + userId + ", cookie=5, pin=00000001, method=Pin, Outbound]");
    // A method this build does not know prints as its code.
    exec("update Invitations set InviteMethod = 9 where InvitationId = " + id);
    std::ostringstream unknown;
    unknown << Invitation::loadById(database(), outbound.id);
    EXPECT_EQ(unknown.str(), "pav::data::Invitation[userId=" + userId +
                                 ", cookie=5, pin=00000001, method=*unknown* [code=9], Outbound]");

    Invitation::Update update(7);
    EXPECT_EQ(json(update), "{\"id\":\"7\"}");
    update.status = Status::Rejected;
    update.userUri = data::Uri(data::Uri::Type::User, 3);
    EXPECT_EQ(json(update), "{\"id\":\"7\",\"status\":\"Rejected\",\"userUri\":\"pavpim://user/id/3\"}");

    Invitation account =
        Invitation::createOutboundWmidEcoId(database(), "secret-account", 6, "", "", "", "", boost::none, "");
    std::ostringstream accountPrinted;
    accountPrinted << account;
    EXPECT_EQ(accountPrinted.str().find("secret-account"), std::string::npos);
    EXPECT_NE(accountPrinted.str().find("ecoId size=14"), std::string::npos);

    std::ostringstream names;
    names << Invitation::Response::Accept << " " << static_cast<Invitation::Response::type>(3) << " "
          << Direction::Inbound << " " << static_cast<Status::type>(4);
    EXPECT_EQ(names.str(), "Accept *unknown* [code=3] Inbound Cached");
}

TEST_F(InvitationTest, readMarksAndProfileSnapshots) {
    Invitation inbound = Invitation::createInboundPin(database(), Pin("00000001"), 1, "", "", boost::none, boost::none,
                                                      "", "", Invitation::Method::Pin, Status::New);
    EXPECT_EQ(data::DownloadInvitation::loadNewInviteCount(database()), 1);
    EXPECT_TRUE(Invitation::applyListChange(
        database(), orv::json::parser::Object("{\"id\":\"" + std::to_string(inbound.id) + "\",\"read\":true}")));
    EXPECT_EQ(data::DownloadInvitation::loadNewInviteCount(database()), 0);
    Invitation::updateProfileByPin(database(), Pin("00000001"), std::string("pm"), boost::none, boost::none, true,
                                   std::string("hash"));
    Invitation loaded = Invitation::loadById(database(), inbound.id);
    EXPECT_EQ(loaded.personalMessage, std::string("pm"));
    EXPECT_EQ(loaded.isStatusBusy, true);
    EXPECT_EQ(loaded.avatarHash, std::string("hash"));
    EXPECT_EQ(loaded.displayAddress(), "00000001");
}

}  // namespace
}  // namespace pav::test
