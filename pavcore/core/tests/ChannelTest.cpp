#include "pavcore/core/data/Channel.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/tests/ChannelFixture.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/db/Transaction.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/exceptions.h"

#include <boost/optional/optional_io.hpp>

#include <boost/filesystem/operations.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

namespace pav::data {
namespace {

using Fields = Channel::Fields;

class ChannelTest : public test::ChannelFixture {
protected:
    Fields subscribed(std::string const& externalId) {
        Fields fields;
        fields.setExternalId(externalId);
        fields.setStatus(Channel::Status::Created);
        fields.setIsSubscriber(true);
        return fields;
    }
    long long ownerOf(long long channelId) {
        return number("select coalesce(OwnerId, -1) from Channels where ChannelId = " + std::to_string(channelId));
    }
    long long usersFor(long long channelId) {
        return number("select count(*) from Users where ChannelIdIdent = " + std::to_string(channelId));
    }
};

std::string dbError(std::function<void()> const& action) {
    try {
        action();
    } catch (orv::db::db_error const& e) {
        return e.what();
    }
    return "no error";
}

TEST_F(ChannelTest, creationNeedsOwnerOrSubscriberAndStatus) {
    Fields none;
    none.setStatus(Channel::Status::Pending);
    EXPECT_EQ(dbError([&] { Channel(database(), none, nullptr); }),
              "orv::db::db_error: isOwner and isSubscriber must be set on creation");

    Fields noStatus;
    noStatus.setIsOwner(true);
    EXPECT_EQ(dbError([&] { Channel(database(), noStatus, nullptr); }),
              "orv::db::db_error: status must be set on creation");

    Fields neither;
    neither.setStatus(Channel::Status::Pending);
    neither.setIsOwner(false);
    neither.setIsSubscriber(false);
    EXPECT_EQ(dbError([&] { Channel(database(), neither, nullptr); }),
              "orv::db::db_error: isOwner and isSubscriber must not both be false");
    EXPECT_EQ(number("select count(*) from Channels"), 0);
}

TEST_F(ChannelTest, ownedChannelBelongsToTheLocalUser) {
    Fields fields;
    fields.setStatus(Channel::Status::Pending);
    fields.setIsOwner(true);
    fields.setDisplayName(std::string("Mine"));
    Channel const channel(database(), fields, nullptr);
    ASSERT_TRUE(channel.id());
    EXPECT_TRUE(channel.created());
    EXPECT_TRUE(channel.isOwner());
    EXPECT_EQ(ownerOf(*channel.id()), 0);
    EXPECT_EQ(usersFor(*channel.id()), 0);
    EXPECT_EQ(channel.uri().text(), "pavpim://channel/id/" + std::to_string(*channel.id()));
    EXPECT_TRUE(boost::filesystem::is_directory(channel.dataDirectory(database())));

    Channel const loaded(database(), *channel.id());
    EXPECT_FALSE(loaded.created());
    EXPECT_TRUE(loaded.isOwner());
    EXPECT_EQ(element(loaded),
              "{\"uri\":\"pavpim://channel/id/1\",\"status\":\"Pending\",\"isOwner\":true,"
              "\"isSubscriber\":false,\"hasNewPost\":false,\"isNewPushedChannel\":false,"
              "\"ownerUri\":\"pavpim://user/id/0\",\"displayName\":\"Mine\"}");
    EXPECT_THROW(Channel::externalIdForId(database(), *channel.id()), orv::db::db_error);
    EXPECT_EQ(dbError([&] { Channel::externalIdForId(database(), *channel.id()); }),
              "orv::db::db_error: ExternalChannelId is not known for Channel with id=1");
}

TEST_F(ChannelTest, followedChannelGetsAnOwnerUser) {
    Fields fields = subscribed("Chan1");
    fields.setDisplayName(std::string("Theirs"));
    std::unique_ptr<User> owner;
    Channel const channel(database(), fields, &owner);
    ASSERT_TRUE(channel.ownerId());
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->id(), *channel.ownerId());
    EXPECT_TRUE(owner->created());
    EXPECT_EQ(owner->channelId(), channel.id());
    EXPECT_EQ(owner->displayName(), "Theirs");
    EXPECT_NE(*channel.ownerId(), 0);
    EXPECT_FALSE(channel.isOwner());
    EXPECT_EQ(usersFor(*channel.id()), 1);
    EXPECT_EQ(number("select UserId from Users where ChannelIdIdent = 1"), *channel.ownerId());
    EXPECT_EQ(channel.uri().text(), "pavpim://channel/ex/Chan1");
    EXPECT_EQ(Channel::externalIdForId(database(), *channel.id()), "Chan1");
    EXPECT_TRUE(Channel::existsByExternalId(database(), "CHAN1"));
    EXPECT_EQ(Channel::idForExternalId(database(), "chan1"), *channel.id());
    EXPECT_FALSE(Channel::isOwnedByLocalUser(database(), "Chan1"));
    // A second channel whose id differs only in case is the same one.
    EXPECT_THROW(Channel(database(), subscribed("CHAN1"), nullptr), orv::db::db_error);
    EXPECT_EQ(number("select count(*) from Channels"), 1);
}

TEST_F(ChannelTest, failedCreationLeavesNothing) {
    boost::filesystem::remove_all(m_config.channelsDataDirectory);
    // The data directory cannot be made: the row and its owner user roll back.
    EXPECT_EQ(dbError([&] { Channel(database(), subscribed("C"), nullptr); }).rfind("orv::db::db_error: ", 0), 0u);
    EXPECT_EQ(number("select count(*) from Channels"), 0);
    EXPECT_EQ(number("select count(*) from Users where UserId != 0"), 0);
}

TEST_F(ChannelTest, callerTransactionIsJoined) {
    {
        orv::db::Transaction transaction(database().m_database);
        Channel(database(), subscribed("C"), nullptr);
        // Not committed: rolled back with the caller's transaction.
    }
    EXPECT_EQ(number("select count(*) from Channels"), 0);
}

TEST_F(ChannelTest, loadersAndRequests) {
    Channel const created(database(), subscribed("Ext"), nullptr);
    EXPECT_EQ(Channel(database(), std::string("ext")).id(), created.id());
    EXPECT_EQ(Channel(database(), orv::json::parser::Object(R"({"uri":"pavpim://channel/ex/Ext"})")).id(),
              created.id());
    EXPECT_EQ(Channel(database(), orv::json::parser::Object(R"({"uri":"pavpim://channel/id/1"})")).id(), created.id());

    try {
        Channel(database(), std::int64_t(99));
        FAIL();
    } catch (not_found const& e) {
        EXPECT_STREQ(e.what(), "pav::data::not_found: No Channel with id=99");
    }
    try {
        Channel(database(), std::string("nope"));
        FAIL();
    } catch (not_found const& e) {
        EXPECT_STREQ(e.what(), "pav::data::not_found: No Channel with channelId=nope");
    }
    try {
        Channel(database(), orv::json::parser::Object(R"({"uri":"pavpim://user/id/1"})"));
        FAIL();
    } catch (orv::json::parser::exception const& e) {
        EXPECT_STREQ(e.what(), "Cannot retrieve channel for non-channel URI: pavpim://user/id/1");
    }
    try {
        Channel(database(), orv::json::parser::Object(R"({"uri":"junk"})"));
        FAIL();
    } catch (orv::json::parser::exception const& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Error retrieving channel for uri: pav::data::invalid_uri: 'junk'", 0),
                  0u);
    }
    EXPECT_THROW(Channel(database(), orv::json::parser::Object(R"({})")), orv::json::parser::no_such_key);
    EXPECT_THROW(Channel(database(), orv::json::parser::Object(R"({"uri":null})")), orv::json::parser::exception);
    EXPECT_THROW(Channel(database(), orv::json::parser::Object(R"({"uri":"pavpim://channel/ex/none"})")), not_found);

    std::vector<Channel> channels;
    Channel(database(), subscribed("Second"), nullptr);
    ASSERT_TRUE(Channel::loadAll(database(), channels));
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[1].externalId(), std::string("Second"));
}

TEST_F(ChannelTest, everyAttributeRoundTripsAndWritesItsJson) {
    Fields fields;
    fields.setExternalId(std::string("Full"));
    fields.setStatus(Channel::Status::Created);
    fields.setError(Channel::Error::ImageTooLarge);
    fields.setIsOwner(true);
    fields.setIsSubscriber(true);
    fields.setHasNewPost(true);
    fields.setIsNewPushedChannel(true);
    fields.setDisplayName(std::string("Name \"q\""));
    fields.setDescription(std::string("Desc"));
    fields.setAdditionalInfo(std::string("Info"));
    fields.setDefaultInvitationMessage(std::string("Join"));
    fields.setModerationOn(true);
    fields.setAddress(std::string("1 Road"));
    fields.setCity(std::string("Town"));
    fields.setCountry(std::string("Land"));
    fields.setLatitude(0.1);
    fields.setLongitude(-12.5);
    fields.setCreationTime(std::uint64_t(1000));
    fields.setLastModificationTime(std::uint64_t(2000));
    fields.setSubscriberCount(std::uint64_t(3));
    fields.setInvitationsSent(std::uint64_t(4));
    fields.setInvitationsAccepted(std::uint64_t(18446744073709551615ULL));
    fields.setChatEnabled(false);
    fields.setImageUrl(std::string("http://img"));
    fields.setImagePath(std::string("/data/img.png"));
    fields.setWelcomeMessage(std::string("Hi"));
    fields.setCustomStatus(std::string("Busy"));
    fields.setPhoneNumber(std::string("123"));
    fields.setContactEmailAddress(std::string("a@b.c"));
    fields.setWebAddress(std::string("http://web"));
    fields.setShowMap(true);
    fields.setBadge(false);
    fields.setCommentsEnabled(true);
    fields.setMediaStorageAuthHeader(std::string("secret"));
    fields.setMediaStorageUrl(std::string("http://media"));
    Channel(database(), fields, nullptr);

    Channel const channel(database(), std::string("Full"));
    EXPECT_EQ(channel.error(), Channel::Error::ImageTooLarge);
    EXPECT_EQ(channel.mediaStorageAuthHeader(), std::string("secret"));
    EXPECT_EQ(channel.mediaStorageUrl(), std::string("http://media"));
    EXPECT_EQ(channel.imageUrl(), std::string("http://img"));
    EXPECT_EQ(channel.invitationsAccepted(), std::uint64_t(18446744073709551615ULL));
    EXPECT_EQ(Channel::unreadChannelCount(database()), 1u);
    EXPECT_EQ(Channel::unreadPushedChannelCount(database()), 1u);
    EXPECT_EQ(element(channel),
              "{\"uri\":\"pavpim://channel/ex/Full\",\"pin\":\"Full\",\"status\":\"Created\",\"isOwner\":true,"
              "\"isSubscriber\":true,\"hasNewPost\":true,\"isNewPushedChannel\":true,"
              "\"ownerUri\":\"pavpim://user/id/0\",\"mostRecentError\":\"ImageTooLarge\","
              "\"displayName\":\"Name \\\"q\\\"\",\"description\":\"Desc\",\"additionalInfo\":\"Info\","
              "\"defaultInvitationMessage\":\"Join\",\"moderationOn\":true,\"chatEnabled\":false,"
              "\"imagePath\":\"file:///data/img.png\",\"welcomeMessage\":\"Hi\",\"customStatus\":\"Busy\","
              "\"phoneNumber\":\"123\",\"contactEmailAddress\":\"a@b.c\",\"webAddress\":\"http://web\","
              "\"showMap\":true,\"badge\":false,\"commentsEnabled\":true,\"creationTime\":\"1000\","
              "\"lastModificationTime\":\"2000\",\"subscriberCount\":\"3\",\"invitationsSent\":\"4\","
              "\"invitationsAccepted\":\"18446744073709551615\",\"location\":{\"address\":\"1 Road\","
              "\"city\":\"Town\",\"country\":\"Land\",\"latitude\":\"0.10000000000000001\","
              "\"longitude\":\"-12.5\"}}");
    std::ostringstream printed;
    printed << channel;
    EXPECT_EQ(printed.str(), "pav::data::Channel[uri=pavpim://channel/ex/Full, id=1, ownerId=0, status=Created]");
}

TEST_F(ChannelTest, coordinatesAreWrittenAsText) {
    struct Case {
        double value;
        char const* text;
    };
    Case const cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "nan"},
        {std::numeric_limits<double>::infinity(), "infinity"},
        {-std::numeric_limits<double>::infinity(), "-infinity"},
        {45.0, "45"},
        {1e300, "1.0000000000000001e+300"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        Fields fields;
        fields.setExternalId(std::string("R"));
        fields.setDisplayName(std::string("R"));
        fields.setLatitude(c.value);
        EXPECT_EQ(element(Channel(fields)),
                  "{\"uri\":\"pavpim://channel/ex/R\",\"pin\":\"R\",\"status\":\"Remote\",\"isOwner\":false,"
                  "\"isSubscriber\":false,\"hasNewPost\":false,\"isNewPushedChannel\":false,\"displayName\":\"R\","
                  "\"location\":{\"latitude\":\"" +
                      std::string(c.text) + "\"}}");
    }
}

TEST_F(ChannelTest, transientChannels) {
    Fields fields;
    fields.setExternalId(std::string("Feat"));
    fields.setIsSubscriber(true);
    fields.setIsOwner(true);
    fields.setHasNewPost(true);
    try {
        Channel{fields};
        FAIL();
    } catch (invalid_remote_channel const& e) {
        EXPECT_STREQ(
            e.what(),
            "pav::data::invalid_remote_channel: \"Cannot create transient data for channel without DisplayName\"");
    }
    fields.setDisplayName(std::string("Featured"));
    fields.setImageUrl(std::string("http://img"));
    fields.setImagePath(std::string("/local"));
    Channel const channel(fields);
    EXPECT_EQ(channel.status(), Channel::Status::Remote);
    EXPECT_FALSE(channel.id());
    EXPECT_EQ(channel.dataDirectory(database()), "");
    EXPECT_EQ(element(channel),
              "{\"uri\":\"pavpim://channel/ex/Feat\",\"pin\":\"Feat\",\"status\":\"Remote\","
              "\"isOwner\":false,\"isSubscriber\":false,\"hasNewPost\":false,"
              "\"isNewPushedChannel\":false,\"displayName\":\"Featured\",\"imagePath\":\"http://img\"}");
    Fields noId;
    noId.setDisplayName(std::string("x"));
    EXPECT_THROW(Channel{noId}, invalid_remote_channel);
    EXPECT_EQ(number("select count(*) from Channels"), 0);
}

TEST_F(ChannelTest, applyNeedsAnExistingRow) {
    zel::slog::SlogCapture capture;
    EXPECT_FALSE(Channel::apply(database(), Fields()));
    EXPECT_TRUE(capture.contains("pav::data::Channel: Apply requires either id or externalId to be set"));

    Fields unknown;
    unknown.setExternalId(std::string("gone"));
    unknown.setDisplayName(std::string("x"));
    EXPECT_FALSE(Channel::apply(database(), unknown));
    EXPECT_TRUE(
        capture.contains("pav::data::Channel: Can't update Channel for channelId=gone; pav::data::not_found: No "
                         "Channel with channelId=gone"));

    Fields both;
    both.setId(1);
    both.setIsOwner(false);
    both.setIsSubscriber(false);
    EXPECT_FALSE(Channel::apply(database(), both));
    EXPECT_TRUE(
        capture.contains("pav::data::Channel: Can't update Channel for id=1; orv::db::db_error: isOwner and "
                         "isSubscriber must not both be false"));
}

TEST_F(ChannelTest, applyWritesOnlyMarkedAttributes) {
    Fields fields = subscribed("A");
    fields.setDisplayName(std::string("Name"));
    fields.setCity(std::string("City"));
    Channel const created(database(), fields, nullptr);

    Fields change;
    change.setExternalId(std::string("a"));
    change.setHasNewPost(true);
    ASSERT_TRUE(Channel::apply(database(), change));
    Channel after(database(), *created.id());
    EXPECT_TRUE(after.hasNewPost());
    EXPECT_EQ(after.displayName(), std::string("Name"));
    EXPECT_EQ(after.city(), std::string("City"));
    EXPECT_TRUE(after.isSubscriber());
    // Naming the row by its external id marks it too: the given spelling is stored.
    EXPECT_EQ(after.externalId(), std::string("a"));
    EXPECT_EQ(Channel::unreadChannelCount(database()), 1u);

    // Clearing a marked optional, and renaming by row id.
    Fields byId;
    byId.setId(*created.id());
    byId.setCity(boost::none);
    byId.setExternalId(std::string("B"));
    byId.setHasNewPost(false);
    ASSERT_TRUE(Channel::apply(database(), byId));
    after = Channel(database(), *created.id());
    EXPECT_FALSE(after.city());
    EXPECT_EQ(after.externalId(), std::string("B"));
    EXPECT_EQ(after.displayName(), std::string("Name"));
    EXPECT_FALSE(after.hasNewPost());
    EXPECT_EQ(Channel::unreadChannelCount(database()), 0u);

    // An empty change rewrites nothing.
    Fields nothing;
    nothing.setId(*created.id());
    ASSERT_TRUE(Channel::apply(database(), nothing));
    EXPECT_EQ(Channel(database(), *created.id()).externalId(), std::string("B"));
    EXPECT_EQ(Channel::unreadChannelCount(database()), 0u);
}

TEST_F(ChannelTest, ownershipMovesBetweenLocalUserAndOwnerRecord) {
    Fields fields;
    fields.setExternalId(std::string("Own"));
    fields.setStatus(Channel::Status::Created);
    fields.setIsOwner(true);
    Channel const created(database(), fields, nullptr);
    long long const id = *created.id();

    Fields release;
    release.setId(id);
    release.setIsOwner(false);
    std::unique_ptr<User> made;
    ASSERT_TRUE(Channel::apply(database(), release, &made));
    long long const ownerUser = ownerOf(id);
    EXPECT_NE(ownerUser, 0);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->id(), ownerUser);
    EXPECT_EQ(usersFor(id), 1);
    EXPECT_FALSE(Channel::isOwnedByLocalUser(database(), "Own"));

    Fields take;
    take.setId(id);
    take.setIsOwner(true);
    boost::optional<RemovedUri> removed;
    ASSERT_TRUE(Channel::apply(database(), take, nullptr, &removed));
    EXPECT_EQ(ownerOf(id), 0);
    EXPECT_EQ(usersFor(id), 0);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->key, "uri");
    EXPECT_EQ(removed->uri.text(), "pavpim://user/id/" + std::to_string(ownerUser));
    EXPECT_TRUE(Channel::isOwnedByLocalUser(database(), "own"));
}

TEST_F(ChannelTest, referencedOwnerRecordStays) {
    Channel const created(database(), subscribed("Busy"), nullptr);
    long long const owner = *created.ownerId();
    exec("update Users set IsIgnored = 1 where UserId = " + std::to_string(owner));
    zel::slog::SlogCapture capture;
    Fields take;
    take.setExternalId(std::string("Busy"));
    take.setIsOwner(true);
    boost::optional<RemovedUri> removed;
    ASSERT_TRUE(Channel::apply(database(), take, nullptr, &removed));
    EXPECT_FALSE(removed);
    EXPECT_EQ(ownerOf(*created.id()), 0);
    EXPECT_TRUE(capture.contains("pav::data::Channel: Failed to remove channel owner's User record for ownerId=" +
                                 std::to_string(owner) + " channelId=Busy"));
}

TEST_F(ChannelTest, removal) {
    Channel const failed(
        database(),
        [&] {
            Fields f = subscribed("F");
            f.setStatus(Channel::Status::Failed);
            return f;
        }(),
        nullptr);
    Channel const pending(
        database(),
        [&] {
            Fields f = subscribed("P");
            f.setStatus(Channel::Status::Pending);
            return f;
        }(),
        nullptr);
    std::string const directory = failed.dataDirectory(database());
    ASSERT_TRUE(boost::filesystem::is_directory(directory));

    zel::slog::SlogCapture capture;
    EXPECT_FALSE(Channel::removeIfFailed(database(), *pending.id()));
    EXPECT_TRUE(capture.contains("pav::data::Channel: Refusing to delete channel with status != Failed. channel Id=" +
                                 std::to_string(*pending.id())));
    EXPECT_TRUE(Channel::existsByExternalId(database(), "P"));
    EXPECT_TRUE(Channel::removeIfFailed(database(), 999));

    EXPECT_TRUE(Channel::removeIfFailed(database(), *failed.id()));
    EXPECT_FALSE(Channel::existsByExternalId(database(), "F"));
    EXPECT_FALSE(boost::filesystem::exists(directory));
    // Its owner user goes with it.
    EXPECT_EQ(usersFor(*failed.id()), 0);

    boost::filesystem::remove_all(pending.dataDirectory(database()));
    capture.clear();
    EXPECT_TRUE(Channel::removeByExternalId(database(), "p"));
    EXPECT_FALSE(capture.contains("Can't remove directory"));
    EXPECT_TRUE(Channel::removeByExternalId(database(), "never"));
    EXPECT_TRUE(Channel::remove(database(), 12345));
    EXPECT_EQ(number("select count(*) from Channels"), 0);
}

TEST_F(ChannelTest, orphanedDirectoriesAreSwept) {
    Channel const kept(database(), subscribed("K"), nullptr);
    boost::filesystem::create_directory(m_config.channelsDataDirectory + "/77");
    Channel::removeOrphanedDirectories(database());
    EXPECT_TRUE(boost::filesystem::is_directory(kept.dataDirectory(database())));
    EXPECT_FALSE(boost::filesystem::exists(m_config.channelsDataDirectory + "/77"));
}

TEST_F(ChannelTest, printsEnumerations) {
    std::ostringstream out;
    out << Channel::Status::Remote << " " << Channel::Error::AuthorizationFailure << " "
        << static_cast<Channel::Status::type>(9);
    EXPECT_EQ(out.str(), "Remote AuthorizationFailure *unknown* [code=9]");
}

}  // namespace
}  // namespace pav::data
