// The groups tab over the whole services bundle, the groups service played by a scripted PPS
// daemon: its grid (restores first, then groups), creating, joining by QR code and the restores.
#include "GroupListsSupport.h"
#include "live/DrawnTexts.h"
#include "pavui/NavigationContext.h"
#include "pavui/ProfileBanner.h"
#include "pavui/ScanBarCodeSheet.h"
#include "pavui/app/bindPageOpeners.h"
#include "pavui/groups/GroupsTabPage.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/testing/ListMirror.h"
#include "platform/system/LocaleHandler.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using wm::rillwork::testing::ListMirror;

QJsonObject groupJson(const QString& id, const char* name, bool admin = false, bool updated = false) {
    return QJsonObject{
        {"uri", "tuqpim://group/" + id}, {"name", name},          {"isAdmin", admin}, {"icon", "3"}, {"customIcon", ""},
        {"isGroupUpdated", updated},     {"description", "about"}};
}

QJsonObject restoreJson(const char* id, const char* name, const char* state) {
    return QJsonObject{{"restoreStatusId", id}, {"groupName", name}, {"state", state}};
}

class GroupsTabPageTest : public pavtest::GroupListsFixture {
protected:
    void SetUp() override {
        wm::system::LocaleHandler::setSystemLocale(QLocale("en_US"));
        GroupListsFixture::SetUp();
        m_navigation = QSharedPointer<GroupsTabNavigation>::create();
        bindPageOpeners(*m_navigation);
        m_navigation->openGroupLobby = [this](SpNavigationContext, QString uri) { m_opened << "lobby " + uri; };
        m_navigation->openGroupProfile = [this](SpNavigationContext, QString uri) { m_opened << "profile " + uri; };
        m_navigation->openCreateGroup = [this](SpNavigationContext) { m_opened << "create"; };
        m_tab = std::make_unique<GroupsTabPage>(m_services, m_activity, m_navigation);
        m_tab->tabSelected();
        settle();
        ASSERT_TRUE(m_tab->page());
    }
    void tearDownUi() override {
        for (wm::rillwork::AbstractDialog* open : wm::rillwork::AbstractDialog::openSheets()) open->close();
        m_mirrorList.reset();
        m_tab.reset();
        settle();
    }

    void listGroups(const QJsonArray& groups) {
        deliver(R"({"listAll":{"type":"group"}})");
        deliver(R"({"listChunk":{"type":"group","last":true,"elements":)" + compact(groups) + "}}");
    }
    void listRestores(const QJsonArray& restores) {
        deliver(R"({"listAll":{"type":"groupRestoreStatus"}})");
        deliver(R"({"listChunk":{"type":"groupRestoreStatus","last":true,"elements":)" + compact(restores) + "}}");
    }
    void groupsMessage(const char* kind, const QJsonArray& elements) {
        deliver(QString(R"({"%1":{"type":"group","elements":)").arg(kind) + compact(elements) + "}}");
    }
    // The cells' labels once the grid holds that many cells.
    QStringList labels(int count) {
        (void)QTest::qWaitFor(
            [&] {
                settle();
                return m_tab->gridList()->size() == count;
            },
            5000);
        settle();
        QStringList out;
        for (wm::rillwork::VisualNode* row : m_tab->listView()->rows()) {
            auto* label = row->findChild<wm::rillwork::Label*>("label");
            out << (label ? label->text() : "?");
        }
        return out;
    }
    template <class T>
    T* pageChild(const char* name) const {
        return m_tab->page()->findChild<T*>(QLatin1String(name));
    }
    bool visible(const char* name) const { return pageChild<wm::rillwork::Control>(name)->isVisible(); }
    QString toastText() const { return m_activity->currentToast() ? m_activity->currentToast()->body() : QString(); }
    wm::rillwork::AbstractDialog* lastDialog() const {
        const auto open = wm::rillwork::AbstractDialog::openSheets();
        return open.isEmpty() ? nullptr : open.last();
    }
    void pressDialog(const char* button) {
        ASSERT_TRUE(lastDialog());
        auto* b = lastDialog()->findChild<wm::rillwork::Button*>(QLatin1String(button));
        ASSERT_TRUE(b);
        b->click();
        settle();
    }
    void setMaxGroups(int max) {
        deliver(
            QString(
                R"({"listAdd":{"type":"global","elements":[{"name":"maxGroupsAllowed","value":{"groupCount":%1}}]}})")
                .arg(max));
        (void)QTest::qWaitFor(
            [&] {
                settle();
                return m_tab->maxGroups() == max;
            },
            5000);
    }

