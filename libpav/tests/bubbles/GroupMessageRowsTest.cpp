// The group chat's row provider and the group-update row of the updates feed, over the services
// bundle with the groups service played by a scripted PPS daemon.
#include "GroupListsSupport.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/Section.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/UpdatesElement.h"
#include "pavui/bubbles/GroupBubbleElement.h"
#include "pavui/bubbles/GroupMessageListItemManager.h"
#include "pavui/bubbles/GroupTextMessage.h"
#include "pavui/contacts/GroupTimelineUpdateElementRenderer.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using pavtest::listsGroupUri;

class GroupMessageRowsTest : public pavtest::GroupListsFixture {
protected:
    void tearDownUi() override {
        m_row.reset();
        m_timeline.reset();
        m_groupHold.reset();
    }
    // Group 1 with its two updates listed.
    void listGroupWithUpdates(const char* name) {
        m_groupHold = m_services->groupManager()->groups();
        m_timeline = m_services->groupManager()->groupUpdates(listsGroupUri);
        listAll("group", "", {QJsonObject{{"uri", listsGroupUri}, {"name", name}, {"icon", "3"}}});
        listAll("groupUpdates", listsGroupUri,
                {QJsonObject{{"updateId", "U1"}, {"timestamp", "1781092800000"}},
                 QJsonObject{{"updateId", "U2"}, {"timestamp", "1781000000000"}}});
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return m_services->groupManager()->group(listsGroupUri).name() == name; }, 5000));
        settle();
    }
    static pav::GroupTimelineUpdateElement update(const char* id, const char* type, qint64 ms) {
        pav::GroupTimelineUpdateElement element;
        element.editFields().updateId = id;
        element.editFields().updateType = type;
        element.editFields().contactName = "Ann";
        element.editFields().name = "Chores";
        element.editFields().timestamp = ms;
        return element;
    }
    static QString label(QObject* row, const char* name) {
        return row->findChild<wm::rillwork::Label*>(QLatin1String(name))->text();
    }
    QString relative(qint64 seconds) {
        return m_services->uiServices()->timestampManager()->formatRelativeTime(seconds, 5);
    }

    std::unique_ptr<HighlightingListItem> m_row;
    pav::GroupManager::GroupList::Handle m_groupHold;
    pav::GroupManager::TimelineList::Handle m_timeline;
};

TEST_F(GroupMessageRowsTest, EveryRowIsAGroupBubbleAndOddDataGivesAnEmptyOne) {
    GroupMessageListItemManager provider(m_services);
    std::unique_ptr<wm::rillwork::VisualNode> item(provider.createItem(nullptr, "header"));
    auto* bubble = qobject_cast<GroupTextMessage*>(item.get());
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->touchPropagationMode(), 2);

    GroupBubbleElement row;
    row.colorIndex = 4;
    row.message.setText("hello");
    provider.updateItem(nullptr, bubble, "", {0}, QVariant::fromValue(row));
    EXPECT_EQ(bubble->row(), row);
    provider.updateItem(nullptr, bubble, "", {1}, QVariant(42));
    EXPECT_EQ(bubble->row(), GroupBubbleElement());
    settle();
}

TEST_F(GroupMessageRowsTest, AnUpdateRowShowsTheSentenceTimeAndPictureAndIsReFedAtOnce) {
    listGroupWithUpdates("Hikers");
    const QSharedPointer<UiServices> ui = m_services->uiServices();
    m_row = std::make_unique<HighlightingListItem>(ui->uiLayoutManager(), ui->uiStyleManager(), true);
    auto* renderer = new GroupTimelineUpdateElementRenderer(m_row.get(), m_services, ui->timestampManager());
    EXPECT_EQ(renderer->parent(), m_row.get());

    renderer->setData(QVariant::fromValue(toUpdatesElement(update("U1", "ListCommentPost", 1781092800000))));
    EXPECT_EQ(label(m_row.get(), "name"),
              "<html><b>Ann</b> commented on the list <b>Chores</b> in the group <b>Hikers</b>.</html>");
    EXPECT_EQ(m_row->findChild<wm::rillwork::Label*>("name")->textFormat(), wm::rillwork::TextFormat::Html)
        << "drawn styled, not as markup";
    EXPECT_EQ(label(m_row.get(), "description"), relative(1781092800));
    auto* avatar = m_row->findChild<wm::rillwork::ImageView*>("avatar");
    ASSERT_NE(avatar, nullptr);
    EXPECT_TRUE(avatar->image().source().toString().contains("GroupsIcons/03"))
        << avatar->image().source().toString().toStdString();

    // Reused for another update, given as a section.
    Section<UpdatesElement> section;
    section.items << toUpdatesElement(update("U2", "PicturePost", 1781000000000));
    renderer->setData(QVariant::fromValue(section));
    EXPECT_EQ(label(m_row.get(), "name"), "<html><b>Ann</b> added a picture in the group <b>Hikers</b>.</html>");
    EXPECT_EQ(label(m_row.get(), "description"), relative(1781000000));

    // The group's new name reaches the row by itself.
    listAll("group", "", {QJsonObject{{"uri", listsGroupUri}, {"name", "Walkers"}, {"icon", "3"}}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return label(m_row.get(), "name").contains("Walkers"); }, 5000));
}

}  // namespace
}  // namespace pavui
