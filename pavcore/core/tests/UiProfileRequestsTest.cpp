// The profile requests and the contact-list removals: what the store keeps, what the UI hears and
// in which order, and what leaves for the server only after the request committed.
#include "pavcore/core/core/DirectoryWhitelist.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/tests/UiFixture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <memory>

namespace pav::test {
namespace {

class UiProfileRequestsTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        m_whitelist = std::make_unique<core::DirectoryWhitelist>(std::vector<std::string>{m_allowed.str()});
        m_ui->setTransmitWhitelist(*m_whitelist);
        core::UiVazozizur::Links links;
        m_clock = orv::io::Clock([] { return std::int64_t(1000) * 1000; });
        links.sendDisplayImage = [this](boost::optional<std::int64_t> const& pcid) {
            m_effects.push_back("displayImage " + (pcid ? std::to_string(*pcid) : std::string("-")) + pending());
        };
        links.sendStatusUpdate = [this](std::vector<orv::orv_im::Address> const& to, std::string const& message,
                                        boost::optional<std::int64_t> const&, std::string const& status, bool busy,
                                        boost::optional<std::string> const& location,
                                        boost::optional<std::string> const&) {
            m_effects.push_back("status to=" + std::to_string(to.size()) + " pm=" + message + " status=" + status +
                                (busy ? " busy" : "") + (location ? " at=" + *location : "") + pending());
        };
        links.sendDisplayNameUpdate = [this](std::vector<orv::orv_im::Address> const& to, std::string const& name) {
            m_effects.push_back("name to=" + std::to_string(to.size()) + " " + name + pending());
        };
        links.sendUserProfileUpdateRequest = [this] { m_effects.push_back("profileUpdateRequest" + pending()); };
        links.updateSetupState = [this] { m_effects.push_back("setupState" + pending()); };
        links.profileChanged = [this](boost::optional<std::string> const& name,
                                      boost::optional<std::string> const& message,
                                      boost::optional<std::string> const& status, boost::optional<bool> const&) {
            m_effects.push_back("platform name=" + name.value_or("-") + " pm=" + message.value_or("-") +
                                " status=" + status.value_or("-"));
        };
        links.avatarChanged = [this](std::string const& hash) { m_effects.push_back("avatar " + hash); };
        links.processContactListRequests = [this] { m_effects.push_back("contactList"); };
        links.sendPlatformNotification = [this](std::vector<orv::orv_im::Address> const& to, std::int32_t state) {
            m_effects.push_back("platform state=" + std::to_string(state) + " to=" + std::to_string(to.size()) +
                                pending());
        };
        m_ui->setLinks(links);
    }
    void TearDown() override {
        if (HasFailure())
            for (auto const& line : m_log.texts()) std::cerr << line << "\n";
        UiFixture::TearDown();
    }
    // Marks an effect that ran while UI texts were still held back (it must not).
    std::string pending() const { return m_sent.empty() ? " (before UI)" : ""; }
    void request(std::string const& text) { m_ui->receive("c1", text); }
    std::string writeFile(std::string const& name, std::size_t size, char fill) {
        std::string const path = m_allowed.file(name);
        std::ofstream(path, std::ios::binary) << std::string(size, fill);
        return path;
    }
    bool sentContains(std::string const& piece) const {
        for (auto const& text : m_sent)
            if (text.find(piece) != std::string::npos) return true;
        return false;
    }

    TempDir m_allowed;
    TempDir m_elsewhere;
    std::unique_ptr<core::DirectoryWhitelist> m_whitelist;
    std::vector<std::string> m_effects;
};