    QSharedPointer<GroupsTabNavigation> m_navigation;
    std::unique_ptr<GroupsTabPage> m_tab;
    std::unique_ptr<wm::rillwork::ListView> m_mirrorList;
    QStringList m_opened;
};

TEST_F(GroupsTabPageTest, RestoresPrecedeGroupsEachByNameAndTheEmptyHintFollowsTheGrid) {
    EXPECT_TRUE(visible("noGroupsContainer"));
    EXPECT_FALSE(visible("listContainer"));
    EXPECT_TRUE(m_tab->profileBanner());
    EXPECT_EQ(m_tab->title(), "Groups");

    listGroups({groupJson("2", "Family", false, true), groupJson("1", "Book club", true)});
    listRestores({restoreJson("r1", "Zoo", "RecoveryFailed"), restoreJson("r2", "", "SharedGroupRecoveryRequestSent"),
                  restoreJson("r3", "Alpha", "RecoveryFailedSuggestManualRetry"),
                  restoreJson("r4", "Done", "RecoverySuccessful")});
    EXPECT_EQ(labels(5), QStringList({"Unknown group", "Alpha", "Zoo", "Book club", "Family"}));
    EXPECT_EQ(m_tab->listView()->verify(), QString());
    EXPECT_FALSE(visible("noGroupsContainer"));
    EXPECT_TRUE(visible("listContainer"));

    const QList<wm::rillwork::VisualNode*> rows = m_tab->listView()->rows();
    auto image = [&](int i) { return rows[i]->findChild<wm::rillwork::ImageView*>("image")->imageSource().toString(); };
    auto splat = [&](int i) { return rows[i]->findChild<wm::rillwork::ImageView*>("splat")->isVisible(); };
    auto actionSet = [&](int i) {
        auto* control = qobject_cast<wm::rillwork::Control*>(rows[i]);
        return control->actionSetCount() ? control->actionSetAt(0) : nullptr;
    };
    EXPECT_EQ(image(0), "asset:///images/GroupsGeneral/Restore-in-progress.png");
    EXPECT_EQ(image(1), "asset:///images/GroupsGeneral/Retry.png");
    EXPECT_EQ(image(2), "asset:///images/GroupsGeneral/Unrecoverable.png");
    EXPECT_EQ(image(3), "asset:///images/GroupsIcons/03.png");
    EXPECT_FALSE(actionSet(0));
    ASSERT_TRUE(actionSet(1));
    EXPECT_EQ(actionSet(1)->title(), "Alpha");
    EXPECT_EQ(actionSet(1)->at(0)->title(), "Leave Group");
    ASSERT_TRUE(actionSet(4));
    EXPECT_EQ(actionSet(4)->title(), "Family");
    EXPECT_EQ(actionSet(4)->subtitle(), "about");
    EXPECT_EQ(actionSet(4)->at(0)->title(), "View Profile Family");
    EXPECT_EQ(actionSet(4)->at(1)->title(), "Leave Group");
    EXPECT_EQ(rows[4]->findChild<wm::rillwork::Label*>("label")->textFormat(), wm::rillwork::TextFormat::Plain);
    EXPECT_FALSE(splat(3));
    EXPECT_TRUE(splat(4));
    EXPECT_FALSE(splat(1));
    {
        // The updated group's mark is drawn from its picture over its tile's top corner.
        pav::test::DrawnScene scene(m_tab->page());
        scene.texts();
        const auto* mark = rows[4]->findChild<wm::rillwork::ImageView*>("splat");
        const QRect drawn = scene.renderer().rectOf(mark);
        EXPECT_EQ(drawn.size(), QSize(54, 54));
        const QRect icon = scene.renderer().rectOf(rows[4]->findChild<wm::rillwork::ImageView*>("image"));
        EXPECT_TRUE(icon.contains(drawn.center())) << drawn.x() << "," << drawn.y();
        EXPECT_LT(drawn.center().y(), icon.center().y());
        EXPECT_EQ(scene.faults().filter("splat"), QStringList());
    }

    actionSet(4)->at(0)->trigger();
    m_tab->listView()->trigger({3});
    m_tab->listView()->trigger({0});
    EXPECT_EQ(m_opened, QStringList({"profile tuqpim://group/2", "lobby tuqpim://group/1"}));
    EXPECT_EQ(toastText(), "Attempting to restore the group");
}

