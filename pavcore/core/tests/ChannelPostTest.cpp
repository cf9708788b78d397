#include "pavcore/core/data/ChannelPost.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/tests/ChannelFixture.h"
#include "platform/slog/SlogCapture.h"

#include <boost/optional/optional_io.hpp>

#include <sstream>

namespace pav::data {
namespace {

class ChannelPostTest : public test::ChannelFixture {
protected:
    ChannelPostTest() {
        m_channel = insertChannel("Chan");
        insertChannel("Other");
    }

    ChannelPost store(std::string const& channel, std::string const& externalId, std::uint64_t timePosted,
                      std::uint32_t maxCount = 100, boost::optional<std::string> const& images = boost::none) {
        return ChannelPost(database(), channel, externalId, std::string("Title"), "Body", images, timePosted,
                           timePosted + 1, 1, 2, 3, false, true, maxCount);
    }

    std::vector<std::string> page(boost::optional<std::uint64_t> timestamp, boost::optional<std::string> id, bool newer,
                                  std::uint64_t limit, ChannelPost::PageBounds* bounds = nullptr) {
        std::vector<ChannelPost> posts;
        EXPECT_TRUE(ChannelPost::loadPage(database(), "Chan", timestamp, id, newer, limit, posts, bounds));
        std::vector<std::string> ids;
        for (auto const& post : posts) {
            ids.push_back(post.fields().externalId());
        }
        return ids;
    }

