// The blocked contacts activity on a scripted core: the three views (ignored users, users ignored
// for applications, groups and contacts with hidden updates), the rows and the action set of the
// activated entry, unblocking one or the marked entries with their toasts, and "showList"
// following the live list.
#include "ContactsUiSupport.h"

#include "pav/GroupManager.h"
#include "pav/IgnoreManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/contacts/BlockedContactsActivity.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QScopedPointer>

namespace pavui {
namespace {

class BlockedContactsActivityTest : public test::ContactsUiTest {
protected:
    void SetUp() override {
        ContactsUiTest::SetUp();
        QJsonObject cid = user("u:c", "Cid", "cc03");
        cid["blockRecentUpdates"] = true;
        users({user("u:a", "Ann", "aa01"), user("u:b", "Bob", "bb02"), cid});
        m_activity.reset(new BlockedContactsActivity(PageContext{SpNavigationContext(), m_context, m_services}));
        ASSERT_NE(m_activity->page(), nullptr);
        m_list = m_activity->page()->findChild<wm::rillwork::ListView*>("listView");
        ASSERT_NE(m_list, nullptr);
        requests();
    }
    void releaseHeld() override {
        ContactsUiTest::releaseHeld();
        m_activity.reset();
        m_context.reset();
    }
    bool showList() const { return m_activity->page()->property("showList").toBool(); }
    QStringList rowTexts() const {
        QStringList out;
        for (wm::rillwork::VisualNode* row : m_list->rows())
            out << row->findChild<wm::rillwork::Label*>("name")->text() + "|" +
                       row->findChild<wm::rillwork::Label*>("description")->text();
        return out;
    }
    wm::rillwork::ActionSet* actionSet() const {
        return m_activity->page()->findChild<wm::rillwork::ActionSet*>("actionSet");
    }
    void trigger(const char* name) const {
        auto* action = m_activity->page()->findChild<wm::rillwork::AbstractActionItem*>(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    void view(int index) {
        m_activity->page()->findChild<wm::rillwork::SegmentedControl*>("toggleView")->setSelectedIndex(index);
        iface::testing::turnLoop();
    }
    QString toast() const { return m_context->currentToast() ? m_context->currentToast()->body() : QString(); }
    static QStringList removed(const QStringList& sent, const QString& type) {
        QStringList uris;
        for (const QString& request : sent) {
            EXPECT_EQ(kind(request), "requestListRemove") << qPrintable(request);
            EXPECT_EQ(body(request)["type"].toString(), type) << qPrintable(request);
            uris << body(request)["elements"].toArray().first().toObject()["uri"].toString();
        }
        return uris;
    }

    QSharedPointer<ActivityContext> m_context = QSharedPointer<ActivityContext>::create();
    QScopedPointer<BlockedContactsActivity> m_activity;
    wm::rillwork::ListView* m_list = nullptr;
};

TEST_F(BlockedContactsActivityTest, IgnoredUsersAreUnblockedOneOrSeveralAtATime) {
    EXPECT_FALSE(showList()) << "nothing yet";
    uriList("ignore", {"u:a", "u:b", "u:c"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return showList(); }, 5000));
    // PINs read in upper case, as the other pages show them.
    EXPECT_EQ(rowTexts(), QStringList({"Ann|AA01", "Bob|BB02", "Cid|CC03"}));

    m_list->press({1}, true);
    EXPECT_EQ(actionSet()->title(), "Bob");
    EXPECT_EQ(actionSet()->subtitle(), "BB02");
    trigger("removeAction");
    EXPECT_EQ(removed(requests(), "ignore"), QStringList{"u:b"});
    EXPECT_EQ(toast(), "Removed from blocked list.");

    m_list->selectAll();
    trigger("removeMultiBlocked");
    EXPECT_EQ(removed(requests(), "ignore"), QStringList({"u:a", "u:b", "u:c"}));
    EXPECT_EQ(toast(), "3 items removed from blocked list.");

    m_list->clearSelection();
    m_list->select({2});
    trigger("removeMultiBlocked");
    EXPECT_EQ(removed(requests(), "ignore"), QStringList{"u:c"});
    EXPECT_EQ(toast(), "Removed from blocked list.");

    wm::rillwork::DataModel* model = m_list->dataModel();
    uriList("ignore", {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !showList(); }, 5000));
    EXPECT_EQ(m_list->dataModel(), model) << "no reload";
}

TEST_F(BlockedContactsActivityTest, RemoveWithNothingActivatedSendsNothing) {
    uriList("ignore", {"u:a"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return showList(); }, 5000));
    trigger("removeAction");
    EXPECT_EQ(requests(), QStringList());
    EXPECT_EQ(m_context->currentToast(), nullptr);
}

// What a finger does: a tap on a row chooses it (marked, Unblock on), Unblock takes it once; a view
// switch drops the choice, which the other view's list could not unblock.
TEST_F(BlockedContactsActivityTest, ATappedRowIsMarkedAndUnblockTakesItOnce) {
    uriList("ignore", {"u:a", "u:b"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return showList(); }, 5000));
    auto* unblock = m_activity->page()->findChild<wm::rillwork::AbstractActionItem*>("removeAction");
    EXPECT_FALSE(unblock->isEnabled()) << "nothing chosen yet";