TEST_F(GroupsTabPageTest, TheMirroredGridFollowsAddsChangesAndRemovals) {
    listGroups({groupJson("1", "Book club")});
    listRestores({restoreJson("r1", "Zoo", "RecoveryFailed")});
    ASSERT_EQ(labels(2), QStringList({"Zoo", "Book club"}));
    m_mirrorList = std::make_unique<wm::rillwork::ListView>();
    auto* mirror = new ListMirror;
    m_mirrorList->setListItemProvider(mirror);
    m_mirrorList->setDataModel(m_tab->listView()->dataModel());
    auto same = [&] {
        settle();
        EXPECT_EQ(ListMirror::compare(*m_mirrorList, *m_tab->listView()->dataModel()), QString());
        EXPECT_EQ(m_tab->listView()->verify(), QString());
    };
    same();
    groupsMessage("listAdd", {groupJson("2", "Anglers"), groupJson("3", "Cooks")});
    EXPECT_EQ(labels(4), QStringList({"Zoo", "Anglers", "Book club", "Cooks"}));
    same();
    groupsMessage("listChange", {QJsonObject{{"uri", "tuqpim://group/2"}, {"name", "Divers"}}});
    (void)QTest::qWaitFor([&] { return labels(4).value(3) == "Divers"; }, 5000);
    EXPECT_EQ(labels(4), QStringList({"Zoo", "Book club", "Cooks", "Divers"}));
    same();
    groupsMessage("listRemove", {QJsonObject{{"uri", "tuqpim://group/1"}}});
    EXPECT_EQ(labels(3), QStringList({"Zoo", "Cooks", "Divers"}));
    same();
    deliver(
        R"({"listChange":{"type":"groupRestoreStatus","elements":[{"restoreStatusId":"r1","state":"RecoverySuccessful"}]}})");
    EXPECT_EQ(labels(2), QStringList({"Cooks", "Divers"}));
    same();
    m_mirrorList->setDataModel(nullptr);
}

TEST_F(GroupsTabPageTest, CancelInAnAdministratorsLeaveDialogClosesItAndSendsNothing) {
    listGroups({groupJson("1", "Book club", true)});
    ASSERT_EQ(labels(1), QStringList({"Book club"}));
    wm::rillwork::VisualNode* cell = m_tab->listView()->rows().value(0);
    ASSERT_NE(cell, nullptr);
    sent();
    cell->findChild<wm::rillwork::ActionItem*>("leaveGroup")->trigger();
    settle();
    EXPECT_EQ(lastDialog(), nullptr) << "the question waits for the members";
    listAll("groupMember", "tuqpim://group/1",
            {QJsonObject{{"uri", "tuqpim://groupContact/0000000A"}, {"isAdmin", true}},
             QJsonObject{{"uri", "tuqpim://groupContact/0000000B"}, {"isAdmin", false}}});
    settle();
    QPointer<wm::rillwork::AbstractDialog> dialog = lastDialog();
    ASSERT_TRUE(dialog && dialog->isOpened());
    // The document's own handler closes it: the cell drops it only once that handler is done.
    pressDialog("cancelButton");
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(labels(1), QStringList({"Book club"}));
    for (const auto& r : sent())
        EXPECT_TRUE(r.first != "groupLeave" && r.first != "groupDelete") << r.first.toStdString();
}

