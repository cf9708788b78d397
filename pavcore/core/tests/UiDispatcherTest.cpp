// The dispatcher's own requests and the list loads that need the service's settings: clearing the
// system notifications, every contact user, recent channel posts within the limit, the user's
// application boxes behind the application-connect predicate; list loads over the request's
// context, and per-element rollback of a change request.
#include "pavcore/core/core/SystemNotifier.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/AppBox.h"
#include "pavcore/core/data/ChannelPost.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/tests/AppStoreFixture.h"
#include "pavcore/core/tests/UiFixture.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/json/Array.h"
#include "runtime/log/SlogHelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pav::test {
namespace {

class RecordingNotifier : public core::SystemNotifier {
public:
    void notifyInvitation(data::Invitation const&) override {}
    void removeInvitationNotification(std::int64_t) override {}
    void clearNotifications() override { ++cleared; }
    int cleared = 0;
};

// The elements of a list answer, chunks joined until the one marked "last"; "<none>" without one.
std::string joinedElements(std::vector<std::string> const& sent) {
    std::string joined;
    for (std::string const& text : sent) {
        std::string const open = "\"elements\":[";
        auto const begin = text.find(open);
        if (text.find("\"listChunk\"") == std::string::npos || begin == std::string::npos) continue;
        std::string const close = "],\"last\":true}}";
        bool const last =
            text.size() >= close.size() && text.compare(text.size() - close.size(), close.size(), close) == 0;
        std::size_t const end = last ? text.size() - close.size() : text.rfind("]}}");
        std::string const part = text.substr(begin + open.size(), end - begin - open.size());
        if (!joined.empty() && !part.empty()) joined += ',';
        joined += part;
        if (last) return joined;
    }
    return "<none>";
}

// The records' own JSON, comma separated, as a list answer carries them.
template <typename Records>
std::string recordsJson(Records const& records) {
    std::string out;
    {
        orv::json::Array array(out);
        for (auto const& record : records) {
            orv::json::Object element = array.beginObject();
            record->writeJson(element);
        }
    }
    return out.substr(1, out.size() - 2);
}

class UiDispatcherTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        core::UiVazozizur::Links links;
        links.processContactListRequests = [this] { m_sent.push_back("processContactListRequests"); };
        m_ui->setLinks(std::move(links));
        m_ui->setDispatcherLinks(m_notifier, {}, 2);
    }
    std::vector<std::string> ask(std::string const& client, std::string const& text) {
        m_sent.clear();
        m_ui->receive(client, text);
        return m_sent;
    }
    void addPost(std::string const& externalId, std::uint64_t timePosted) {
        data::ChannelPost(database(), "Chan", externalId, std::string("Title"), "Body", boost::none, timePosted,
                          timePosted, 0, 0, 0, false, false, 100);
    }
    RecordingNotifier m_notifier;
};

TEST_F(UiDispatcherTest, clearSystemNotificationsNeedsANullValue) {
    orv::log::detail::setThreshold(5);
    EXPECT_TRUE(ask("c1", "{\"clearSystemNotifications\":null}").empty());
    EXPECT_EQ(1, m_notifier.cleared);
    EXPECT_TRUE(m_log.contains("pav::core::UiVazozizur: Received from=c1: \"clearSystemNotifications\""));
    EXPECT_TRUE(m_log.contains("pav::core::UiVazozizur: Client id=c1 cleared notifications"));

    m_log.clear();
    EXPECT_TRUE(ask("c2", "{\"clearSystemNotifications\":{}}").empty());
    EXPECT_EQ(1, m_notifier.cleared);
    EXPECT_TRUE(m_log.contains("Error parsing JSON message: "));
    EXPECT_TRUE(m_log.contains("The \"clearSystemNotifications\" key must have a null value."));
    EXPECT_FALSE(m_log.contains("cleared notifications"));
}

TEST_F(UiDispatcherTest, allContactsGoToTheRequesterWithItsCookie) {
    long long const ann = addUser("'ra'", {"2A000001"});
    long long const bob = addUser("'rb'", {"2A000002"});
    long long const stranger = addUser("'rc'", {"2A000003"});
    addContact(ann);
    addContact(bob);
    std::vector<std::unique_ptr<data::User>> users;
    ASSERT_TRUE(data::User::loadAllContacts(database(), users));
    ASSERT_EQ(2u, users.size());

    auto sent = ask("c2", "{\"requestAllContacts\":{\"cookie\":\"k\",\"id\":\"ignored\"}}");
    ASSERT_LE(2u, sent.size());
    EXPECT_EQ("c2|{\"listElements\":{\"type\":\"user\",\"cookie\":\"k\"}}", sent[0]);
    for (auto const& text : sent) EXPECT_EQ(0u, text.find("c2|")) << text;
    EXPECT_EQ(recordsJson(users), joinedElements(sent));
    EXPECT_EQ(std::string::npos, joinedElements(sent).find("user/id/" + std::to_string(stranger) + "\""));

    sent = ask("c1", "{\"requestAllContacts\":{}}");
    ASSERT_LE(2u, sent.size());
    EXPECT_EQ("c1|{\"listElements\":{\"type\":\"user\"}}", sent[0]);

    // A mistyped cookie ends the request: nothing goes out.
    EXPECT_TRUE(ask("c1", "{\"requestAllContacts\":{\"cookie\":5}}").empty());
    EXPECT_TRUE(m_log.contains("Error parsing JSON message: "));
    EXPECT_TRUE(ask("c1", "{\"requestAllContacts\":null}").empty());
}

