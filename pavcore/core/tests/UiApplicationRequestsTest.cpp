// The UI requests about applications: boxes, items and tags, download invitations and pickers, and
// the icon and avatar streams, over a seeded master database with fakes for the application
// platform and the usage metrics.
#include "pavcore/core/core/DirectoryWhitelist.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/AppBoxItem.h"
#include "pavcore/core/data/AppBoxItemIcon.h"
#include "pavcore/core/data/AppIcon.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/DownloadInvitation.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/tests/ServerLinkFixture.h"
#include "pavcore/metrics/Emitter.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/base64.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

using data::Uri;

class FakeMetrics final : public metrics::Emitter {
public:
    mutable std::vector<std::string> events;
    void addPBoxItem(std::int64_t, boost::optional<int> const&) const override {}
    void removePBoxItems(std::int64_t pcid, unsigned count, std::string const& path) const override {
        events.push_back("removePBoxItems " + std::to_string(pcid) + " " + std::to_string(count) + " " + path);
    }
    void tpaRegister(std::int64_t, boost::optional<std::string> const&, std::string const&, std::string const&,
                     std::string const&) const override {}
    void txInviteDownload(std::int64_t, unsigned) const override {}
    void togglePBoxEnabled(std::int64_t, bool) const override {}
    void setImage(std::int64_t, bool) const override {}
    void setMessage(std::int64_t, bool) const override {}
    void setStatus(std::int64_t, bool, bool) const override {}
    void clickPBox(std::int64_t pcid, bool installed, std::string const& id, IdType::type type) const override {
        events.push_back("clickPBox " + std::to_string(pcid) + " " + std::to_string(installed) + " " + id + " " +
                         std::to_string(type));
    }
    void clickPBoxItem(std::int64_t pcid, bool installed, std::string const& id, IdType::type type,
                       boost::optional<int> const&) const override {
        events.push_back("clickPBoxItem " + std::to_string(pcid) + " " + std::to_string(installed) + " " + id + " " +
                         std::to_string(type));
    }
    void clickTpaTag(std::int64_t pcid, bool installed) const override {
        events.push_back("clickTpaTag " + std::to_string(pcid) + " " + std::to_string(installed));
    }
    void tpaApi(std::int64_t, std::string const&) const override {}
    void wipe(WipeReason::type) const override {}
    void contactAdded(std::string const&, std::string const&, std::string const&, std::string const&) const override {}
    void message(MessageType::type, std::string const&, std::string const&, std::string const&,
                 boost::optional<std::string> const&, int) const override {}
    void pictureSent(unsigned, std::string const&, unsigned, std::string const&, bool,
                     std::string const&) const override {}
};

// The application platform as far as these requests reach it.
class FakePlatform final : public RecordingPlatformReceiver {
public:
    bool launches = false;
    bool installed = false;
    bool pickerAllowed = false;
    std::function<void(bool)> completion;
    void appBoxItemRemoved(data::AppBoxItem const& item) override { add("appBoxItemRemoved " + item.uri.text()); }
    bool downloadPickerRequested(std::int64_t pcid) override {
        add("downloadPickerRequested " + std::to_string(pcid));
        return pickerAllowed;
    }
    void downloadContactsChosen(std::int64_t pcid, std::vector<data::Contact> const& contacts) override {
        std::string call = "downloadContactsChosen " + std::to_string(pcid);
        for (auto const& contact : contacts) call += " " + contact.pin().text();
        add(call);
    }
    bool launchApplication(std::int64_t pcid, bool& isApplication, std::function<void(bool)> callback) override {
        add("launchApplication " + std::to_string(pcid));
        isApplication = installed;
        completion = std::move(callback);
        return launches;
    }
};

class AvatarChannels final : public RecordingChannelReceiver {
public:
    bool fetchAvatar(std::string const& registrationId, std::string const& streamId,
                     std::string const& clientId) override {
        add("fetchAvatar " + registrationId + " " + streamId + " " + clientId);
        return accepts;
    }
    bool accepts = true;
};