    m_list->tap({1});
    m_list->tap({0});
    EXPECT_TRUE(m_list->isSelected({0}));
    EXPECT_FALSE(m_list->isSelected({1})) << "one chosen at a time";
    EXPECT_TRUE(unblock->isEnabled());
    EXPECT_EQ(actionSet()->title(), "Ann");
    trigger("removeAction");
    EXPECT_EQ(removed(requests(), "ignore"), QStringList{"u:a"});
    EXPECT_EQ(toast(), "Removed from blocked list.");
    EXPECT_FALSE(unblock->isEnabled());
    trigger("removeAction");
    EXPECT_EQ(requests(), QStringList()) << "nothing is chosen after the unblock";

    m_list->tap({1});
    EXPECT_TRUE(unblock->isEnabled());
    view(1);
    uriList("platformIgnoredUsers", {"u:b"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return showList(); }, 5000));
    EXPECT_FALSE(unblock->isEnabled());
    requests();
    trigger("removeAction");
    EXPECT_EQ(requests(), QStringList()) << "Bob chosen in the other view is not taken off the application list";
}

TEST_F(BlockedContactsActivityTest, ApplicationViewRemovesFromThePlatformList) {
    view(1);
    uriList("platformIgnoredUsers", {"u:b"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return showList(); }, 5000));
    EXPECT_EQ(rowTexts(), QStringList{"Bob|BB02"});
    m_list->press({0}, true);
    trigger("removeAction");
    EXPECT_EQ(removed(requests(), "platformIgnoredUsers"), QStringList{"u:b"});
}

TEST_F(BlockedContactsActivityTest, UpdatesViewListsGroupsThenContacts) {
    m_services->groupManager()->groups();
    view(2);
    deliverToGroups(R"({"listAll":{"type":"group"}})");
    deliverToGroups(
        R"({"listChunk":{"type":"group","elements":[{"uri":"tuqpim://group/1","name":"Team <1>","ignoreUpdatesForThisGroup":true},)"
        R"({"uri":"tuqpim://group/2","name":"Open"}],"last":true}})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_list->rows().size() == 2; }, 5000));
    EXPECT_TRUE(showList());
    EXPECT_EQ(rowTexts(), QStringList({"Team <1>|(Group)", "Cid|CC03"}));

    m_list->press({0}, true);
    EXPECT_EQ(actionSet()->title(), "Team <1>");
    EXPECT_EQ(actionSet()->subtitle(), "(Group)");
    trigger("removeAction");
    const QStringList toGroups = groupRequests();
    ASSERT_EQ(toGroups.size(), 1);
    EXPECT_EQ(kind(toGroups[0]), "requestListChange");
    EXPECT_EQ(body(toGroups[0])["type"].toString(), "group");
    EXPECT_EQ(body(toGroups[0])["elements"].toArray().first().toObject(),
              QJsonObject({{"uri", "tuqpim://group/1"}, {"ignoreUpdatesForThisGroup", false}}));

    m_list->press({1}, true);
    EXPECT_EQ(actionSet()->title(), "Cid");
    EXPECT_EQ(actionSet()->subtitle(), "CC03");
    trigger("removeAction");
    const QStringList toCore = requests();
    ASSERT_EQ(toCore.size(), 1);
    EXPECT_EQ(kind(toCore[0]), "requestListChange");
    EXPECT_EQ(body(toCore[0])["type"].toString(), "user");
    EXPECT_EQ(body(toCore[0])["elements"].toArray().first().toObject(),
              QJsonObject({{"uri", "u:c"}, {"blockRecentUpdates", false}}));
}

}  // namespace
}  // namespace pavui