TEST_F(UiDispatcherTest, recentChannelPostsNewestFirstWithinTheLimit) {
    // Without posts: the header and one empty final chunk.
    EXPECT_EQ((std::vector<std::string>{
                  "c1|{\"listAll\":{\"type\":\"recentChannelPosts\",\"id\":\"r\"}}",
                  "c1|{\"listChunk\":{\"type\":\"recentChannelPosts\",\"id\":\"r\",\"elements\":[],\"last\":true}}"}),
              ask("c1", "{\"requestListAll\":{\"type\":\"recentChannelPosts\",\"id\":\"r\",\"cookie\":\"k\"}}"));

    exec(
        "insert into Channels (ExternalId, Status, OwnerId, IsSubscriber, HasNewPost, IsNewPushedChannel)"
        " values ('Chan', 0, 0, 1, 0, 0)");
    addPost("p1", 10);
    addPost("p3", 30);
    addPost("p2", 20);
    auto const sent = ask("c1", "{\"requestListAll\":{\"type\":\"recentChannelPosts\"}}");
    ASSERT_LE(2u, sent.size());
    EXPECT_EQ("c1|{\"listAll\":{\"type\":\"recentChannelPosts\"}}", sent[0]);
    std::string const elements = joinedElements(sent);
    std::vector<data::ChannelPost> posts;
    ASSERT_TRUE(data::ChannelPost::loadRecent(database(), posts, 2));
    std::string expected;
    {
        orv::json::Array array(expected);
        for (auto const& post : posts) post.writeJson(array);
    }
    EXPECT_EQ(expected.substr(1, expected.size() - 2), elements);
    auto const p3 = elements.find("\"p3\""), p2 = elements.find("\"p2\"");
    EXPECT_NE(std::string::npos, p3) << elements;
    EXPECT_LT(p3, p2);
    EXPECT_EQ(std::string::npos, elements.find("\"p1\""));

    // A load that fails answers nothing.
    exec("alter table ChannelPosts rename to ChannelPostsGone");
    EXPECT_TRUE(ask("c1", "{\"requestListAll\":{\"type\":\"recentChannelPosts\"}}").empty());
    EXPECT_TRUE(
        m_log.contains("pav::core::UiVazozizur: Failed to load RecentChannelPosts; cannot respond to "
                       "requestListAll for RecentChannelPosts"));
}

TEST_F(UiDispatcherTest, categoryContentsAndMessagesNeedTheirListId) {
    long long const user = addUser("'r1'", {"2A000001"});
    addContact(user);
    EXPECT_TRUE(ask("c1", "{\"requestListAll\":{\"type\":\"categoryContents\"}}").empty());
    EXPECT_TRUE(m_log.contains("No listId found in context; cannot load all CategoryContents."));
    EXPECT_TRUE(ask("c1", "{\"requestListAll\":{\"type\":\"categoryContents\",\"id\":\"1x\"}}").empty());
    EXPECT_TRUE(m_log.contains("Invalid listId=\"1x\"; cannot load all CategoryContents."));
    EXPECT_EQ("{\"userUri\":\"pavpim://user/id/" + std::to_string(user) + "\"}",
              joinedElements(ask("c1", "{\"requestListAll\":{\"type\":\"categoryContents\",\"id\":\"1\"}}")));

    EXPECT_TRUE(ask("c1", "{\"requestListAll\":{\"type\":\"message\"}}").empty());
    EXPECT_TRUE(m_log.contains("No listId found in context; cannot load all messages."));
    // A message looked up without "conv" and without the list's id is dropped.
    auto const sent = ask("c1", "{\"requestListElements\":{\"type\":\"message\",\"elements\":[{\"id\":\"1\"}]}}");
    EXPECT_EQ("", joinedElements(sent));
    EXPECT_TRUE(m_log.contains("No listId found in context; cannot load message by JSON object"));
}

// A change element that fails half-way leaves nothing behind; the elements that worked stay and are
// answered.
TEST_F(UiDispatcherTest, aFailedElementIsUndoneAndTheOthersStay) {
    long long const ann = addUser("'ra'", {"2A000001"});
    long long const bob = addUser("'rb'", {"2A000002"});
    addContact(ann);
    addContact(bob);
    std::string const good = "{\"uri\":\"pavpim://user/id/" + std::to_string(ann) + "\",\"nickname\":\"Ann\"}";
    std::string const bad =
        "{\"uri\":\"pavpim://user/id/" + std::to_string(bob) + "\",\"nickname\":\"Bob\",\"blockRecentUpdates\":\"x\"}";
    auto const sent = ask("c1", "{\"requestListChange\":{\"type\":\"user\",\"elements\":[" + bad + "," + good + "]}}");
    EXPECT_EQ((std::vector<std::string>{"processContactListRequests",
                                        "|{\"listChange\":{\"type\":\"user\",\"elements\":[" + good + "]}}"}),
              sent);
    EXPECT_TRUE(m_log.contains("Ignoring error applying action=listChange to list element: "));
    EXPECT_EQ("Ann", text("select Nickname from Users where UserId = " + std::to_string(ann)));
    EXPECT_EQ("", text("select Nickname from Users where UserId = " + std::to_string(bob)));
}