TEST_F(UiProfileRequestsTest, avatarSizeLimitWhitelistAndRemoval) {
    std::string const fits = writeFile("fits.jpg", 32768, 'a');
    request("{\"requestChangeAvatar\":{\"file\":\"" + fits + "\",\"type\":\"image/jpeg\"}}");
    EXPECT_EQ(32768, number("select length(AvatarData) from Profile"));
    EXPECT_EQ("image/jpeg", m_profile->avatarType);
    EXPECT_EQ(2, number("select AvatarState from Profile"));
    ASSERT_EQ(2u, m_effects.size());
    EXPECT_EQ("avatar " + m_profile->avatarHash, m_effects[0]);
    EXPECT_EQ("displayImage -", m_effects[1]);
    EXPECT_EQ(1, count("RecentUpdates", "Type = 4"));
    // Profile change, local user change, then the recent update.
    ASSERT_LE(2u, m_sent.size());
    EXPECT_NE(std::string::npos, m_sent[0].find("{\"listChange\":{\"type\":\"global\"")) << m_sent[0];
    EXPECT_NE(std::string::npos, m_sent[1].find("{\"listChange\":{\"type\":\"user\"")) << m_sent[1];
    std::string const stored = m_profile->avatarHash;

    struct Case {
        std::string file;
        char const* logged;
    } const refused[] = {
        {writeFile("big.jpg", 32769, 'b'), "Profile avatar file size=32769 exceeds limit of 32768 bytes"},
        {fits, "Profile avatar hash equals existing hash; ignoring request"},
        {m_elsewhere.file("x.jpg"), "Could not open profile avatar file="},
        {m_allowed.file("missing.jpg"), "Could not open profile avatar file="},
    };
    std::ofstream(m_elsewhere.file("x.jpg")) << "x";
    orv::log::detail::setThreshold(7);
    for (auto const& c : refused) {
        SCOPED_TRACE(c.file);
        m_sent.clear();
        m_effects.clear();
        m_log.clear();
        request("{\"requestChangeAvatar\":{\"file\":\"" + c.file + "\",\"type\":\"image/png\"}}");
        EXPECT_TRUE(m_log.contains(c.logged));
        EXPECT_TRUE(m_sent.empty());
        EXPECT_TRUE(m_effects.empty());
        EXPECT_EQ(stored, m_profile->avatarHash);
    }

    m_effects.clear();
    m_sent.clear();
    request("{\"requestChangeAvatar\":{\"file\":\"\",\"type\":\"\"}}");
    EXPECT_EQ("", m_profile->avatarHash);
    EXPECT_EQ(0, number("select length(AvatarData) from Profile"));
    EXPECT_EQ((std::vector<std::string>{"avatar ", "displayImage -"}), m_effects);
    EXPECT_EQ(1, count("RecentUpdates", "Type = 4"));
}

TEST_F(UiProfileRequestsTest, displayNameAndPersonalMessage) {
    long long const user = addUser("7", {"11112222"});
    addContact(user);
    std::string const longText(200, 'm');
    request(
        "{\"requestListChange\":{\"type\":\"global\",\"elements\":[{\"name\":\"profile\",\"value\":{"
        "\"displayName\":\"Ann\",\"personalMessage\":\"" +
        longText + "\"}}]}}");
    EXPECT_EQ("Ann", text("select DisplayName from Users where UserId = 0"));
    EXPECT_EQ(std::string(160, 'm'), m_profile->personalMessage);
    EXPECT_EQ(1000u, m_profile->personalMessageTimestamp);
    EXPECT_EQ(1, count("RecentUpdates", "Type = 1 and NewData = 'Ann'"));
    EXPECT_EQ(1, count("RecentUpdates", "Type = 2 and NewData = '" + std::string(160, 'm') + "'"));
    EXPECT_EQ((std::vector<std::string>{"name to=1 Ann",
                                        "status to=1 pm=" + std::string(160, 'm') + " status=" + m_profile->status,
                                        "profileUpdateRequest", "platform name=Ann pm=" + longText + " status=-"}),
              m_effects);
    EXPECT_TRUE(sentContains("\"displayName\":\"Ann\""));
    // Its client hears that only the message's first 160 characters were kept.
    EXPECT_TRUE(
        sentContains("{\"requestCut\":{\"request\":\"requestListChange\",\"type\":\"global\",\"kept\":[160]}}"));

    // Unchanged values change and send nothing.
    m_sent.clear();
    m_effects.clear();
    request(
        "{\"requestListChange\":{\"type\":\"global\",\"elements\":[{\"name\":\"profile\",\"value\":{"
        "\"displayName\":\"Ann\"}}]}}");
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(m_effects.empty());

    // Clearing the message and sharing the location: contacts hear, no recent update, no platform call.
    request(
        "{\"requestListChange\":{\"type\":\"global\",\"elements\":[{\"name\":\"profile\",\"value\":{"
        "\"personalMessage\":\"\"}}]}}");
    EXPECT_EQ(2, count("RecentUpdates"));
    m_effects.clear();
    request(
        "{\"requestListChange\":{\"type\":\"global\",\"elements\":[{\"name\":\"profile\",\"value\":{"
        "\"showLocationTimezone\":true}}]}}");
    EXPECT_TRUE(m_profile->showLocationTimezone);
    EXPECT_EQ(1, number("select ShowLocationTimezone from Profile"));
    ASSERT_EQ(2u, m_effects.size());
    EXPECT_EQ(0u, m_effects[0].find("status to=1 pm= ")) << m_effects[0];
    EXPECT_EQ(2, count("RecentUpdates"));

    // A mistyped member ends the request before anything changes.
    m_effects.clear();
    m_sent.clear();
    request(
        "{\"requestListChange\":{\"type\":\"global\",\"elements\":[{\"name\":\"profile\",\"value\":{"
        "\"displayName\":\"Bob\",\"showLocationTimezone\":\"yes\"}}]}}");
    EXPECT_EQ("Ann", m_profile->displayName);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(m_effects.empty());
}

