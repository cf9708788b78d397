// Publishing a store operation's side changes: the messages in their order, the outside effects
// after the commit, and the contact removal request that produces them.
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/Category.h"
#include "pavcore/core/data/CollateralChanges.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/InvitationUpdate.h"
#include "pavcore/core/data/PinToUser.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/UserFieldsUpdate.h"
#include "pavcore/core/tests/UiFixture.h"
#include "platform/slog/SlogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>

namespace pav::test {
namespace {

class UiCollateralChangesTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        core::UiVazozizur::Links links;
        links.processContactListRequests = [this] { m_sent.push_back("processContactListRequests"); };
        links.cancelInvitation = [this](std::int64_t id) {
            m_sent.push_back("cancelInvitation " + std::to_string(id));
        };
        links.sendDeleteContactBlob = [this](std::string const& address, std::string const& key) {
            m_sent.push_back("deleteContactBlob " + address + " " + key);
        };
        links.cancelTransfersOfPin = [this](std::string const& pin) {
            // The clean-up runs outside any transaction.
            EXPECT_TRUE(database().m_database.isAutocommit());
            m_sent.push_back("cancelTransfers " + pin);
        };
        m_clock = orv::io::Clock([] { return std::int64_t(1000) * 1000; });
        m_ui->setLinks(std::move(links));
    }
    // "kind type" of each list message, the collaborators' calls as they are.
    std::vector<std::string> kinds() const {
        static std::regex const head("^[^|]*\\|\\{\"(\\w+)\":\\{\"type\":\"(\\w+)\"");
        std::vector<std::string> out;
        for (auto const& text : m_sent) {
            std::smatch match;
            if (std::regex_search(text, match, head))
                out.push_back(match[1].str() + " " + match[2].str());
            else
                out.push_back(text);
        }
        return out;
    }
};

TEST_F(UiCollateralChangesTest, aChangeSetIsPublishedInItsOrder) {
    long long const user = addUser("'r1'", {"2A000001"});
    addContact(user);
    data::CollateralChanges changes;
    changes.removedCategories.emplace_back(9, true);
    changes.changedCategories.push_back(std::make_unique<data::Category>(1, "General", true));
    changes.movedContacts.push_back(std::make_unique<data::CollateralChanges::MovedContact>(
        data::CollateralChanges::MovedContact{data::Uri::parse("pavpim://user/id/" + std::to_string(user)), 1, 2}));
    changes.removedInvitations.emplace_back(4, false);
    changes.removedChats.emplace_back("conversationUri", data::Uri::parse("pavpim://user/id/7"));
    data::CollateralChanges::RemovedContact removed{3, data::RemovedUri("uri", data::Uri::parse("pavpim://user/id/8")),
                                                    boost::none, boost::none};
    changes.removedContacts.push_back(removed);
    changes.removedUsers.emplace_back("uri", data::Uri::parse("pavpim://user/id/8"));
    changes.pinsAffected.insert("2A000009");
    m_ui->sendCollateralChanges(changes);
    EXPECT_EQ(
        (std::vector<std::string>{
            "listRemove category", "listChange category", "listChange global", "listRemove categoryContents",
            "listAdd categoryContents", "listRemove pendingContact", "cancelInvitation 4", "listRemove conversation",
            "listRemove contact", "listRemove categoryContents", "listRemove user", "cancelTransfers 2A000009"}),
        kinds());
    EXPECT_NE(std::string::npos, m_sent[2].find("{\"name\":\"defaultCategory\",\"value\":1}")) << m_sent[2];
    EXPECT_NE(std::string::npos, m_sent[3].find("\"id\":\"1\"")) << m_sent[3];
    EXPECT_NE(std::string::npos, m_sent[4].find("\"id\":\"2\"")) << m_sent[4];
}

