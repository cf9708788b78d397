// A group page closes once when its group goes: its hook first, then the toast that says whether
// the user deleted or left the group; another group's removal and later removals change nothing.
#include "groups/GroupPagesSupport.h"
#include "pavui/groups/GroupActivity.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QPointer>

#include <memory>

namespace pavui {
namespace {

using pavtest::groupOne;

class TestGroupPage : public GroupActivity {
public:
    TestGroupPage(QSharedPointer<pav::GroupManager> groups, const QString& uri, SpNavigationContext navigation,
                  SpActivityContext activity, bool toast, QStringList* events)
        : GroupActivity(std::move(groups), uri, std::move(navigation), std::move(activity), toast),
          m_page(new wm::rillwork::Page),
          m_events(events) {}
    ~TestGroupPage() override {
        if (m_page && !m_page->parent()) delete m_page.data();
    }
    wm::rillwork::Page* page() override { return m_page; }
    void markDeleted() { pro_setDeleted(true); }

protected:
    void handleGroupDeleted() override { *m_events << "closed sheets"; }
    void onFinish() override { *m_events << "finish"; }

private:
    QPointer<wm::rillwork::Page> m_page;
    QStringList* m_events;
};

class GroupActivityTest : public pavtest::GroupPagesFixture {
protected:
    GroupActivityTest() {
        listGroups({R"({"uri":"tuqpim://group/1","name":"Hikers"})", R"({"uri":"tuqpim://group/2","name":"Cooks"})"});
        open(QString(), true);
    }
    ~GroupActivityTest() override {
        m_pane.reset();
        settle();
    }
    QPointer<TestGroupPage> open(const QString& uri, bool toast) {
        auto* page = new TestGroupPage(m_groups, uri, m_navigation, m_activityContext, toast, &m_events);
        m_navigation->push(page, m_pane->count() > 0);
        settle();
        return page;
    }
    void remove(const QString& uri) {
        m_pipe.deliver(R"({"listRemove":{"type":"group","elements":[{"uri":")" + uri + "\"}]}}");
        settle();
    }
    QStringList toasts() const {
        QStringList out;
        for (wm::system::SystemToast* toast : wm::system::SystemToast::shownToasts())
            out << QString("%1 @%2").arg(toast->body()).arg(toast->position());
        return out;
    }

    std::unique_ptr<wm::rillwork::NavigationPane> m_pane{new wm::rillwork::NavigationPane};
    SpNavigationContext m_navigation{new NavigationContext(m_pane.get())};
    SpActivityContext m_activityContext{new ActivityContext};
    QStringList m_events;
};

TEST_F(GroupActivityTest, TheGroupsRemovalClosesThePageOnceWithTheToastOfLeaving) {
    QPointer<TestGroupPage> page = open(groupOne, true);
    EXPECT_EQ(page->groupName(), "Hikers");
    remove("tuqpim://group/2");
    EXPECT_EQ(m_events, QStringList()) << "another group went";
    EXPECT_EQ(m_pane->count(), 2);
    EXPECT_FALSE(page.isNull());
    // Every later removal names the gone group again, here before its page went.
    m_pipe.deliver(R"({"listRemove":{"type":"group","elements":[{"uri":"tuqpim://group/1"}]}})");
    m_pipe.deliver(R"({"listAdd":{"type":"group","elements":[{"uri":"tuqpim://group/3"}]}})");
    m_pipe.deliver(R"({"listRemove":{"type":"group","elements":[{"uri":"tuqpim://group/3"}]}})");
    settle();
    EXPECT_EQ(m_events, (QStringList{"closed sheets", "finish"}));
    EXPECT_EQ(toasts(), QStringList{"Left Hikers @2"});
    EXPECT_TRUE(page.isNull());
}

TEST_F(GroupActivityTest, ADeletedGroupSaysSoAndAPageWithoutToastJustCloses) {
    QPointer<TestGroupPage> deleted = open(groupOne, true);
    QPointer<TestGroupPage> quiet = open("tuqpim://group/2", false);
    deleted->markDeleted();
    remove(groupOne);
    EXPECT_TRUE(deleted.isNull());
    EXPECT_EQ(toasts(), QStringList{"Hikers Deleted @0"});
    remove("tuqpim://group/2");
    EXPECT_TRUE(quiet.isNull());
    EXPECT_EQ(toasts(), QStringList{"Hikers Deleted @0"}) << "no toast for the quiet page";
}

TEST_F(GroupActivityTest, APageWithoutGroupNeverCloses) {
    QPointer<TestGroupPage> page = open(QString(), true);
    EXPECT_EQ(page->groupName(), "");
    remove(groupOne);
    EXPECT_FALSE(page.isNull());
    EXPECT_EQ(m_events, QStringList());
}

}  // namespace
}  // namespace pavui
