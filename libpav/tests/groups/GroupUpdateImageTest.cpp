// The pictures of group timeline updates over a scripted groups service: the group's icon for most
// kinds, the joining member's group avatar for a new member.
#include "GroupListsSupport.h"

#include "pav/GroupContactManager.h"
#include "pav/GroupTimelineUpdateElement.h"
#include "pavui/GroupAvatarLoader.h"
#include "pavui/GroupRecentUpdateUtil.h"
#include "platform/rillwork/ImageView.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

namespace pavui {
namespace {

using pav::GroupTimelineUpdateElement;

class GroupUpdateImageTest : public pavtest::GroupListsFixture {
protected:
    void SetUp() override {
        GroupListsFixture::SetUp();
        ASSERT_TRUE(m_files.isValid());
        m_picture = m_files.filePath("picture.png");
        ASSERT_TRUE(QImage(4, 3, QImage::Format_RGB32).save(m_picture));
        m_groups = m_services->groupManager();
        m_groupList = m_groups->groups();
        const QJsonArray groups{QJsonObject{{"uri", "tuqpim://group/1"}, {"name", "Icon"}, {"icon", "3"}},
                                QJsonObject{{"uri", "tuqpim://group/2"}, {"name", "Own"}, {"customIcon", m_picture}},
                                QJsonObject{{"uri", "tuqpim://group/3"}, {"name", "Odd"}, {"icon", "../../x"}}};
        listAll("group", "", groups);
        for (int i = 1; i <= 3; ++i) {
            const QString uri = QString("tuqpim://group/%1").arg(i);
            m_timelines << m_groups->groupUpdates(uri);
            listAll("groupUpdates", uri, {QJsonObject{{"updateId", QString("U%1").arg(i)}, {"timestamp", "1"}}});
        }
        listAdd("groupContact", "",
                {QJsonObject{{"uri", "tuqpim://groupContact/A"}, {"pin", "0000000a"}, {"avatar", m_picture}},
                 QJsonObject{{"uri", "tuqpim://groupContact/B"}, {"pin", "0000000b"}, {"avatar", ""}}});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return m_groupList->size() == 3 && !m_timelines.at(2)->isLoading() &&
                       m_groups->groupContactManager()->groupContact("tuqpim://groupContact/B").uri() ==
                           "tuqpim://groupContact/B";
            },
            5000));
    }
    void tearDownUi() override {
        m_timelines.clear();
        m_groupList.reset();
        m_groups.reset();
    }

    static GroupTimelineUpdateElement update(const QString& id, const QString& type, const QString& member = "") {
        GroupTimelineUpdateElement element;
        element.editFields().updateId = id;
        element.editFields().updateType = type;
        element.editFields().contactUri = member;
        return element;
    }
    // The view after the update's picture went into it; it showed another picture before.
    wm::rillwork::Image shown(const GroupTimelineUpdateElement& element) {
        wm::rillwork::ImageView view;
        view.setImage(wm::rillwork::Image(QUrl("asset:///images/GroupsIcons/01.png")));
        GroupAvatarLoader avatars;
        GroupRecentUpdateUtil::updateImage(m_services->pavServices(), element, avatars, &view);
        EXPECT_TRUE(view.imageSource().isEmpty());
        return view.image();
    }

    QTemporaryDir m_files;
    QString m_picture;
    QSharedPointer<pav::GroupManager> m_groups;
    pav::GroupManager::GroupList::Handle m_groupList;
    QList<pav::GroupManager::TimelineList::Handle> m_timelines;
};

TEST_F(GroupUpdateImageTest, TheGroupsIconForMostKinds) {
    struct Case {
        const char* updateId;
        QUrl picture;
    };
    const Case cases[] = {
        {"U1", QUrl("asset:///images/GroupsIcons/03.png")},
        {"U2", QUrl::fromLocalFile(m_picture)},
        // A peer's icon text is no path.
        {"U3", QUrl("asset:///images/GroupsIcons/00.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.updateId);
        const wm::rillwork::Image image = shown(update(c.updateId, "PictureAdded"));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.source(), c.picture);
    }
}

TEST_F(GroupUpdateImageTest, AnUpdateOfNoKnownGroupClearsTheView) {
    EXPECT_TRUE(shown(update("U9", "PictureAdded")).isNull());
}

TEST_F(GroupUpdateImageTest, ANewMembersGroupAvatarElseTheDefaultAvatar) {
    const QString joins = GroupTimelineUpdateElement::SomebodyNewJoinsTheGroup;
    // The member's PIN belongs to none of the user's contacts.
    const wm::rillwork::Image own = shown(update("U1", joins, "tuqpim://groupContact/A"));
    ASSERT_FALSE(own.isNull());
    EXPECT_EQ(own.width(), 4);
    EXPECT_EQ(own.height(), 3);
    // Without a picture the default avatar shows.
    const wm::rillwork::Image none = shown(update("U1", joins, "tuqpim://groupContact/B"));
    EXPECT_EQ(none.source(), QUrl("asset:///images/defaultAvatar.png"));
    ASSERT_FALSE(none.isNull());
    // An update naming no member has no picture: the view keeps the one it showed.
    EXPECT_EQ(shown(update("U1", joins)).source(), QUrl("asset:///images/GroupsIcons/01.png"));
}

TEST_F(GroupUpdateImageTest, NothingWithoutAView) {
    const QString joins = GroupTimelineUpdateElement::SomebodyNewJoinsTheGroup;
    const iface::testing::LogCapture log;
    GroupAvatarLoader avatars;
    // A group's icon, an update of no known group (a view would log it) and a member's picture.
    for (const GroupTimelineUpdateElement& element :
         {update("U1", "PictureAdded"), update("U9", "PictureAdded"), update("U1", joins, "tuqpim://groupContact/A")})
        GroupRecentUpdateUtil::updateImage(m_services->pavServices(), element, avatars, nullptr);
    // Not even the warning of the unknown group: nothing ran.
    EXPECT_EQ(log.lines, QStringList());
}

}  // namespace
}  // namespace pavui