class UiApplicationRequestsTest : public ServerLinkFixture {
protected:
    void SetUp() override {
        ServerLinkFixture::SetUp();
        m_threshold = orv::log::detail::SlogHelper::m_logThreshold;
        orv::log::detail::setThreshold(7);
        m_app = std::make_unique<core::UiVazozizur>(
            database(), *m_profile,
            [this](std::string const& text, std::string const& clientId) { m_texts.push_back(clientId + "|" + text); });
        m_app->setApplicationPlatform(m_metrics, m_apps);
        m_app->setSetupLinks(*m_profile, *m_link, m_avatars, m_whitelist);
        appId = addApp(30);
        otherAppId = addApp(31);
        profileAppId = addProfileApp(appId, "dn30");
        otherProfileAppId = addProfileApp(otherAppId, "dn31");
        userId = addUser("5", {"2a4f00c1"});
        contactId = addContact(userId);
        contactAppId = addContactApp(contactId, appId);
    }
    void TearDown() override {
        m_app.reset();
        orv::log::detail::setThreshold(m_threshold);
        ServerLinkFixture::TearDown();
    }

    long long addApp(long long pcid) {
        exec("insert into Apps (Pcid, Name, Vendor, BazaarlyId, IconHash, IsDownloadInvitationIgnored) values (" +
             std::to_string(pcid) + ", 'App', 'Vendor', null, null, 0)");
        return number("select AppId from Apps where Pcid = " + std::to_string(pcid));
    }
    long long addProfileApp(long long app, std::string const& dname) {
        exec(
            "insert into ProfileApps (AppId, AppVersion, Uuid, AppInstanceId, PackageId, PlatformAccessExpiry, "
            "PavServerRegStatus, Ppid, Handle, Gid, Dname, AppBoxVersion, LastAppBoxItemExternalId, "
            "IsOrvInternalApp, ApiType, Read) values (" +
            std::to_string(app) + ", '1.0', 'uuid', 7, 'pkg', null, 0, 'ppid" + dname + "', 'handle', 100, '" + dname +
            "', 5, 0, 0, null, 0)");
        return number("select max(ProfileAppId) from ProfileApps");
    }
    long long addContactApp(long long contact, long long app) {
        exec("insert into ContactApps (ContactId, AppId, AppVersion, Ppid, Handle, AppBoxVersion, Read) values (" +
             std::to_string(contact) + ", " + std::to_string(app) + ", '2.0', 'cppid', 'chandle', 9, 0)");
        return number("select max(ContactAppId) from ContactApps");
    }
    void request(std::string const& json, std::string const& client = "c1") { m_app->receive(client, json); }
    // What the UI clients got since the last call, as "client|text".
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        out.swap(m_texts);
        return out;
    }
    static std::string q(std::string const& text) { return "\"" + text + "\""; }

    int m_threshold = 0;
    zel::slog::SlogCapture m_log;
    FakeMetrics m_metrics;
    FakePlatform m_apps;
    AvatarChannels m_avatars;
    core::DirectoryWhitelist m_whitelist{std::vector<std::string>{}};
    std::unique_ptr<core::UiVazozizur> m_app;
    std::vector<std::string> m_texts;
    long long appId = 0, otherAppId = 0, profileAppId = 0, otherProfileAppId = 0;
    long long userId = 0, contactId = 0, contactAppId = 0;
};