    std::int64_t m_channel;
};

using Ids = std::vector<std::string>;

TEST_F(ChannelPostTest, fieldsFromSequences) {
    ChannelPost::Fields const fields("000000000001234 abc");
    EXPECT_EQ(fields.timePosted(), 1234u);
    EXPECT_EQ(fields.externalId(), "abc");
    EXPECT_EQ(fields.sequence(), "000000000001234 abc");
    EXPECT_EQ(ChannelPost::Fields(1234, "abc").sequence(), "000000000001234 abc");

    zel::slog::SlogCapture capture;
    for (char const* bad : {"abc", " 12", "12 ", "x1 a", "-1 a"}) {
        SCOPED_TRACE(bad);
        try {
            ChannelPost::Fields{std::string(bad)};
            FAIL();
        } catch (invalid_sequence const& e) {
            EXPECT_EQ(e.what(), "pav::data::invalid_sequence: \"" + std::string(bad) + "\"");
        }
        EXPECT_TRUE(capture.contains("pav::data::ChannelPost: Invalid sequence=\"" + std::string(bad) + "\""));
    }
    try {
        ChannelPost::Fields{std::string("12 has space")};
        FAIL();
    } catch (invalid_external_id const& e) {
        EXPECT_STREQ(e.what(), "pav::data::invalid_external_id: \"has space\"");
    }
    EXPECT_TRUE(capture.contains("pav::data::ChannelPost: Can't update ChannelPost; invalid externalId=has space"));
}

TEST_F(ChannelPostTest, externalIdsAreChecked) {
    for (std::string const& bad : {std::string(256, 'a'), std::string("a/b"), std::string()}) {
        EXPECT_THROW(ChannelPost("Chan", bad, boost::none, "c", boost::none, 1, 1, 0, 0, 0, false, false),
                     invalid_external_id);
        EXPECT_THROW(store("Chan", bad, 1), invalid_external_id);
    }
    EXPECT_EQ(number("select count(*) from ChannelPosts"), 0);
    EXPECT_THROW(store("Unknown", "p1", 1), not_found);
}

TEST_F(ChannelPostTest, storesAndWritesItsElement) {
    ChannelPost const stored = store("chan", "p1", 1234, 10, std::string(" [ \"http://a/1\", \"x\\\"y\" ] "));
    EXPECT_NE(stored.id(), 0);
    EXPECT_EQ(stored.fields().channelId(), boost::optional<std::int64_t>(m_channel));
    EXPECT_EQ(ChannelPost::idForExternalId(database(), "p1"), stored.id());
    EXPECT_TRUE(ChannelPost::existsByExternalId(database(), "p1"));

    std::string const expected =
        "{\"id\":\"000000000001234 p1\",\"externalId\":\"p1\",\"channelUri\":\"pavpim://channel/ex/Chan\","
        "\"title\":\"Title\",\"content\":\"Body\",\"images\":[\"http://a/1\",\"x\\\"y\"],\"timePosted\":\"1234\","
        "\"timeUpdated\":\"1235\",\"likeCount\":\"1\",\"readCount\":\"2\",\"commentCount\":\"3\",\"isRead\":false,"
        "\"hyped\":true}";
    ChannelPost const loaded(database(), std::string("p1"));
    EXPECT_EQ(element(loaded), expected);
    EXPECT_EQ(element(ChannelPost(database(), stored.id())), expected);
    std::ostringstream printed;
    printed << loaded;
    EXPECT_EQ(printed.str(), "pav::data::ChannelPost[id=1 ext=p1 seq=\"000000000001234 p1\"]");

    try {
        ChannelPost(database(), std::string("none"));
        FAIL();
    } catch (not_found const& e) {
        EXPECT_STREQ(e.what(), "pav::data::not_found: No ChannelPost with externalId=none");
    }
    EXPECT_THROW(ChannelPost(database(), std::int64_t(99)), not_found);
    try {
        ChannelPost::idForExternalId(database(), "none");
        FAIL();
    } catch (not_found const& e) {
        EXPECT_STREQ(e.what(), "pav::data::not_found: No Post with externalId=none");
    }
    // The same external id twice is refused by the table.
    EXPECT_THROW(store("Chan", "p1", 5), orv::db::db_error);
}

TEST_F(ChannelPostTest, imageListsMustBeArraysOfStrings) {
    zel::slog::SlogCapture capture;
    struct Case {
        char const* text;
        bool kept;
    };
    Case const cases[] = {
        {"[]", true},     {"not json", false},        {"{\"a\":1}", false},       {"\"http://x\"", false},
        {"[1,2]", false}, {"[\"a\",[\"b\"]]", false}, {"[\"a\"] [\"b\"]", false}, {"[\"a\"],", false},
    };
    int n = 0;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        std::string const id = "i" + std::to_string(n++);
        capture.clear();
        store("Chan", id, n, 100, std::string(c.text));
        ChannelPost const loaded(database(), id);
        EXPECT_EQ(static_cast<bool>(loaded.fields().imageUrl()), c.kept);
        EXPECT_EQ(element(loaded).find("\"images\"") != std::string::npos, c.kept);
        EXPECT_EQ(capture.contains("pav::data::ChannelPost: ImageUrl field is not a proper Json array string for "
                                   "ChannelPost with externalId=" +
                                   id + ": "),
                  !c.kept);
    }
    // A raw text stored by other means never reaches the UI as JSON.
    exec("update ChannelPosts set ImageUrl = '[1]}' where ExternalId = 'i0'");
    EXPECT_EQ(element(ChannelPost(database(), std::string("i0"))).find("images"), std::string::npos);
}

// The channels service's renditions of a picture: {"width", "height", "url"} objects, alone or
// beside plain addresses; anything else in an object drops the list.
TEST_F(ChannelPostTest, imageListsKeepRenditionObjects) {
    zel::slog::SlogCapture capture;
    struct Case {
        char const* text;
        char const* kept;  // the "images" written to the UI, or null when the list is dropped
    };
    Case const cases[] = {
        {R"([ {"width":1280, "height":720, "url":"http://a/1"} ])",
         R"([{"width":1280,"height":720,"url":"http://a/1"}])"},
        {R"([{"url":"u\"1","height":405,"width":720},"http://a/2"])",
         R"([{"url":"u\"1","height":405,"width":720},"http://a/2"])"},
        {R"([{"width":1,"height":2}])", nullptr},
        {R"([{"width":1,"height":2,"url":3}])", nullptr},
        {R"([{"width":"1","height":2,"url":"u"}])", nullptr},
        {R"([{"width":1.5,"height":2,"url":"u"}])", nullptr},
        {R"([{"width":1,"height":2,"url":"u","extra":true}])", nullptr},
        {R"([{"width":1,"width":1,"height":2,"url":"u"}])", nullptr},
        {R"([{"width":1,"height":2,"url":"u","url":"v"}])", nullptr},
        {R"([{"width":1,"height":2,"url":{"a":"b"}}])", nullptr},
    };
    int n = 0;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        std::string const id = "r" + std::to_string(n++);
        capture.clear();
        store("Chan", id, n, 100, std::string(c.text));
        ChannelPost const loaded(database(), id);
        if (c.kept) {
            EXPECT_EQ(loaded.fields().imageUrl(), std::string(c.kept));
            EXPECT_NE(element(loaded).find(std::string("\"images\":") + c.kept + ","), std::string::npos);
        } else {
            EXPECT_FALSE(loaded.fields().imageUrl());
            EXPECT_EQ(element(loaded).find("\"images\""), std::string::npos);
        }
        EXPECT_EQ(capture.contains("ImageUrl field is not a proper Json array string"), c.kept == nullptr);
    }
    // A change of a post carries its renditions too.
    ChannelPost::Fields change(1, "r0");
    change.setImageUrl(std::string(R"([{"width":2,"height":3,"url":"v"}])"));
    ASSERT_TRUE(ChannelPost::update(database(), change));
    EXPECT_EQ(ChannelPost(database(), std::string("r0")).fields().imageUrl(),
              std::string(R"([{"width":2,"height":3,"url":"v"}])"));
    // Rows stored earlier as arrays of addresses still reach the UI.
    exec("update ChannelPosts set ImageUrl = '[\"http://old/1\"]' where ExternalId = 'r1'");
    EXPECT_NE(element(ChannelPost(database(), std::string("r1"))).find(R"("images":["http://old/1"])"),
              std::string::npos);
}

