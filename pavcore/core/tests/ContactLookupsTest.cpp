// The contact and download-invitation lookups answer as the sqlite3 tool does on the same file.
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/DownloadInvitation.h"
#include "pavcore/core/tests/StoreFixture.h"
#include "runtime/db/Executor.h"
#include "runtime/db/Statement.h"
#include "runtime/db/exceptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace pav::test {
namespace {

using data::Contact;
using data::DownloadInvitation;

class ContactLookupsTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        m_bob = addUser("4242", {"0000b0b0"}, "'eco-bob'", "null");
        exec("update Users set EmailAddress = 'bob@example.com' where UserId = " + std::to_string(m_bob));
        m_bobContact = addContact(m_bob);
        exec("update Contacts set BlockRecentUpdates = 1, DeviceProfileRequestTimestamp = 1234 where ContactId = " +
             std::to_string(m_bobContact));
        // A pending invitee: a user with PINs, an ecoId and an (empty) e-mail address, but no contact.
        addUser("4343", {"0000c0c0"}, "'eco-carol'", "null");
        m_dave = addContact(addUser("null", {"0000d0d0"}));
        insertRow("Apps", "AppId, Pcid", "5, 77");
        insertRow("Apps", "AppId, Pcid", "6, 78");
        insertRow("ContactApps", "ContactId, AppId, Ppid", std::to_string(m_bobContact) + ", 5, 'ppid-bob'");
        insertRow("ContactApps", "ContactId, AppId, Ppid", std::to_string(m_dave) + ", 6, 'ppid-dave'");
        insertRow("DownloadInvitations", "ContactId, AppId, Incoming, IsRead",
                  std::to_string(m_bobContact) + ", 5, 1, 0");
        insertRow("DownloadInvitations", "ContactId, AppId, Incoming, IsRead",
                  std::to_string(m_bobContact) + ", 5, 0, 1");
    }

    // The tool's answer; the store lets go of its lock for it.
    std::string tool(std::string const& sql) {
        pragma("normal");
        number("select count(*) from Profile");
        std::string const command = "sqlite3 '" + m_path + "' \"" + sql + "\" 2>&1";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
        std::string out;
        char buffer[256];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
        pragma("exclusive");
        if (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }
    void pragma(std::string const& mode) {
        orv::db::Statement statement(database().m_database, "pragma locking_mode = " + mode);
        orv::db::Executor executor(statement);
        executor.nextRow();
    }
    std::string exists(std::string const& sql) { return tool("select count(*) > 0 from (" + sql + ")"); }

    long long m_bob = 0;
    long long m_bobContact = 0;
    long long m_dave = 0;
};