TEST_F(UiApplicationRequestsTest, BoxesAndItemsMarkedRead) {
    std::string const ownBox = Uri(Uri::Type::ProfileAppBox, profileAppId).text();
    std::string const contactBox = Uri(Uri::Type::ContactAppBox, contactAppId).text();
    exec("update ProfileApps set Read = 1 where ProfileAppId = " + std::to_string(profileAppId));
    // A trigger shows that the box already read is not written again.
    exec("create table Writes (Id integer)");
    exec("create trigger CountWrites after update of Read on ProfileApps begin insert into Writes values (1); end");
    request("{\"profileBoxesRead\":{\"ids\":[" + q(ownBox) + "," + q(contactBox) + ",\"garbage\",3," +
            q(Uri(Uri::Type::ContactAppBox, 999).text()) + "]}}");
    EXPECT_EQ(
        (std::vector<std::string>{"|{\"listChange\":{\"type\":\"profileBox\",\"elements\":[{\"boxId\":" + q(ownBox) +
                                  ",\"read\":true},{\"boxId\":" + q(contactBox) + ",\"read\":true}]}}"}),
        sent());
    EXPECT_EQ(0, number("select count(*) from Writes"));
    EXPECT_EQ(1, number("select Read from ContactApps where ContactAppId = " + std::to_string(contactAppId)));
    EXPECT_TRUE(m_log.contains(": Already marked "));
    EXPECT_TRUE(m_log.contains(": Unable to mark AppBox as read for element=2 size=9: "));
    request("{\"profileBoxesRead\":{\"ids\":[" + q(Uri(Uri::Type::ProfileAppBox, 999).text()) + "]}}");
    EXPECT_TRUE(sent().empty());

    data::AppBoxItem const item(database(), 30, "hello", boost::none, boost::none);
    exec("update ProfileAppBoxItems set Read = 1");
    request("{\"profileBoxItemsRead\":{\"ids\":[" + q(item.uri.text()) + ",\"pavpim://nothing\"]}}");
    EXPECT_EQ((std::vector<std::string>{"|{\"listChange\":{\"type\":\"profileBoxItem\",\"elements\":[{\"itemId\":" +
                                        q(item.uri.text()) + ",\"read\":true}]}}"}),
              sent());
    EXPECT_TRUE(m_log.contains(": Unable to mark AppBoxItem as read for element=1 size=18: "));
}

TEST_F(UiApplicationRequestsTest, OwnItemsRemovedPerApplication) {
    data::AppBoxItem const a1(database(), 30, "a1", boost::none, boost::none);
    data::AppBoxItem const b1(database(), 31, "b1", boost::none, boost::none);
    data::AppBoxItem const a2(database(), 30, "a2", boost::none, boost::none);
    data::AppBoxItem const theirs(database(), userId, 30, 1, "theirs", 1, boost::none, boost::none);
    auto const element = [](data::AppBoxItem const& item) { return "{\"itemId\":\"" + item.uri.text() + "\"}"; };
    std::string const elements = element(a1) + "," + element(theirs) + "," + element(b1) + "," + element(a2);
    request("{\"requestListRemove\":{\"type\":\"profileBoxItem\",\"id\":\"L1\",\"elements\":[" + elements + "]}}");
    EXPECT_EQ((std::vector<std::string>{"|{\"listRemove\":{\"type\":\"profileBoxItem\",\"id\":\"L1\",\"elements\":[" +
                                        element(a1) + "," + element(b1) + "," + element(a2) + "]}}"}),
              sent());
    EXPECT_EQ((std::vector<std::string>{"removePBoxItems 30 2 /pavui", "removePBoxItems 31 1 /pavui"}),
              m_metrics.events);
    EXPECT_EQ((std::vector<std::string>{"appBoxItemRemoved " + a1.uri.text(), "appBoxItemRemoved " + b1.uri.text(),
                                        "appBoxItemRemoved " + a2.uri.text()}),
              m_apps.calls);
    EXPECT_EQ(0, number("select count(*) from ProfileAppBoxItems"));
    EXPECT_EQ(1, number("select count(*) from ContactAppBoxItems"));
    EXPECT_NE(5, number("select AppBoxVersion from ProfileApps where ProfileAppId = " + std::to_string(profileAppId)));
    EXPECT_TRUE(m_log.contains("; continuing"));

    // A contact's item alone: nothing changes and nothing is sent.
    request("{\"requestListRemove\":{\"type\":\"profileBoxItem\",\"elements\":[" + element(theirs) + "]}}");
    EXPECT_TRUE(sent().empty());
    // A failed version write leaves that item, and the next one goes on.
    data::AppBoxItem const kept(database(), 31, "kept", boost::none, boost::none);
    data::AppBoxItem const gone(database(), 30, "gone", boost::none, boost::none);
    exec(
        "create trigger NoVersion before update of AppBoxVersion on ProfileApps when new.Dname = 'dn31' "
        "begin select raise(abort, 'locked'); end");
    request("{\"requestListRemove\":{\"type\":\"profileBoxItem\",\"elements\":[" + element(kept) + "," + element(gone) +
            "]}}");
    EXPECT_EQ((std::vector<std::string>{"|{\"listRemove\":{\"type\":\"profileBoxItem\",\"elements\":[" + element(gone) +
                                        "]}}"}),
              sent());
    EXPECT_EQ(1, number("select count(*) from ProfileAppBoxItems"));
}

