// A group's profile lists (members by name, updates newest first, bound once when the self URI
// arrives), the picture update lookup, and a picture's comment list that keeps its picture while
// the group's pictures change.
#include "ModelSupport.h"

#include "iface/MapUtil.h"
#include "iface/WritableObservableValue.h"
#include "iface/tests/listsupport.h"
#include "iface/tests/support.h"
#include "pav/MetaType.h"
#include "pavui/groupProfileLists.h"
#include "pavui/groups/PictureCommentViews.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ListView.h"
#include "platform/system/LocaleHandler.h"

#include <gtest/gtest.h>

#include <limits>

namespace pavui {
namespace {

using iface::testing::SourceList;

pav::GroupMemberContact member(const QString& uri, const QString& pin, const QString& name, bool admin = false) {
    pav::GroupMember m;
    m.editFields().uri = uri;
    m.editFields().isAdmin = admin;
    pav::GroupContact c;
    c.editFields().pin = pin;
    c.editFields().displayName = name;
    return pav::GroupMemberContact(m, c);
}

pav::GroupTimelineUpdateElement update(const QString& id, qint64 timestamp) {
    pav::GroupTimelineUpdateElement u;
    u.editFields().updateId = id;
    u.editFields().timestamp = timestamp;
    return u;
}

pav::GroupPicture picture(const QString& uri, const QString& timestamp, const QString& caption = QString()) {
    pav::GroupPicture p;
    p.editFields().uri = uri;
    p.editFields().timestamp = timestamp;
    p.editFields().caption = caption;
    return p;
}

pav::PictureComment comment(const QString& id, qint64 timestamp) {
    pav::PictureComment c;
    c.editFields().messageId = id;
    c.editFields().timestamp = timestamp;
    return c;
}

template <class List, class Text>
QString texts(const List& list, Text text) {
    QStringList out;
    for (int i = 0; i < list->size(); ++i) out << text(list->at(i));
    return out.join(' ');
}

QString memberUris(const GroupMembers& list) {
    return texts(list, [](const pav::GroupMemberContact& m) { return m.member().uri(); });
}
QString updateIds(const iface::ObservableList<pav::GroupTimelineUpdateElement>& list) {
    return texts(list, [](const pav::GroupTimelineUpdateElement& u) { return u.updateId(); });
}

class GroupProfileListsTest : public ::testing::Test {
protected:
    void SetUp() override { wm::system::LocaleHandler::setSystemLocale(QLocale("en_US")); }
};

TEST_F(GroupProfileListsTest, MembersByNameOrPin) {
    auto members = SourceList<pav::GroupMemberContact>::create(
        {member("m1", "2000000B", "carol"), member("m2", "1000000A", ""), member("m3", "30000000", "Bob")});
    const GroupMembers view = groupMembersView(members, LocaleManager::Handle());
    EXPECT_EQ(memberUris(view), "m2 m3 m1") << "a nameless member sorts by its PIN";
    members->insertAt(0, member("m4", "40000000", "bob"));
    EXPECT_EQ(memberUris(view), "m2 m4 m3 m1");
    EXPECT_TRUE(isGroupAdministrator(member("m5", "5", "x", true)));
    EXPECT_FALSE(isGroupAdministrator(member("m5", "5", "x")));
}

TEST_F(GroupProfileListsTest, UpdatesBindOnceWhenTheSelfUriArrives) {
    auto selfUri = iface::WritableObservableValue<QString>::create();
    auto updates = SourceList<pav::GroupTimelineUpdateElement>::create(
        {update("small", 5), update("negative", -7), update("huge", std::numeric_limits<qint64>::max()),
         update("big", qint64(1) << 40)});
    int bound = 0;
    GroupProfileLists::Sources sources;
    sources.members = SourceList<pav::GroupMemberContact>::create();
    sources.selfUri = [selfUri] { return selfUri.get(); };
    sources.updates = [updates] { return iface::ObservableList<pav::GroupTimelineUpdateElement>(updates.data()); };
    sources.bound = [&bound] { ++bound; };
    GroupProfileLists lists(sources, LocaleManager::Handle());
    iface::testing::turnLoop();
    EXPECT_FALSE(lists.isBound());
    EXPECT_EQ(lists.updates()->size(), 0);

    selfUri->set("tuqpim://groupContact/0000000A");
    iface::testing::turnLoop();
    ASSERT_TRUE(lists.isBound());
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(updateIds(lists.updates()), "huge big small negative");

    selfUri->set("tuqpim://groupContact/0000000B");
    iface::testing::turnLoop();
    EXPECT_EQ(lists.selfUri(), "tuqpim://groupContact/0000000B");
    EXPECT_EQ(bound, 1);
    updates->insertAt(0, update("same", 5));
    EXPECT_EQ(updateIds(lists.updates()), "huge big same small negative") << "a new equal one comes first";
}

TEST_F(GroupProfileListsTest, PictureLookupWaitsThenOpensOrToasts) {
    const auto pictures = SourceList<pav::GroupPicture>::create(
        {picture("p9", "9"), picture("p10", "10"), picture("bad", "x"), picture("p2", "2")});
    QString opened;
    int gone = 0;
    const auto open = [&opened](GroupPictures sorted) {
        opened = texts(sorted, [](const pav::GroupPicture& p) { return p.uri(); });
    };
    const auto toast = [&gone] { ++gone; };

    EXPECT_FALSE(openPictureUpdate("p9", pictures, true, open, toast));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(gone, 0);

    EXPECT_TRUE(openPictureUpdate("p9", pictures, false, open, toast));
    EXPECT_EQ(opened, "p10 p9 p2 bad") << "timestamps as numbers, a text that is no number as 0";
    opened.clear();
    EXPECT_TRUE(openPictureUpdate("deleted", pictures, false, open, toast));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(gone, 1);
}

class PictureCommentViewsTest : public ::testing::Test {
protected:
    PictureCommentViews::Comments commentsOf(const QString& uri) {
        m_askedFor << uri;
        return PictureCommentViews::Comments(m_comments.data());
    }
    static QString ids(wm::rillwork::DataModel& model) {
        QStringList out;
        for (int i = 0; i < model.childCount({}); ++i) {
            EXPECT_EQ(model.data({i}).typeName(), QString("pav::PictureComment"));
            out << iface::MapUtil::variantTo<pav::PictureComment>(model.data({i})).messageId();
        }
        return out.join(' ');
    }