// A profile change the store rolls back leaves the profile in memory, the UI and the contacts as
// they were: whether the failure comes after the save (a recent update refused) or inside it.
TEST_F(UiProfileRequestsTest, rolledBackProfileChangeRestoresTheProfile) {
    addContact(addUser("7", {"11112222"}));
    std::string const name = m_profile->displayName;
    struct Case {
        char const* trigger;
        char const* value;
    } const cases[] = {
        {"create trigger refuse before insert on RecentUpdates begin select raise(abort, 'refused'); end",
         "\"displayName\":\"Zed\",\"personalMessage\":\"hi\""},
        {"create trigger refuse before update on Users begin select raise(abort, 'refused'); end",
         "\"personalMessage\":\"hi\""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.trigger);
        exec(c.trigger);
        m_sent.clear();
        request(std::string("{\"requestListChange\":{\"type\":\"global\",\"elements\":[{\"name\":\"profile\","
                            "\"value\":{") +
                c.value + "}}]}}");
        EXPECT_EQ(name, m_profile->displayName);
        EXPECT_EQ("", m_profile->personalMessage);
        EXPECT_EQ(name, text("select DisplayName from Users where UserId = 0"));
        EXPECT_EQ("", text("select PersonalMessage from Profile"));
        EXPECT_EQ(0, count("RecentUpdates"));
        EXPECT_FALSE(sentContains("\"personalMessage\":\"hi\""));
        EXPECT_TRUE(m_effects.empty());
        exec("drop trigger refuse");
    }
    // The service goes on: the same change now lands.
    request(
        "{\"requestListChange\":{\"type\":\"global\",\"elements\":[{\"name\":\"profile\",\"value\":{"
        "\"personalMessage\":\"hi\"}}]}}");
    EXPECT_EQ("hi", m_profile->personalMessage);
    EXPECT_EQ("hi", text("select PersonalMessage from Profile"));
}

TEST_F(UiProfileRequestsTest, statusChangesAndRemovals) {
    std::int64_t const initial = m_profile->statusId;
    request(
        "{\"requestListAdd\":{\"type\":\"status\",\"elements\":[{\"status\":\"Gone fishing\",\"showBusy\":true}]}}");
    long long const custom = number("select StatusId from Statuses where Status = 'Gone fishing'");
    m_sent.clear();
    request(
        "{\"requestListChange\":{\"type\":\"global\",\"elements\":[{\"name\":\"statusMessageId\",\"value\":{"
        "\"id\":" +
        std::to_string(custom) + "}}]}}");
    EXPECT_EQ(custom, number("select StatusId from Profile"));
    EXPECT_EQ("Gone fishing", m_profile->status);
    ASSERT_EQ(1u, m_sent.size());
    EXPECT_EQ("|{\"listChange\":{\"type\":\"global\",\"elements\":[{\"name\":\"statusMessageId\",\"value\":{\"id\":" +
                  std::to_string(custom) + "}}]}}",
              m_sent[0]);
    EXPECT_EQ((std::vector<std::string>{"status to=0 pm= status=Gone fishing busy",
                                        "platform name=- pm=- status=Gone fishing"}),
              m_effects);

    // The current one again: logged, nothing sent.
    m_sent.clear();
    request(
        "{\"requestListChange\":{\"type\":\"global\",\"elements\":[{\"name\":\"statusMessageId\",\"value\":{"
        "\"id\":" +
        std::to_string(custom) + "}}]}}");
    EXPECT_TRUE(m_log.contains("StatusId has already been set in the profile."));
    EXPECT_TRUE(m_sent.empty());

    // Renaming the current status reloads the profile's text.
    request("{\"requestListChange\":{\"type\":\"status\",\"elements\":[{\"id\":" + std::to_string(custom) +
            ",\"status\":\"Fishing\"}]}}");
    EXPECT_EQ("Fishing", m_profile->status);

    // Removing the current status makes the default current first; a read-only one stays.
    m_sent.clear();
    long long const readOnly =
        number("select StatusId from Statuses where ReadOnly = 1 and StatusId != " + std::to_string(initial));
    request("{\"requestListRemove\":{\"type\":\"status\",\"elements\":[{\"id\":" + std::to_string(custom) +
            "},{\"id\":" + std::to_string(readOnly) + "}]}}");
    EXPECT_EQ(1, count("Statuses", "StatusId = " + std::to_string(readOnly)));
    EXPECT_EQ(0, count("Statuses", "StatusId = " + std::to_string(custom)));
    EXPECT_EQ(initial, m_profile->statusId);
    ASSERT_EQ(2u, m_sent.size()) << ::testing::PrintToString(m_sent);
    EXPECT_NE(std::string::npos, m_sent[0].find("statusMessageId")) << m_sent[0];
    EXPECT_EQ("|{\"listRemove\":{\"type\":\"status\",\"elements\":[{\"id\":" + std::to_string(custom) + "}]}}",
              m_sent[1]);
}