// Every kind of side change at once: the steps go out in their one order, the recent updates are
// stored, and the two flags are re-checked last.
TEST_F(UiCollateralChangesTest, everyStepInItsOrder) {
    long long const invited = addUser("'ri'", {"2A000001"});
    long long const restored = addUser("'rr'", {"2A000002"});
    long long const renamed = addUser("'rn'", {"2A000003"});
    long long const invitedContact = addContact(invited);
    addContact(restored, 1);
    long long const renamedContact = addContact(renamed);
    data::Profile::EventFlags flags;
    flags.hasNewMessage = true;
    m_profile->updateEventFlags(flags);
    auto const uri = [](long long id) { return data::Uri::parse("pavpim://user/id/" + std::to_string(id)); };

    data::CollateralChanges changes;
    changes.removedCategories.emplace_back(9, true);
    auto added = std::make_unique<data::Category>(7, "Work", false);
    added->inserted = true;
    changes.changedCategories.push_back(std::move(added));
    changes.invitedContact = std::make_shared<data::Contact>(database(), uri(invited));
    changes.restoredContacts.push_back(std::make_unique<data::Contact>(database(), uri(restored)));
    changes.updatedUsers.push_back(std::make_unique<data::UserFieldsUpdate>(data::User(database(), renamed)));
    changes.updatedUsers.back()->nickname = std::string("Nick");
    changes.updatedContacts.push_back(std::make_unique<data::CollateralChanges::UpdatedContact>(
        data::CollateralChanges::UpdatedContact{uri(renamed), renamedContact, "New", "Old"}));
    changes.movedContacts.push_back(std::make_unique<data::CollateralChanges::MovedContact>(
        data::CollateralChanges::MovedContact{uri(renamed), 1, 7}));
    changes.updatedInvitations.push_back(std::make_unique<data::InvitationUpdate>(3));
    changes.removedInvitations.emplace_back(4, false);
    changes.removedChats.emplace_back("conversationUri", data::Uri::parse("pavpim://conversation/x"));
    changes.removedUpdates.emplace_back(5, false);
    changes.removedAppBoxItems.push_back(
        std::make_unique<data::RemovedUri>("itemId", data::Uri::parse("pavpim://profile/item/1")));
    changes.removedAppBoxes.push_back(
        std::make_unique<data::RemovedUri>("boxId", data::Uri::parse("pavpim://profile/box/1")));
    changes.removedDownloadInvitations.emplace_back("id", data::Uri::parse("pavpim://platform/download/2"));
    changes.removedPlatformIgnoredUsers.emplace_back("uri", uri(90));
    changes.removedContacts.push_back(data::CollateralChanges::RemovedContact{
        1, data::RemovedUri("uri", uri(91)), orv::orv_im::Address(orv::pin::Pin("2A000091")), std::string("k")});
    changes.updatedUsersElem.push_back(std::make_unique<data::User>(database(), renamed));
    changes.removedUsers.emplace_back("uri", uri(91));
    changes.pinsAffected.insert("2A000091");
    changes.ignoredUsers.emplace_back("uri", uri(92));
    changes.removedPinToUsers.push_back(std::make_unique<data::PinToUser>(orv::pin::Pin("2A000093"), uri(93)));
    changes.addedPinToUsers.push_back(std::make_unique<data::PinToUser>(orv::pin::Pin("2A000094"), uri(94)));
    changes.updatedPinToUsers.push_back(std::make_unique<data::PinToUser>(orv::pin::Pin("2A000095"), uri(95)));

    m_ui->sendCollateralChanges(changes);
    EXPECT_EQ((std::vector<std::string>{
                  "listRemove category", "listAdd category",
                  // The invited contact, its recent update raising hasNewUpdate, its category.
                  "listAdd contact", "listAdd recentUpdate", "listChange global", "listAdd categoryContents",
                  "listAdd user", "listAdd contact", "listAdd recentUpdate", "listAdd categoryContents",
                  "listChange user", "listAdd recentUpdate", "listRemove categoryContents", "listAdd categoryContents",
                  "listChange pendingContact", "listRemove pendingContact", "cancelInvitation 4",
                  "listRemove conversation", "listRemove recentUpdate", "listRemove profileBoxItem",
                  "listRemove profileBox", "listRemove tpaDownloadInvitation", "listRemove platformIgnoredUsers",
                  "listRemove contact", "listRemove categoryContents", "deleteContactBlob 2a000091 k",
                  "listElements user", "listChunk user", "listRemove user", "cancelTransfers 2A000091",
                  "listAdd ignore", "listRemove pinToUser", "listAdd pinToUser", "listChange pinToUser",
                  // Nothing unread is left: hasNewMessage is cleared; the new updates keep hasNewUpdate.
                  "listChange global"}),
              kinds());
    EXPECT_NE(std::string::npos, m_sent.back().find("{\"name\":\"hasNewMessage\",\"value\":false}")) << m_sent.back();
    EXPECT_TRUE(m_profile->hasNewUpdate);
    EXPECT_EQ(3, count("RecentUpdates"));
    EXPECT_EQ(1, count("RecentUpdates", "ContactId = " + std::to_string(invitedContact) + " and Type = 0"));
    EXPECT_EQ(1, count("RecentUpdates", "ContactId = " + std::to_string(renamedContact) +
                                            " and Type = 1 and OldData = 'Old' and NewData = 'New'"));
    EXPECT_TRUE(database().m_database.isAutocommit());
}