TEST_F(ChannelPostTest, keepsOnlyTheNewestPosts) {
    store("Chan", "b", 10, 2);
    store("Chan", "a", 10, 2);
    store("Other", "o", 1, 2);
    store("Chan", "c", 5, 2);
    EXPECT_EQ(number("select count(*) from ChannelPosts where ChannelId = " + std::to_string(m_channel)), 2);
    // Ties on the time keep the larger external id.
    store("Chan", "z", 20, 2);
    EXPECT_EQ(page(boost::none, boost::none, true, 10), (Ids{"b", "z"}));
    EXPECT_TRUE(ChannelPost::existsByExternalId(database(), "o"));
    // The new post itself may be the one trimmed.
    store("Chan", "old", 1, 2);
    EXPECT_FALSE(ChannelPost::existsByExternalId(database(), "old"));
}

TEST_F(ChannelPostTest, pagesIncludeTheAnchorOnlyTowardsNewer) {
    for (auto const& [id, time] :
         std::vector<std::pair<std::string, int>>{{"a", 1}, {"b", 2}, {"c", 2}, {"d", 3}, {"e", 4}}) {
        store("Chan", id, time);
    }
    store("Other", "x", 2);
    EXPECT_EQ(page(boost::none, boost::none, false, 10), (Ids{"e", "d", "c", "b", "a"}));
    EXPECT_EQ(page(boost::none, boost::none, true, 2), (Ids{"a", "b"}));
    EXPECT_EQ(page(2, std::string("c"), true, 10), (Ids{"c", "d", "e"}));
    EXPECT_EQ(page(2, std::string("c"), false, 10), (Ids{"b", "a"}));
    EXPECT_EQ(page(2, std::string("b"), false, 1), (Ids{"a"}));
    EXPECT_EQ(page(2, std::string("b"), true, 2), (Ids{"b", "c"}));
    // Half an anchor is no anchor.
    EXPECT_EQ(page(2, boost::none, true, 10).size(), 5u);

    ChannelPost::PageBounds bounds{"keep", "keep"};
    page(2, std::string("c"), false, 10, &bounds);
    EXPECT_EQ(bounds.first, "000000000000001 a");
    EXPECT_EQ(bounds.last, "000000000000002 b");
    ChannelPost::PageBounds untouched{"keep", "keep"};
    EXPECT_TRUE(page(1, std::string("a"), false, 10, &untouched).empty());
    EXPECT_EQ(untouched.first, "keep");

    EXPECT_EQ(ChannelPost::latestSequence(database(), "chan"), std::string("000000000000004 e"));
    insertChannel("Empty");
    EXPECT_FALSE(ChannelPost::latestSequence(database(), "Empty"));

    std::vector<ChannelPost> recent;
    ASSERT_TRUE(ChannelPost::loadRecent(database(), recent, 2));
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0].fields().externalId(), "e");
    EXPECT_EQ(recent[1].fields().externalId(), "d");
}