// The dialog sends the administrator's leave or delete itself: the cell adds no request of its own,
// and tells what was done.
TEST_F(GroupsTabPageTest, AnAdministratorsLeaveFromACellSendsEachRequestOnce) {
    struct Case {
        const char* what;
        QJsonArray members;
        bool checkDelete;
        QStringList sent;
        const char* toast;
    };
    const QJsonObject me{{"uri", "tuqpim://groupContact/0000000A"}, {"isAdmin", true}};
    const QJsonObject admin{{"uri", "tuqpim://groupContact/0000000B"}, {"isAdmin", true}};
    const QJsonObject member{{"uri", "tuqpim://groupContact/0000000C"}, {"isAdmin", false}};
    const Case cases[] = {
        {"the only member", {me}, false, {"groupDelete"}, "Book club deleted"},
        {"another administrator stays", {me, admin, member}, false, {"groupLeave"}, "Left Book club"},
        {"the one other member becomes administrator",
         {me, member},
         false,
         {"groupMemberAdminAdd", "groupLeave"},
         "Left Book club"},
        {"the group deleted for everyone", {me, admin}, true, {"groupDelete"}, "Book club deleted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        listGroups({groupJson("1", "Book club", true)});
        ASSERT_EQ(labels(1), QStringList({"Book club"}));
        wm::rillwork::VisualNode* cell = m_tab->listView()->rows().value(0);
        ASSERT_NE(cell, nullptr);
        sent();
        m_activity->showSystemToast("marker");
        cell->findChild<wm::rillwork::ActionItem*>("leaveGroup")->trigger();
        settle();
        listAll("groupMember", "tuqpim://group/1", c.members);
        settle();
        wm::rillwork::AbstractDialog* dialog = lastDialog();
        ASSERT_TRUE(dialog && dialog->isOpened());
        if (c.checkDelete) dialog->findChild<wm::rillwork::ImageToggleButton*>("deleteCheckBox")->setChecked(true);
        pressDialog("actionButton");
        QStringList kinds;
        for (const auto& r : sent())
            if (QStringList({"groupDelete", "groupLeave", "groupMemberAdminAdd"}).contains(r.first)) kinds << r.first;
        EXPECT_EQ(kinds, c.sent);
        EXPECT_EQ(toastText(), c.toast);
        listGroups({});
        EXPECT_EQ(labels(0), QStringList());
    }
}

TEST_F(GroupsTabPageTest, CreatingIsRefusedOnlyAtAKnownLimit) {
    listGroups({groupJson("1", "Book club"), groupJson("2", "Family")});
    ASSERT_EQ(labels(2).size(), 2);
    // The limit is not known yet.
    pageChild<wm::rillwork::ActionItem>("createGroup")->trigger();
    EXPECT_EQ(m_opened, QStringList({"create"}));
    setMaxGroups(3);
    pageChild<wm::rillwork::ActionItem>("createGroup")->trigger();
    EXPECT_EQ(m_opened, QStringList({"create", "create"}));
    EXPECT_FALSE(lastDialog());
    setMaxGroups(2);
    ASSERT_EQ(m_tab->maxGroups(), 2);
    pageChild<wm::rillwork::ActionItem>("createGroup")->trigger();
    EXPECT_EQ(m_opened.size(), 2);
    ASSERT_TRUE(lastDialog());
    EXPECT_EQ(lastDialog()->findChild<wm::rillwork::Label*>("infoTitle")->text(), "Warning");
}

TEST_F(GroupsTabPageTest, OnlyGroupCodesAskForAccessAndOnlyTheLastCookiesAnswerCounts) {
    sent();
    m_tab->onBarCodeScanned("pav:12345678");
    EXPECT_EQ(toastText(), "Must be a Group QR code");
    EXPECT_TRUE(sent().isEmpty());

    m_tab->onBarCodeScanned("tuq:first");
    const QString firstCookie = m_tab->qrCookie();
    m_tab->onBarCodeScanned("tuq:abc");
    const QList<Request> requests = sent();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].first, "groupQRCodeScannedRequestGroupAccess");
    EXPECT_EQ(requests[1].second.value("qrcode").toString(), "tuq:abc");
    EXPECT_EQ(requests[1].second.value("cookie").toString(), m_tab->qrCookie());
    EXPECT_NE(firstCookie, m_tab->qrCookie());

    const QString reply = R"({"groupQRCodeScannedResponse":{"cookie":"%1","status":"%2"}})";
    deliver(reply.arg(firstCookie, "AlreadyAMember"));
    settle();
    EXPECT_EQ(toastText(), "Must be a Group QR code") << "an older cookie's answer is ignored";
    deliver(reply.arg(m_tab->qrCookie(), "AttemptingToJoin"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return toastText() == "Group Joined"; }, 5000));
    // Answered: later answers, even with the same cookie, are not heard.
    wm::system::SystemToast::finish(m_activity->currentToast(), 4);
    deliver(reply.arg(m_tab->qrCookie(), "AlreadyAMember"));
    settle();
    EXPECT_NE(toastText(), "Already a member");
}