// A store error ends the request: what it changed is rolled back, nothing is sent, and both
// clients are served next.
TEST_F(UiDispatcherTest, aStoreErrorRollsTheRequestBack) {
    long long const ann = addUser("'ra'", {"2A000001"});
    addContact(ann);
    exec("create trigger refuse before insert on ContactListRequests begin select raise(abort, 'refused'); end");
    std::string const remove = "{\"contactRemove\":{\"uri\":\"pavpim://user/id/" + std::to_string(ann) + "\"}}";
    EXPECT_TRUE(ask("c1", remove).empty());
    EXPECT_TRUE(m_log.contains("pav::core::UiVazozizur: Unable to delete contact: "));
    EXPECT_TRUE(m_log.contains("request=\"contactRemove\""));
    EXPECT_EQ(1, count("Contacts"));
    EXPECT_EQ(1, count("Users", "UserId = " + std::to_string(ann)));
    EXPECT_TRUE(database().m_database.isAutocommit());

    exec("drop trigger refuse");
    EXPECT_EQ(2u, ask("c2", "{\"requestListAll\":{\"type\":\"contact\"}}").size());
    EXPECT_FALSE(ask("c1", remove).empty());
    EXPECT_EQ(0, count("Contacts"));
}

}  // namespace
}  // namespace pav::test

namespace pav::test {
namespace {

// The user's own boxes are listed only for applications that may connect; the contacts' always.
class UiAppBoxListTest : public AppStoreFixture {
protected:
    void SetUp() override {
        AppStoreFixture::SetUp();
        m_profile = std::make_unique<data::Profile>(
            database(), orv::pin::Pin(localPin), "PAV_P2P", "", "java-1", 0, [](std::string const&) { return true; },
            [](int) {}, std::vector<std::string>{}, [] {}, [](data::Profile const&) {});
        m_ui = std::make_unique<core::UiVazozizur>(
            database(), *m_profile,
            [this](std::string const& text, std::string const& clientId) { m_sent.push_back(clientId + "|" + text); });
    }
    void TearDown() override {
        m_ui.reset();
        m_profile.reset();
        AppStoreFixture::TearDown();
    }
    std::string listBoxes() {
        m_sent.clear();
        m_ui->receive("c1", "{\"requestListAll\":{\"type\":\"profileBox\",\"id\":\"b\"}}");
        EXPECT_FALSE(m_sent.empty());
        if (!m_sent.empty()) {
            EXPECT_EQ("c1|{\"listAll\":{\"type\":\"profileBox\",\"id\":\"b\"}}", m_sent[0]);
        }
        return joinedElements(m_sent);
    }
    std::unique_ptr<data::Profile> m_profile;
    std::unique_ptr<core::UiVazozizur> m_ui;
    std::vector<std::string> m_sent;
    RecordingNotifier m_notifier;
};

TEST_F(UiAppBoxListTest, ownBoxesOnlyForApplicationsThatMayConnect) {
    long long contactId = 0;
    addContactUser(77, &contactId);
    long long const shown = addApp(30);
    addProfileApp(shown, "shown", 1, "0", "null", "'p'", "1");
    addProfileApp(addApp(31), "refused", 2, "0", "null", "'p'", "1");
    addProfileApp(addApp(32), "noBox", 3, "0", "null", "'p'", "null");
    addContactApp(contactId, shown, "5");
    addContactApp(contactId, addApp(33));

    data::AppBox::Filter const filter = [](std::string const& dname) { return dname != "refused"; };
    std::vector<std::string> asked;
    m_ui->setDispatcherLinks(
        m_notifier,
        [&](std::string const& dname) {
            asked.push_back(dname);
            return filter(dname);
        },
        200);
    data::AppBox::List boxes;
    ASSERT_TRUE(data::AppBox::loadAll(database(), filter, boxes));
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(recordsJson(boxes), listBoxes());
    EXPECT_NE(asked.end(), std::find(asked.begin(), asked.end(), "refused"));

    // Without the predicate only the contacts' boxes are listed.
    m_ui = std::make_unique<core::UiVazozizur>(
        database(), *m_profile,
        [this](std::string const& text, std::string const& clientId) { m_sent.push_back(clientId + "|" + text); });
    ASSERT_TRUE(data::AppBox::loadAll(
        database(), [](std::string const&) { return false; }, boxes));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(recordsJson(boxes), listBoxes());
}

}  // namespace
}  // namespace pav::test