    SourceList<pav::GroupPicture>::Handle m_pictures =
        SourceList<pav::GroupPicture>::create({picture("p1", "1"), picture("p2", "2", "old caption")});
    SourceList<pav::PictureComment>::Handle m_comments =
        SourceList<pav::PictureComment>::create({comment("c30", 30), comment("c10", 10), comment("c20", 20)});
    QStringList m_askedFor;
};

TEST_F(PictureCommentViewsTest, CommentsByTimeIntoTheListView) {
    PictureCommentViews views(m_pictures, 1, [this](const QString& uri) { return commentsOf(uri); });
    EXPECT_EQ(m_askedFor, QStringList{"p2"});
    wm::rillwork::Container root;
    auto* list = new wm::rillwork::ListView(&root);
    list->setObjectName("commentListView");
    list->setListItemProvider(new wm::rillwork::testing::ListMirror(list));
    ASSERT_TRUE(views.attach(&root));
    EXPECT_EQ(list->dataModel(), views.model());
    EXPECT_EQ(ids(*views.model()), "c10 c20 c30");

    pavtest::ModelSignals told(views.model());
    m_comments->insertAt(0, comment("c20b", 20));
    EXPECT_EQ(ids(*views.model()), "c10 c20b c20 c30") << "an equal time goes before";
    EXPECT_EQ(told.take(), QStringList{"added [1]"}) << "inserted, not reset";
    EXPECT_EQ(wm::rillwork::testing::ListMirror::compare(*list, *views.model()), QString());
    list->setDataModel(nullptr);
}

TEST_F(PictureCommentViewsTest, IndexOutsideThePicturesLogsAndShowsNothing) {
    iface::testing::LogCapture log;
    PictureCommentViews views(m_pictures, 5, [this](const QString& uri) { return commentsOf(uri); });
    EXPECT_TRUE(m_askedFor.isEmpty());
    EXPECT_EQ(views.model()->childCount({}), 0);
    EXPECT_TRUE(log.has("PictureCommentScrollItem: Index doesn't exists in list: 5"));
    wm::rillwork::Container empty;
    EXPECT_FALSE(views.attach(&empty));
}

TEST_F(PictureCommentViewsTest, ACaptionEditKeepsThePictureShown) {
    PictureCommentViews views(m_pictures, 1, [this](const QString& uri) { return commentsOf(uri); });
    int changed = 0;
    QObject::connect(&views, &PictureCommentViews::pictureChanged, [&changed] { ++changed; });

    m_pictures->updateAt(1, picture("p2", "2", "new caption"));
    EXPECT_EQ(views.picture().caption(), "new caption");
    EXPECT_EQ(views.index(), 1);
    m_pictures->insertAt(0, picture("p0", "0"));
    EXPECT_EQ(views.index(), 2);
    EXPECT_EQ(views.picture().uri(), "p2");
    EXPECT_EQ(changed, 2);
    m_pictures->updateAt(0, picture("p0", "0", "other"));
    EXPECT_EQ(changed, 2) << "another picture's change leaves it";
    m_pictures->reset({picture("p1", "1")});
    EXPECT_EQ(views.index(), 2) << "gone: the display stays";
}

}  // namespace
}  // namespace pavui