TEST_F(GroupsTabPageTest, RestoreCellsRetryOrDropTheirRecord) {
    listRestores({restoreJson("r1", "Alpha", "RecoveryFailedSuggestManualRetry"),
                  restoreJson("r2", "Beta", "RecoveryFailed"), restoreJson("r3", "Gamma", "Unheard")});
    ASSERT_EQ(labels(3), QStringList({"Alpha", "Beta", "Gamma"}));
    sent();

    m_tab->listView()->select({0});
    m_tab->listView()->trigger({0});
    EXPECT_TRUE(m_tab->listView()->selectionList().isEmpty());
    ASSERT_TRUE(lastDialog());
    EXPECT_EQ(lastDialog()->property("dialogTitle").toString(), "Restore Group");
    pressDialog("actionButton");
    EXPECT_EQ(toastText(), "Attempting to restore the group");
    QList<Request> requests = sent();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].first, "groupRestoreManualRetry");
    EXPECT_EQ(requests[0].second.value("restoreStatusId").toString(), "r1");

    m_tab->listView()->trigger({1});
    ASSERT_TRUE(lastDialog());
    EXPECT_EQ(lastDialog()->property("dialogTitle").toString(), "Cannot Restore Group ");
    pressDialog("cancelButton");
    m_tab->listView()->trigger({2});
    EXPECT_FALSE(lastDialog()) << "an unnamed state does nothing";
    EXPECT_TRUE(sent().isEmpty());

    // The removal is a list request of the restore record.
    m_services->pavServices()->tuqPipe()->requests().send(pav::Requests::make("testMarker", pav::JsonWriter::Null));
    m_tab->listView()->trigger({1});
    pressDialog("actionButton");
    auto* cell = qobject_cast<wm::rillwork::Control*>(m_tab->listView()->rows()[0]);
    cell->actionSetAt(0)->at(0)->trigger();
    iface::testing::turnLoop();
    m_services->pavServices()->tuqPipe()->requests().send(pav::Requests::make("testMarker", pav::JsonWriter::Null));
    QStringList removed;
    int markers = 0;
    while (markers < 2) {
        const QString line = QString::fromStdString(m_daemon.read(m_tuq));
        if (line.isEmpty()) break;
        if (line.contains("testMarker")) ++markers;
        if (line.contains("requestListRemove")) removed << line.section("restoreStatusId\":\"", 1).section('"', 0, 0);
    }
    EXPECT_EQ(removed, QStringList({"r2", "r1"}));
}

}  // namespace
}  // namespace pavui
