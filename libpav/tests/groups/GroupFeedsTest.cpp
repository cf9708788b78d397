// The group timeline feed (group order, ignored groups, lists filling later), the groups tab tiles
// (restore tiles first, each block by name) and the record equalities they rely on.
#include "iface/MapUtil.h"
#include "iface/tests/listsupport.h"
#include "iface/tests/support.h"
#include "pavui/groupTimelineFeed.h"
#include "pavui/groups/groupsTabTiles.h"
#include "platform/system/LocaleHandler.h"

#include <QtCore/QHash>

#include <gtest/gtest.h>

namespace pavui {
namespace {

using iface::testing::SourceList;
using Updates = SourceList<pav::GroupTimelineUpdateElement>::Handle;

pav::Group group(const QString& uri, const QString& name, bool ignored = false) {
    pav::Group g;
    g.editFields().uri = uri;
    g.editFields().name = name;
    g.editFields().ignoreUpdatesForThisGroup = ignored;
    return g;
}

pav::GroupTimelineUpdateElement update(const QString& id, qint64 timestamp) {
    pav::GroupTimelineUpdateElement u;
    u.editFields().updateId = id;
    u.editFields().timestamp = timestamp;
    return u;
}

class GroupTimelineFeedTest : public ::testing::Test {
protected:
    Updates updatesOf(const QString& uri) {
        if (!m_updates.contains(uri)) m_updates.insert(uri, SourceList<pav::GroupTimelineUpdateElement>::create());
        return m_updates.value(uri);
    }
    void build(const QList<pav::Group>& groups) {
        m_groups = SourceList<pav::Group>::create(groups);
        m_feed =
            groupTimelineFeed(m_groups, [this](const QString& uri) { return GroupUpdates(updatesOf(uri).data()); });
    }
    QString ids() const {
        QStringList out;
        for (int i = 0; i < m_feed->size(); ++i) out << m_feed->at(i).updateId();
        return out.join(' ');
    }

    QHash<QString, Updates> m_updates;
    SourceList<pav::Group>::Handle m_groups;
    GroupUpdates m_feed;
};

TEST_F(GroupTimelineFeedTest, GroupOrderNotTime) {
    updatesOf("g1")->insertAt(0, update("a1", 10));
    updatesOf("g1")->insertAt(1, update("a2", 5));
    updatesOf("g2")->insertAt(0, update("b1", 99));
    build({group("g1", "One"), group("g2", "Two")});
    EXPECT_EQ(ids(), "a1 a2 b1");
    updatesOf("g1")->insertAt(0, update("a0", 1));
    EXPECT_EQ(ids(), "a0 a1 a2 b1");
}

TEST_F(GroupTimelineFeedTest, IgnoredGroupsAndEmptyLists) {
    build({});
    EXPECT_EQ(ids(), "");
    updatesOf("g1")->insertAt(0, update("a1", 1));
    updatesOf("g3")->insertAt(0, update("c1", 1));
    build({group("g1", "One", true), group("g2", "Two"), group("g3", "Three")});
    EXPECT_EQ(ids(), "c1");

    m_groups->updateAt(0, group("g1", "One", false));
    EXPECT_EQ(ids(), "a1 c1") << "cleared: back at the group's place";
    updatesOf("g2")->insertAt(0, update("b1", 1));
    EXPECT_EQ(ids(), "a1 b1 c1") << "an empty list filling later";
    m_groups->updateAt(1, group("g2", "Two", true));
    EXPECT_EQ(ids(), "a1 c1") << "exactly that group's updates go";
    m_groups->updateAt(0, group("g1", "Renamed"));
    EXPECT_EQ(ids(), "a1 c1");
}

TEST(GroupRecordEqualityTest, EveryFieldCounts) {
    const pav::Group base = group("g1", "One");
    pav::Group updated = base;
    updated.editFields().isGroupUpdated = true;
    EXPECT_NE(base, updated);
    EXPECT_EQ(hash_value(base), hash_value(updated)) << "hashed by URI";
    EXPECT_EQ(base, group("g1", "One"));
}

pav::GroupRestoreStatus restore(const QString& id, const QString& name, const QString& state) {
    pav::GroupRestoreStatus s;
    s.editFields().restoreStatusId = id;
    s.editFields().groupName = name;
    s.editFields().state = state;
    return s;
}

QString tileText(const QVariant& tile) {
    if (tile.typeName() == QString("pav::GroupRestoreStatus"))
        return "r:" + iface::MapUtil::variantTo<pav::GroupRestoreStatus>(tile).groupName();
    EXPECT_EQ(tile.typeName(), QString("pav::Group"));
    return "g:" + iface::MapUtil::variantTo<pav::Group>(tile).name();
}

class GroupsTabTilesTest : public ::testing::Test {
protected:
    void SetUp() override { wm::system::LocaleHandler::setSystemLocale(QLocale("en_US")); }
    void build(const QList<pav::GroupRestoreStatus>& restores, const QList<pav::Group>& groups) {
        m_restores = SourceList<pav::GroupRestoreStatus>::create(restores);
        m_groups = SourceList<pav::Group>::create(groups);
        m_tiles = groupsTabTiles(m_restores, m_groups, LocaleManager::Handle());
    }
    QString tiles() const {
        QStringList out;
        for (int i = 0; i < m_tiles->size(); ++i) out << tileText(m_tiles->at(i));
        return out.join(' ');
    }

    SourceList<pav::GroupRestoreStatus>::Handle m_restores;
    SourceList<pav::Group>::Handle m_groups;
    iface::ObservableList<QVariant> m_tiles;
};

TEST_F(GroupsTabTilesTest, RestoreTilesFirstEachBlockByName) {
    const struct {
        const char* name;
        QList<pav::GroupRestoreStatus> restores;
        QList<pav::Group> groups;
        QString expected;
    } cases[] = {
        {"nothing", {}, {}, ""},
        {"only groups", {}, {group("g1", "delta"), group("g2", "Alpha")}, "g:Alpha g:delta"},
        {"blocks",
         {restore("r1", "C", "SharedGroupRecoveryRequestSent"), restore("r2", "B", "Unknown")},
         {group("g1", "D"), group("g2", "A")},
         "r:B r:C g:A g:D"},
        {"restored ones hidden, the word exactly",
         {restore("r1", "Done", "RecoverySuccessful"), restore("r2", "Lower", "recoverysuccessful")},
         {},
         "r:Lower"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.restores, c.groups);
        EXPECT_EQ(tiles(), c.expected);
    }
}

TEST_F(GroupsTabTilesTest, RestoreChangesMoveTheTiles) {
    build(
        {restore("r1", "B", "SharedGroupRecoveryRequestSent"), restore("r2", "C", "RecoveryFailedSuggestManualRetry")},
        {group("g1", "A")});
    ASSERT_EQ(tiles(), "r:B r:C g:A");
    m_restores->updateAt(0, restore("r1", "B", "RecoverySuccessful"));
    EXPECT_EQ(tiles(), "r:C g:A");
    m_restores->updateAt(0, restore("r1", "B", "RecoveryFailedSuggestManualRetry"));
    EXPECT_EQ(tiles(), "r:B r:C g:A");
    m_restores->updateAt(0, restore("r1x", "B", "RecoveryFailedSuggestManualRetry"));
    EXPECT_EQ(iface::MapUtil::variantTo<pav::GroupRestoreStatus>(m_tiles->at(0)).restoreStatusId(), "r1x");
    EXPECT_NE(restore("r1", "B", "x"), restore("r1x", "B", "x"));
}

}  // namespace
}  // namespace pavui