TEST_F(UiApplicationRequestsTest, OpeningApplicationsAndTheirMetrics) {
    std::string const ownBox = Uri(Uri::Type::ProfileAppBox, profileAppId).text();
    data::AppBoxItem const theirs(database(), userId, 30, 1, "theirs", 1, boost::none, boost::none);
    std::string const tag = Uri(Uri::Type::Application, 30).text();
    struct Case {
        std::string request;
        bool launches;
        bool installed;
        std::vector<std::string> events;
    } const cases[] = {
        // Neither registered nor in the store: nothing opened, no metric.
        {"{\"tagClicked\":{\"tpaUri\":" + q(tag) + "}}", false, false, {}},
        {"{\"tagClicked\":{\"tpaUri\":" + q(tag) + "}}", true, false, {"clickTpaTag 30 0"}},
        // The local user's own box without an account id: the PIN, id type 1.
        {"{\"profileBoxClicked\":{\"boxId\":" + q(ownBox) + "}}",
         true,
         true,
         {"clickPBox 30 1 " + std::string(localPin) + " 1"}},
        {"{\"profileBoxClicked\":{\"boxId\":" + q(ownBox) + "}}", false, true, {}},
        // A contact's item: the contact's PIN, its account id being unknown.
        {"{\"profileBoxItemClicked\":{\"itemId\":" + q(theirs.uri.text()) + "}}",
         true,
         false,
         {"clickPBoxItem 30 0 2a4f00c1 1"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.request);
        m_metrics.events.clear();
        m_apps.launches = c.launches;
        m_apps.installed = c.installed;
        request(c.request);
        EXPECT_EQ(c.events, m_metrics.events);
        EXPECT_TRUE(sent().empty());
    }
    EXPECT_TRUE(
        m_log.contains("::prv_handleTagClicked(): cannot launch application or the application's page in "
                       "bazaarly. Ignoring."));
    // The store's launch completion, later: a failure is only logged.
    ASSERT_TRUE(m_apps.completion);
    m_apps.completion(false);
    EXPECT_TRUE(m_log.contains(": Bazaarly failed to be launched for request profileBoxItemClicked, pcid=30"));
    // With an account id the own box is known by it.
    m_profile->wmidEcoId = "eco-1";
    m_metrics.events.clear();
    m_apps.launches = true;
    m_apps.installed = true;
    request("{\"profileBoxClicked\":{\"boxId\":" + q(ownBox) + "}}");
    EXPECT_EQ(std::vector<std::string>{"clickPBox 30 1 eco-1 0"}, m_metrics.events);
    // A box that does not exist, and an application Uri of another type.
    request("{\"profileBoxClicked\":{\"boxId\":" + q(Uri(Uri::Type::ProfileAppBox, 999).text()) + "}}");
    EXPECT_TRUE(m_log.contains("::prv_handleAppBoxClicked(): Unable to process profileBoxClicked: "));
    request("{\"tagClicked\":{\"tpaUri\":" + q(ownBox) + "}}");
    EXPECT_TRUE(m_log.contains("::prv_handleTagClicked(): Unable to process tagClicked for tpaUri=" + ownBox));
}

TEST_F(UiApplicationRequestsTest, ContactBoxItemsAskedOfTheServer) {
    std::size_t const before = m_sent.size();
    request("{\"requestProfileBoxItems\":{\"userUri\":" + q(data::Profile::uri.text()) + "}}");
    request("{\"requestProfileBoxItems\":{\"userUri\":" + q(Uri(Uri::Type::Conversation, 4).text()) + "}}");
    request("{\"requestProfileBoxItems\":{\"userUri\":" + q(Uri(Uri::Type::User, 999).text()) + "}}");
    EXPECT_EQ(before, m_sent.size());
    EXPECT_TRUE(m_log.contains(": Ignoring requestProfileBoxItems request for user's URI"));
    EXPECT_TRUE(m_log.contains(": Unable to handle requestProfileBoxItems: non-user URI received: "));
    EXPECT_TRUE(m_log.contains(": Ignoring requestProfileBoxItems for unknown user:"));
    request("{\"requestProfileBoxItems\":{\"userUri\":" + q(Uri(Uri::Type::User, userId).text()) + "}}");
    EXPECT_LT(before, m_sent.size());
}

TEST_F(UiApplicationRequestsTest, DownloadInvitationsDeclinedAndAccepted) {
    long long const second = addContact(addUser("6", {"2a4f00c2"}));
    long long const third = addContact(addUser("7", {"2a4f00c3"}));
    std::vector<std::string> ids;
    for (long long contact : {contactId, second, third})
        ids.push_back(data::DownloadInvitation::create(database(), contact, 30, true).uri.text());
    long long const other = data::DownloadInvitation::create(database(), contactId, 31, true).id;
    std::string const removed =
        "{\"listRemove\":{\"type\":\"tpaDownloadInvitation\",\"elements\":[{\"id\":" + q(ids[0]) +
        "},{\"id\":" + q(ids[1]) + "},{\"id\":" + q(ids[2]) + "}]}}";

    // A failed ignore-download write keeps every invitation and tells nobody.
    exec(
        "create trigger NoIgnore before update of IsDownloadInvitationIgnored on Apps "
        "begin select raise(abort, 'locked'); end");
    request("{\"tpaDownloadDecline\":{\"id\":" + q(ids[1]) + ",\"ignoreApplication\":true}}");
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(4, number("select count(*) from DownloadInvitations"));
    exec("drop trigger NoIgnore");

    std::size_t const before = m_sent.size();
    request("{\"tpaDownloadDecline\":{\"id\":" + q(ids[1]) + ",\"ignoreApplication\":true,\"ignoreContact\":true}}");
    std::vector<std::string> const texts = sent();
    ASSERT_EQ(3u, texts.size());
    EXPECT_EQ("|" + removed, texts[0]);
    EXPECT_EQ(
        "|{\"listChange\":{\"type\":\"tpa\",\"elements\":[{\"uri\":\"pavpim://app/pcid/30\","
        "\"ignoreDownload\":true}]}}",
        texts[1]);
    EXPECT_NE(std::string::npos, texts[2].find("\"listAdd\":{\"type\":\"platformIgnoredUsers\""));
    EXPECT_EQ(1, number("select count(*) from DownloadInvitations"));
    EXPECT_EQ(1, number("select IsBlockedByUser from Contacts where ContactId = " + std::to_string(second)));
    // The inviting contact is told, through the server.
    EXPECT_EQ(before + 1, m_sent.size());

    // Nothing can be opened for the application: its invitations go at once.
    std::string const otherUri = Uri(Uri::Type::DownloadInvitation, other).text();
    m_apps.launches = true;
    m_apps.installed = true;
    request("{\"tpaDownloadAccept\":{\"id\":" + q(otherUri) + "}}");
    EXPECT_TRUE(sent().empty());
    m_apps.launches = false;
    request("{\"tpaDownloadAccept\":{\"id\":" + q(otherUri) + "}}");
    EXPECT_EQ(std::vector<std::string>{"|{\"listRemove\":{\"type\":\"tpaDownloadInvitation\",\"elements\":[{\"id\":" +
                                       q(otherUri) + "}]}}"},
              sent());
    request("{\"tpaDownloadAccept\":{\"id\":" + q(ids[0]) + "}}");
    EXPECT_TRUE(m_log.contains(": Unable to accept download invitation: "));
}

TEST_F(UiApplicationRequestsTest, PickerAnsweredToTheRequesterOnly) {
    std::string const tpa = Uri(Uri::Type::Application, 30).text();
    request("{\"requestPicker\":{\"tpaUri\":" + q(tpa) + ",\"payload\":{\"Other\":1}}}", "c2");
    m_apps.pickerAllowed = true;
    request("{\"requestPicker\":{\"tpaUri\":" + q(tpa) + ",\"payload\":{\"DownloadContactPicker\":{}}}}", "c3");
    request("{\"requestPicker\":{\"tpaUri\":" + q(Uri(Uri::Type::User, 5).text()) +
                ",\"payload\":{\"DownloadContactPicker\":{}}}}",
            "c3");
    EXPECT_EQ(
        (std::vector<std::string>{
            "c2|{\"requestPickerResponse\":{\"success\":false,\"tpaUri\":" + q(tpa) + "}}",
            "c3|{\"requestPickerResponse\":{\"success\":true,\"tpaUri\":" + q(tpa) +
                ",\"filteringCriteria\":{\"multiselect\":true,\"invert\":true,\"removeBlockedContacts\":true}}}",
            "c3|{\"requestPickerResponse\":{\"success\":false,\"tpaUri\":" + q(Uri(Uri::Type::User, 5).text()) + "}}"}),
        sent());
    EXPECT_EQ(std::vector<std::string>{"downloadPickerRequested 30"}, m_apps.calls);

    m_apps.calls.clear();
    request("{\"contactPickerChoiceSelected\":{\"tpaUri\":" + q(tpa) + ",\"cancelled\":true,\"choices\":[]}}");
    EXPECT_TRUE(m_apps.calls.empty());
    request("{\"contactPickerChoiceSelected\":{\"tpaUri\":" + q(tpa) + ",\"cancelled\":false,\"choices\":[" +
            q(Uri(Uri::Type::User, userId).text()) + ",\"nonsense\"," + q(Uri(Uri::Type::User, 999).text()) + ",7]}}");
    EXPECT_EQ(std::vector<std::string>{"downloadContactsChosen 30 2a4f00c1"}, m_apps.calls);
    EXPECT_TRUE(m_log.contains(" from contactPickerChoiceSelected: "));
    EXPECT_TRUE(sent().empty());
}

TEST_F(UiApplicationRequestsTest, IconAndAvatarStreams) {
    // Larger than one message's room: several messages, the last marked.
    std::string icon(70000, '\0');
    for (std::size_t i = 0; i < icon.size(); ++i) icon[i] = char(i * 13 % 256);
    data::AppIcon(database(), appId, icon, "h");
    data::AppBoxItemIcon const itemIcon(database(), appId, 4, std::string("item-icon"), std::string("ih"));
    data::AppBoxItem const plain(database(), 30, "plain", boost::none, boost::none);
    data::AppBoxItem const pictured(database(), 30, "pictured", 4, boost::none);
    exec("update Contacts set AvatarImage = x'01ff02' where ContactId = " + std::to_string(contactId));

    // Joins the "stream" messages of one id, checking they all went to the one client.
    auto const joined = [](std::vector<std::string> const& texts, std::string const& client) {
        std::string base64;
        bool last = false;
        for (std::string const& text : texts) {
            EXPECT_EQ(client + "|", text.substr(0, client.size() + 1));
            orv::json::parser::Value const value(text.substr(client.size() + 1));
            auto const& stream = value.asObject().get("stream").asObject();
            EXPECT_FALSE(last);
            base64 += stream.get("value").asString();
            last = stream.find("last") != stream.end() && stream.get("last").asScalar().asBool();
        }
        EXPECT_TRUE(last);
        std::string bytes;
        EXPECT_TRUE(orv::string::base64::decode(bytes, base64));
        return bytes;
    };

    request("{\"requestTpaIcon\":{\"tpaUri\":\"pavpim://app/pcid/30\",\"streamId\":\"s1\"}}", "c2");
    std::vector<std::string> texts = sent();
    EXPECT_LT(2u, texts.size());
    EXPECT_EQ(icon, joined(texts, "c2"));
    request("{\"requestProfileBoxImage\":{\"itemId\":" + q(pictured.uri.text()) + ",\"streamId\":\"s2\"}}");
    EXPECT_EQ("item-icon", joined(sent(), "c1"));
    request("{\"requestProfileBoxImage\":{\"itemId\":" + q(plain.uri.text()) + ",\"streamId\":\"s3\"}}");
    EXPECT_EQ(std::vector<std::string>{"c1|{\"stream\":{\"id\":\"s3\",\"value\":\"\",\"last\":true}}"}, sent());
    request("{\"requestAvatar\":{\"userUri\":" + q(Uri(Uri::Type::User, userId).text()) + ",\"streamId\":\"s4\"}}");
    EXPECT_EQ(std::string("\x01\xff\x02"), joined(sent(), "c1"));

    // Nothing to stream: a stream error to the requester only.
    struct Case {
        std::string request;
        char const* logged;
    } const errors[] = {
        {"{\"requestTpaIcon\":{\"tpaUri\":\"pavpim://app/pcid/31\",\"streamId\":\"e\"}}",
         ": Unable to handle requestTpaIcon for uri=pavpim://app/pcid/31: "},
        {"{\"requestTpaIcon\":{\"tpaUri\":" + q(Uri(Uri::Type::User, 1).text()) + ",\"streamId\":\"e\"}}",
         ": Unable to handle requestTpaIcon: "},
        {"{\"requestProfileBoxImage\":{\"itemId\":" + q(Uri(Uri::Type::ProfileAppBoxItem, 999).text()) +
             ",\"streamId\":\"e\"}}",
         ": Error loading either AppBoxItem or AppBoxItemIcon itemId="},
        {"{\"requestProfileBoxImage\":{\"itemId\":" + q(Uri(Uri::Type::User, 1).text()) + ",\"streamId\":\"e\"}}",
         ": Error loading AppBoxItem itemId="},
        {"{\"requestAvatar\":{\"userUri\":" + q(data::Profile::uri.text()) + ",\"streamId\":\"e\"}}",
         ": Can't load avatar for "},
        {"{\"requestAvatar\":{\"userUri\":" + q(Uri(Uri::Type::Conversation, 3).text()) + ",\"streamId\":\"e\"}}",
         ": Can't load avatar for Invalid URI type["},
        {"{\"requestAvatar\":{\"userUri\":" + q(Uri(Uri::Type::User, 999).text()) + ",\"streamId\":\"e\"}}",
         ": Error handling JSON requestAvatar object; reason: "},
        // No content fits beside a stream id this long.
        {"{\"requestAvatar\":{\"userUri\":" + q(Uri(Uri::Type::User, userId).text()) + ",\"streamId\":\"" +
             std::string(40000, 'i') + "\"}}",
         ": Can't respond with stream; sending streamError for id="},
    };
    for (Case const& c : errors) {
        SCOPED_TRACE(c.logged);
        m_log.clear();
        request(c.request, "c2");
        std::vector<std::string> const got = sent();
        ASSERT_EQ(1u, got.size());
        EXPECT_EQ(0u, got[0].find("c2|{\"streamError\":{\"id\":"));
        EXPECT_TRUE(m_log.contains(c.logged));
    }

    // A registration id: the channels client answers the stream itself.
    request("{\"requestAvatar\":{\"userUri\":" + q(Uri(Uri::Type::UserRegId, "77").text()) + ",\"streamId\":\"s5\"}}");
    EXPECT_TRUE(sent().empty());
    m_avatars.accepts = false;
    request("{\"requestAvatar\":{\"userUri\":" + q(Uri(Uri::Type::UserRegId, "78").text()) + ",\"streamId\":\"s6\"}}");
    EXPECT_EQ(std::vector<std::string>{"c1|{\"streamError\":{\"id\":\"s6\"}}"}, sent());
    EXPECT_EQ((std::vector<std::string>{"fetchAvatar 77 s5 c1", "fetchAvatar 78 s6 c1"}), m_avatars.calls);
}

}  // namespace
}  // namespace pav::test