TEST_F(UiProfileRequestsTest, wmidCredentialsForThisPhoneOnly) {
    request("{\"wmidCredentials\":{\"ecoId\":\"eco-1\",\"token\":\"tok-secret\",\"pin\":\"" + std::string(localPin) +
            "\"}}");
    EXPECT_EQ("eco-1", text("select WmidEcoIdIdent from Users where UserId = 0"));
    EXPECT_EQ("tok-secret", text("select WmidToken from Profile"));
    EXPECT_TRUE(sentContains("{\"name\":\"localPin\",\"value\":\"0a0b0c0d\"}"));
    EXPECT_TRUE(sentContains("\"name\":\"wmidState\""));
    EXPECT_EQ(std::vector<std::string>{"setupState"}, m_effects);

    // Another phone's PIN: refused before anything is reset or stored.
    m_sent.clear();
    m_effects.clear();
    request("{\"wmidCredentials\":{\"ecoId\":\"eco-2\",\"token\":\"tok-other\",\"pin\":\"99998888\"}}");
    EXPECT_EQ("eco-1", text("select WmidEcoIdIdent from Users where UserId = 0"));
    EXPECT_EQ("tok-secret", text("select WmidToken from Profile"));
    EXPECT_EQ(localPin, text("select Pin from Profile"));
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(m_effects.empty());

    // A new account id resets the profile and the UI gets it whole before the credentials.
    request("{\"wmidCredentials\":{\"ecoId\":\"eco-3\",\"token\":\"tok-3\"}}");
    EXPECT_EQ("tok-3", text("select WmidToken from Profile"));
    ASSERT_LE(2u, m_sent.size());
    EXPECT_EQ(0u, m_sent[0].find("|{\"listElements\":{\"type\":\"global\"")) << m_sent[0];
    for (auto const& line : m_log.texts()) EXPECT_EQ(std::string::npos, line.find("tok-")) << line;
}

class UiContactListTest : public UiProfileRequestsTest {
protected:
    void SetUp() override {
        UiProfileRequestsTest::SetUp();
        exec("insert into Categories (CategoryId, Name, IsDefault) values (5, 'Work', 0)");
        m_ann = addUser("11", {"a1a1a1a1"});
        addContact(m_ann, 5);
        m_bob = addUser("12", {"b2b2b2b2"});
        addContact(m_bob, 5);
    }
    static std::string uri(long long user) { return "pavpim://user/id/" + std::to_string(user); }
    long long m_ann = 0;
    long long m_bob = 0;
};

TEST_F(UiContactListTest, changeCategoryMovesAfterTheCommit) {
    request("{\"requestChangeCategory\":{\"contacts\":[\"" + uri(m_ann) + "\"],\"newCategoryId\":1}}");
    EXPECT_EQ(1, number("select CategoryId from Contacts where UserId = " + std::to_string(m_ann)));
    EXPECT_EQ((std::vector<std::string>{
                  "|{\"listRemove\":{\"type\":\"categoryContents\",\"id\":\"5\",\"elements\":[{\"userUri\":\"" +
                      uri(m_ann) + "\"}]}}",
                  "|{\"listAdd\":{\"type\":\"categoryContents\",\"id\":\"1\",\"elements\":[{\"userUri\":\"" +
                      uri(m_ann) + "\"}]}}"}),
              m_sent);
    EXPECT_EQ(std::vector<std::string>{"contactList"}, m_effects);

    // An unknown contact or a Uri of another type ends the request with nothing moved.
    for (std::string const& bad : {uri(999), std::string("pavpim://app/pcid/") + std::to_string(m_bob)}) {
        SCOPED_TRACE(bad);
        m_sent.clear();
        m_effects.clear();
        request("{\"requestChangeCategory\":{\"contacts\":[\"" + uri(m_bob) + "\",\"" + bad +
                "\"],\"newCategoryId\":1}}");
        EXPECT_EQ(5, number("select CategoryId from Contacts where UserId = " + std::to_string(m_bob)));
        EXPECT_TRUE(m_sent.empty());
        EXPECT_TRUE(m_effects.empty());
        EXPECT_TRUE(m_log.contains("Error handling JSON requestChangeCategory object: "));
    }
    // An empty list only works off the contact-list requests.
    request("{\"requestChangeCategory\":{\"contacts\":[],\"newCategoryId\":1}}");
    EXPECT_EQ(std::vector<std::string>{"contactList"}, m_effects);
}