TEST_F(ChannelPostTest, updatesMarkedValues) {
    store("Chan", "p", 7, 10, std::string("[\"a\"]"));
    ChannelPost::Fields change(ChannelPost(database(), std::string("p")).fields().sequence());
    change.setLikeCount(9);
    change.setIsLiked(false);
    change.setImageUrl(std::string("[\"b\", \"c\"]"));
    ASSERT_TRUE(ChannelPost::update(database(), change));
    ChannelPost const after(database(), std::string("p"));
    EXPECT_EQ(after.fields().likeCount(), 9u);
    EXPECT_FALSE(after.fields().isLiked());
    EXPECT_EQ(after.fields().title(), std::string("Title"));
    EXPECT_EQ(after.fields().readCount(), 2u);
    EXPECT_EQ(after.fields().imageUrl(), std::string("[\"b\",\"c\"]"));
    EXPECT_EQ(element(change),
              "{\"id\":\"000000000000007 p\",\"images\":[\"b\",\"c\"],\"likeCount\":\"9\","
              "\"hyped\":false}");

    ChannelPost::Fields every(7, "p");
    every.setTitle("T");
    every.setContent("C");
    every.setImageUrl(boost::none);
    every.setTimeUpdated(8);
    every.setLikeCount(1);
    every.setReadCount(2);
    every.setCommentCount(3);
    every.setIsRead(true);
    every.setIsLiked(true);
    EXPECT_EQ(element(every),
              "{\"id\":\"000000000000007 p\",\"title\":\"T\",\"content\":\"C\",\"timeUpdated\":\"8\","
              "\"likeCount\":\"1\",\"readCount\":\"2\",\"commentCount\":\"3\",\"hyped\":true,"
              "\"isRead\":true}");
    ASSERT_TRUE(ChannelPost::update(database(), every));
    EXPECT_FALSE(ChannelPost(database(), std::string("p")).fields().imageUrl());

    // Nothing marked: the row stays as it is.
    ASSERT_TRUE(ChannelPost::update(database(), ChannelPost::Fields(7, "p")));
    EXPECT_EQ(ChannelPost(database(), std::string("p")).fields().content(), "C");

    zel::slog::SlogCapture capture;
    EXPECT_FALSE(ChannelPost::update(database(), ChannelPost::Fields(7, "nope")));
    EXPECT_TRUE(capture.contains("pav::data::ChannelPost: Error updating ChannelPost for postId=nope"));
}

TEST_F(ChannelPostTest, removal) {
    store("Chan", "p", 1);
    store("Chan", "q", 2);
    store("Other", "r", 3);
    EXPECT_TRUE(ChannelPost::remove(database(), "p"));
    EXPECT_TRUE(ChannelPost::remove(database(), "p"));
    EXPECT_FALSE(ChannelPost::existsByExternalId(database(), "p"));
    EXPECT_TRUE(ChannelPost::removeAllForChannel(database(), m_channel));
    EXPECT_FALSE(ChannelPost::existsByExternalId(database(), "q"));
    EXPECT_TRUE(ChannelPost::existsByExternalId(database(), "r"));
    // Posts go with their channel.
    exec("delete from Channels where ExternalId = 'Other'");
    EXPECT_EQ(number("select count(*) from ChannelPosts"), 0);
}

}  // namespace
}  // namespace pav::data