TEST_F(UiCollateralChangesTest, aNewContactGetsItsRecentUpdate) {
    long long const user = addUser("'r1'", {"2A000001"});
    long long const contact = addContact(user);
    data::CollateralChanges changes;
    changes.updatedContacts.push_back(
        std::make_unique<data::CollateralChanges::UpdatedContact>(data::CollateralChanges::UpdatedContact{
            data::Uri::parse("pavpim://user/id/" + std::to_string(user)), contact, "New", "Old"}));
    m_ui->sendCollateralChanges(changes);
    EXPECT_EQ(1, count("RecentUpdates", "ContactId = " + std::to_string(contact) + " and Timestamp = 1000"));
}

// A contact shown by its PIN until its name came (restored from the server's list, known by an
// invitation) is named now, not renamed: no update says the PIN changed its name.
TEST_F(UiCollateralChangesTest, aFirstNameAfterTheContactsPinIsNoRename) {
    long long const user = addUser("'r1'", {"2A000001"});
    long long const contact = addContact(user);
    struct Case {
        char const* previous;
        int updates;
    } const cases[] = {{"2a000001", 0}, {"2A000001", 0}, {"Old", 1}, {"2a000099", 1}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.previous);
        exec("delete from RecentUpdates");
        data::CollateralChanges changes;
        changes.updatedContacts.push_back(
            std::make_unique<data::CollateralChanges::UpdatedContact>(data::CollateralChanges::UpdatedContact{
                data::Uri::parse("pavpim://user/id/" + std::to_string(user)), contact, "New", c.previous}));
        m_ui->sendCollateralChanges(changes);
        EXPECT_EQ(c.updates, count("RecentUpdates", "Type = 1"));
    }
}

TEST_F(UiCollateralChangesTest, contactRemovalPublishesAfterTheCommit) {
    long long const user = addUser("'r1'", {"2A000001"});
    addContact(user);
    std::string const uri = "pavpim://user/id/" + std::to_string(user);
    m_ui->receive("c1", "{\"contactRemove\":{\"uri\":\"" + uri + "\"}}");
    EXPECT_EQ(0, count("Contacts"));
    auto const sent = kinds();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ("processContactListRequests", sent.front());
    auto const at = [&](std::string const& what) { return std::find(sent.begin(), sent.end(), what) - sent.begin(); };
    EXPECT_LT(at("listRemove contact"), at("listRemove categoryContents"));
    ASSERT_LT(at("listRemove categoryContents"), static_cast<long>(sent.size()));
    // The blob deletion and the transfer clean-up follow every message, after the commit.
    EXPECT_EQ((std::vector<std::string>{"deleteContactBlob 0/2a000001 key", "cancelTransfers 2a000001"}),
              std::vector<std::string>(sent.end() - 2, sent.end()));

    // Gone already: the UI is told to drop it.
    m_sent.clear();
    m_ui->receive("c1", "{\"contactRemove\":{\"uri\":\"" + uri + "\",\"ignore\":false}}");
    EXPECT_EQ(
        (std::vector<std::string>{"|{\"listRemove\":{\"type\":\"contact\",\"elements\":[{\"uri\":\"" + uri + "\"}]}}"}),
        m_sent);

    // Not a user, a mistyped member: logged, nothing sent.
    m_sent.clear();
    m_ui->receive("c1", "{\"contactRemove\":{\"uri\":\"pavpim://app/pcid/1\"}}");
    EXPECT_TRUE(m_log.contains("pav::core::UiVazozizur: Unable to delete contact: "));
    m_ui->receive("c1", "{\"contactRemove\":{\"uri\":\"" + uri + "\",\"ignore\":1}}");
    m_ui->receive("c1", "{\"contactRemove\":{\"uri\":\"not a uri\"}}");
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(UiCollateralChangesTest, unknownRequestsAreDroppedWiredOnesReadTheirMembers) {
    m_ui->receive("c1", "{\"noSuchRequest\":{}}");
    EXPECT_TRUE(m_log.contains("Ignoring unknown \"noSuchRequest\" message"));
    EXPECT_TRUE(m_sent.empty());
    // A wired row reads its members: without them the request is a JSON error.
    m_ui->receive("c1", "{\"barcodeScreenState\":{}}");
    EXPECT_FALSE(m_log.contains("Ignoring unknown \"barcodeScreenState\" message"));
    EXPECT_TRUE(m_sent.empty());
}

}  // namespace
}  // namespace pav::test