TEST_F(UiContactListTest, removingCategories) {
    request("{\"requestListRemove\":{\"type\":\"category\",\"elements\":[{\"id\":5},{\"id\":\"x\"},{\"id\":1}]}}");
    EXPECT_EQ(0, count("Categories", "CategoryId = 5"));
    EXPECT_EQ(2, count("Contacts", "CategoryId = 1"));
    EXPECT_TRUE(m_log.contains("Ignoring category remove; reason: "));
    EXPECT_TRUE(m_log.contains("Failed to remove category"));
    // Two moves for the contacts of 5, the default onto itself for both, then the category's removal.
    ASSERT_EQ(9u, m_sent.size());
    EXPECT_NE(std::string::npos, m_sent[0].find("\"listRemove\":{\"type\":\"categoryContents\",\"id\":\"5\""));
    EXPECT_NE(std::string::npos, m_sent[4].find("\"listRemove\":{\"type\":\"categoryContents\",\"id\":\"1\""));
    EXPECT_NE(std::string::npos, m_sent[5].find("\"listAdd\":{\"type\":\"categoryContents\",\"id\":\"1\""));
    EXPECT_EQ("|{\"listRemove\":{\"type\":\"category\",\"elements\":[{\"id\":5}]}}", m_sent[8]);
    EXPECT_EQ((std::vector<std::string>{"contactList", "contactList", "contactList"}), m_effects);
}

TEST_F(UiContactListTest, ignoreAndPlatformIgnoredRemovals) {
    // Only known as an ignored user: the user goes from both lists.
    long long const stranger = addUser("13", {"c3c3c3c3"});
    exec("update Users set IsIgnored = 1 where UserId in (" + std::to_string(stranger) + ", " + std::to_string(m_ann) +
         ")");
    exec("update Contacts set IsBlockedByUser = 1 where UserId = " + std::to_string(m_bob));
    request("{\"requestListRemove\":{\"type\":\"ignore\",\"elements\":[{\"uri\":\"" + uri(stranger) +
            "\"},{\"uri\":\"" + uri(m_ann) + "\"},{\"uri\":\"pavpim://app/pcid/3\"},{\"nouri\":1}]}}");
    EXPECT_EQ(0, count("Users", "UserId = " + std::to_string(stranger)));
    EXPECT_EQ(0, count("Users", "IsIgnored = 1"));
    EXPECT_EQ((std::vector<std::string>{
                  "|{\"listRemove\":{\"type\":\"ignore\",\"elements\":[{\"uri\":\"" + uri(stranger) +
                      "\"},{\"uri\":\"" + uri(m_ann) + "\"}]}}",
                  "|{\"listRemove\":{\"type\":\"user\",\"elements\":[{\"uri\":\"" + uri(stranger) + "\"}]}}"}),
              m_sent);

    m_sent.clear();
    request("{\"requestListRemove\":{\"type\":\"platformIgnoredUsers\",\"elements\":[{\"uri\":\"" + uri(m_bob) +
            "\"},{\"uri\":\"" + uri(m_ann) + "\"},{\"uri\":\"" + uri(999) + "\"}]}}");
    EXPECT_EQ(0, count("Contacts", "IsBlockedByUser = 1"));
    EXPECT_EQ((std::vector<std::string>{"|{\"listRemove\":{\"type\":\"platformIgnoredUsers\",\"elements\":[{\"uri\":"
                                        "\"" +
                                        uri(m_bob) + "\"},{\"uri\":\"" + uri(m_ann) + "\"}]}}"}),
              m_sent);
    EXPECT_EQ(std::vector<std::string>{"platform state=8 to=1"}, m_effects);
}

}  // namespace
}  // namespace pav::test
