#include "wmgroups/data/vocabulary.h"
#include "wmgroups/database/UnsentMessage.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/qmt/MessageType.h"
#include "wmgroups/utils/str.h"

#include <gtest/gtest.h>

namespace {

using namespace tuq;

TEST(Vocabulary, RetentionNamesAndTimes) {
    struct Case {
        char const* name;
        std::uint32_t number;
    } const names[] = {{"1 day", 0}, {"2 weeks", 4}, {"2 Weeks", 7}, {"Forever", 7}, {"", 7}, {"1 month", 6}};
    for (auto const& c : names) EXPECT_EQ(data::keepMessagesFor::fromName(c.name), c.number) << c.name;
    std::int64_t const hour = 3600000;
    struct Ttl {
        std::int64_t ttl;
        std::uint32_t number;
    } const ttls[] = {{36 * hour, 0}, {7 * 24 * hour, 3}, {40 * 24 * hour, 6}, {12 * hour, 0}, {INT64_MAX, 7},
                      {-1, 0},        {21 * 24 * hour, 5}};
    for (auto const& c : ttls) {
        EXPECT_EQ(data::keepMessagesFor::fromTtl(c.ttl), c.number) << c.ttl;
    }
    EXPECT_EQ(data::keepMessagesFor::names[data::keepMessagesFor::fromTtl(36 * hour)], "1 day");
}

TEST(Vocabulary, ListItemFieldsFallBackToTheirDefaults) {
    EXPECT_EQ(data::taskStatus::fromName("Done"), 1u);
    EXPECT_EQ(data::taskStatus::fromName("Deferred"), 3u);
    EXPECT_EQ(data::priority::fromName(""), 1u);
    EXPECT_EQ(data::priority::fromName("Low"), 2u);
    EXPECT_EQ(data::reminder::fromName("someday"), 0u);
    EXPECT_EQ(data::reminder::fromName("1 month before"), 7u);
    EXPECT_EQ(data::reminder::fromOffset(2 * 86400000LL), 2u);
    EXPECT_EQ(data::reminder::fromOffset(36 * 3600000LL), 0u);
    EXPECT_EQ(data::reminder::fromOffset(INT64_MAX), 0u);
}

TEST(Vocabulary, NumbersPastTheNamesGiveError) {
    EXPECT_EQ(data::restoreState::toName(5), "RecoverySuccessful");
    EXPECT_EQ(data::restoreState::toName(6), "ERROR");
    EXPECT_EQ(data::restoreState::toName(9), "ERROR");
    EXPECT_EQ(data::updateType::toName(10), "CalendarEventChange");
    EXPECT_EQ(data::updateType::toName(11), "ERROR");
    EXPECT_EQ(data::PictureStatusStrings.at(5), "FailedWrongPictureType");
    EXPECT_EQ(data::responseName::GroupQRCode, "GroupQRCode");
    EXPECT_EQ(data::listType::GroupRestore, "groupRestoreStatus");
    data::splatClear::Type type{};
    EXPECT_TRUE(data::splatClear::fromName("Calendar", type));
    EXPECT_EQ(type, data::splatClear::Calendar);
    EXPECT_FALSE(data::splatClear::fromName("calendar", type));
}

TEST(Vocabulary, MemberNamesAreTheirTexts) {
    EXPECT_EQ(utils::str::localizedGeneralDiscussion, "localizedGeneralDiscussionConversationName");
    EXPECT_EQ(utils::str::showThisGroupsChatMessagesInTheMessageApp, "showThisGroupsChatMessagesInTheMessageApp");
    EXPECT_EQ(utils::str::end, "end");
    EXPECT_EQ(utils::str::value, "value");
}

TEST(Vocabulary, TableOwnersByLastPrefix) {
    struct Case {
        std::string name;
        std::string owner;
    } const cases[] = {
        {"IM:17", "net_orv_wmgroup_messaging"},
        {"ListC:4", "net_orv_wmgroup_lists"},
        {"Lists:4", "net_orv_wmgroup_lists"},
        {"#DATA", ""},
        {"~Admin", ""},
        {"MemberInfo", "net_orv_wm_qm_peer_lib"},
        {"PHOTOS:K123", "net_orv_wmgroup_photos"},
        {"Cal:", "net_orv_wmgroup_calendar"},
        {"Unknown", ""},
    };
    for (auto const& c : cases) EXPECT_EQ(database::tableOwner(c.name), c.owner) << c.name;
    ASSERT_EQ(database::GroupTableNames.size(), 16u);
    ASSERT_EQ(database::GroupTableOwners.size(), 16u);
}

TEST(Vocabulary, TableIds) {
    EXPECT_EQ(database::fixedTableId("MemberInfo").value_or(0), 1u);
    EXPECT_EQ(database::fixedTableId("~Admin").value_or(0), 3u);
    EXPECT_EQ(database::fixedTableId("~GroupMembers").value_or(0), 4u);
    EXPECT_EQ(database::fixedTableId("#SPLAT").value_or(0), 5u);
    EXPECT_FALSE(database::fixedTableId("IM:1"));
    EXPECT_EQ(database::nextCustomTableId(boost::none), 100u);
    EXPECT_EQ(database::nextCustomTableId(100u), 101u);
    EXPECT_EQ(database::nextCustomTableId(5u), 100u);
    EXPECT_EQ(database::GroupTableName::InternalSplat, "#SPLAT");
    EXPECT_EQ(database::GroupTableName::InternalPhotoFavorites, "#PHOTO:FAVORITES");
}

TEST(Vocabulary, QueueTexts) {
    EXPECT_EQ(qmt::MessageType::PROXY_QMT_MESSAGE_TYPE, "proxy");
    EXPECT_EQ(qmt::MessageType::Subtype::PIN_UPDATE_RESPONSE, "PIN_RESPONSE");
    EXPECT_EQ(qmt::MessageType::Subtype::TUQK_JOINER_KEY_CONF, "JKC");
    EXPECT_EQ(database::UnsentMessage::State_RemoteFail, "RemoteFail");
    EXPECT_EQ(database::SplatTableRecordKeySuffix::GroupLobbyPictures, "/GROUPLOBBYPIC");
}

}  // namespace