TEST_F(ContactLookupsTest, answersAsTheTool) {
    std::string const byPin = "select 1 from UserPins U join Contacts C on (U.UserId = C.UserId) where U.Pin = ";
    std::string const byUser = "select 1 from Users U join Contacts C on (U.UserId = C.UserId) where ";
    auto const b = [](bool value) { return std::string(value ? "1" : "0"); };
    std::string const bob = std::to_string(m_bobContact);
    struct Case {
        std::string name;
        std::function<std::string()> lookup;
        std::string oracle;
    };
    std::vector<Case> const cases = {
        {"existsByPin contact", [&] { return b(Contact::existsByPin(database(), orv::pin::Pin("0000b0b0"))); },
         exists(byPin + "'0000b0b0'")},
        {"existsByPin invitee", [&] { return b(Contact::existsByPin(database(), orv::pin::Pin("0000c0c0"))); },
         exists(byPin + "'0000c0c0'")},
        {"existsByPin nobody", [&] { return b(Contact::existsByPin(database(), orv::pin::Pin("00000001"))); },
         exists(byPin + "'00000001'")},
        {"existsByRegId contact", [&] { return b(Contact::existsByRegId(database(), 4242)); },
         exists(byUser + "U.RegIdIdent = 4242")},
        {"existsByRegId invitee", [&] { return b(Contact::existsByRegId(database(), 4343)); },
         exists(byUser + "U.RegIdIdent = 4343")},
        {"existsByEcoId contact", [&] { return b(Contact::existsByEcoId(database(), "eco-bob")); },
         exists(byUser + "U.WmidEcoIdIdent = 'eco-bob'")},
        {"existsByEcoId invitee", [&] { return b(Contact::existsByEcoId(database(), "eco-carol")); },
         exists(byUser + "U.WmidEcoIdIdent = 'eco-carol'")},
        {"existsByEmailAddress", [&] { return b(Contact::existsByEmailAddress("bob@example.com", database())); },
         exists(byUser + "U.EmailAddress = 'bob@example.com'")},
        {"loadBlockRecentUpdates", [&] { return b(Contact::loadBlockRecentUpdates(database(), m_bobContact)); },
         tool("select BlockRecentUpdates from Contacts where ContactId = " + bob)},
        {"loadDeviceProfileRequestTimestamp",
         [&] { return std::to_string(Contact::loadDeviceProfileRequestTimestamp(database(), 4242)); },
         tool("select C.DeviceProfileRequestTimestamp from Contacts C join Users U on (C.UserId = U.UserId) where "
              "U.RegIdIdent = 4242")},
        {"userUri", [&] { return Contact::userUri(database(), m_bobContact).text(); },
         data::Uri(data::Uri::Type::User, std::stoll(tool("select UserId from Contacts where ContactId = " + bob)))
             .text()},
        {"loadEcoIdByPpid", [&] { return Contact::loadEcoIdByPpid(database(), "ppid-bob").value_or("<none>"); },
         tool("select U.WmidEcoIdIdent from ContactApps CA join Contacts C on (CA.ContactId = C.ContactId) join "
              "Users U on (C.UserId = U.UserId) where CA.Ppid = 'ppid-bob'")},
        {"loadEcoIdByPpid without ecoId",
         [&] { return Contact::loadEcoIdByPpid(database(), "ppid-dave").value_or(""); },
         tool("select U.WmidEcoIdIdent from ContactApps CA join Contacts C on (CA.ContactId = C.ContactId) join "
              "Users U on (C.UserId = U.UserId) where CA.Ppid = 'ppid-dave'")},
        {"findId incoming",
         [&] { return std::to_string(*DownloadInvitation::findId(database(), m_bobContact, 77, true)); },
         tool("select DI.DownloadInvitationId from DownloadInvitations DI join Apps A on (DI.AppId = A.AppId) "
              "where DI.ContactId = " +
              bob + " and A.Pcid = 77 and DI.Incoming = 1")},
        {"findId outgoing",
         [&] { return std::to_string(*DownloadInvitation::findId(database(), m_bobContact, 77, false)); },
         tool("select DI.DownloadInvitationId from DownloadInvitations DI join Apps A on (DI.AppId = A.AppId) "
              "where DI.ContactId = " +
              bob + " and A.Pcid = 77 and DI.Incoming = 0")},
        {"loadNewInviteCount", [&] { return std::to_string(DownloadInvitation::loadNewInviteCount(database())); },
         tool("select NewInviteCount from ProfileEventFlags")},
    };
    for (Case const& c : cases) EXPECT_EQ(c.oracle, c.lookup()) << c.name;
    // The two invitations of one contact and application are told apart.
    EXPECT_NE(*DownloadInvitation::findId(database(), m_bobContact, 77, true),
              *DownloadInvitation::findId(database(), m_bobContact, 77, false));
    EXPECT_EQ("1", tool("select count(*) > 0 from (" + byPin + "'0000b0b0')"));
}

// A datagram's source is checked against the contact of its registration id: hasSolePin says yes
// only where the contact's one pin is the source's, as the contact loaded whole would say, and
// leaves every other case (another pin, no contact, several pins, no user) to that load.
TEST_F(ContactLookupsTest, hasSolePinAgreesWithTheLoadedContact) {
    addContact(addUser("4444", {"0000e0e0", "0000e0e1"}));
    addUser("4545");
    struct Case {
        char const* name;
        std::int64_t regId;
        char const* pin;
        bool sole;
    };
    Case const cases[] = {
        {"the contact's pin", 4242, "0000b0b0", true},       {"another pin", 4242, "0000d0d0", false},
        {"an invitee, no contact", 4343, "0000c0c0", false}, {"two pins, the first", 4444, "0000e0e0", false},
        {"a user without pins", 4545, "0000b0b0", false},    {"no such user", 4646, "0000b0b0", false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.sole, Contact::hasSolePin(database(), c.regId, c.pin));
        if (!c.sole) continue;
        Contact const contact = Contact::byRegId(database(), c.regId);
        EXPECT_EQ(c.pin, contact.pin().text());
        EXPECT_EQ(1u, contact.user().pins().size());
    }
}

TEST_F(ContactLookupsTest, missingRowsAndEmptyTexts) {
    EXPECT_FALSE(DownloadInvitation::findId(database(), m_dave, 77, true));
    EXPECT_FALSE(Contact::loadEcoIdByPpid(database(), "unknown"));
    for (auto const& read : std::vector<std::function<void()>>{
             [&] { Contact::loadBlockRecentUpdates(database(), 4242); },
             [&] { Contact::loadDeviceProfileRequestTimestamp(database(), 1); },
             [&] { Contact::userUri(database(), 4242); },
         }) {
        try {
            read();
            ADD_FAILURE() << "no error";
        } catch (orv::db::db_error const& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find("No row when expected")) << e.what();
        }
    }
    // Empty texts never reach the store: users with an empty e-mail address or ecoId are not matched.
    exec("update Users set EmailAddress = '', WmidEcoIdIdent = '' where UserId = " + std::to_string(m_bob));
    EXPECT_EQ("1", tool("select count(*) from Users U join Contacts C on (U.UserId = C.UserId) where "
                        "U.EmailAddress = '' and U.WmidEcoIdIdent = ''"));
    EXPECT_FALSE(Contact::existsByEmailAddress("", database()));
    EXPECT_FALSE(Contact::existsByEcoId(database(), ""));
}

}  // namespace
}  // namespace pav::test
