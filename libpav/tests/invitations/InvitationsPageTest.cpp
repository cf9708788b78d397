// The invitations tab and its rows on a scripted core: the received and sent views (sections, their
// counts, newest first), the counts published to the document, the rows' texts and context menus
// for contact, download and group invitations in each state, the requests and dialogs behind the
// menu actions, and taps on entries.
#include "ContactsUiSupport.h"

#include "pav/GroupGlobalsManager.h"
#include "pav/GroupManager.h"
#include "pav/RequestManager.h"
#include "pavui/Activity.h"
#include "pavui/ActivityContext.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/NavigationContext.h"
#include "pavui/invitations/InvitationsPage.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"

#include "platform/pim/contacts/ContactService.h"
#include "testing/TestPaths.h"

#include <QtCore/QThreadPool>

#include <memory>

namespace pavui {
namespace {

using wm::rillwork::AbstractActionItem;
using wm::rillwork::Dialog;
using wm::rillwork::Label;

const char* const st_ann = "pavpim://user/pin/aa01";
const char* const st_bob = "pavpim://user/pin/bb02";

class InvitationsPageTest : public test::ContactsUiTest {
protected:
    void SetUp() override {
        ContactsUiTest::SetUp();
        users({user(st_ann, "Ann", "aa01"), user(st_bob, "Bob", "bb02")});
        m_page.reset(new InvitationsPage(m_services, m_context));
        m_page->activate();
        ASSERT_NE(m_page->page(), nullptr);
        ASSERT_NE(m_page->listView(), nullptr);
        settle();
        requests();
        groupRequests();
    }
    void releaseHeld() override {
        ContactsUiTest::releaseHeld();
        closeDialogs();
        m_page.reset();
        m_groupList.reset();
        m_context.reset();
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) iface::testing::turnLoop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        iface::testing::turnLoop();
    }
    static void closeDialogs() {
        for (wm::rillwork::AbstractDialog* open : wm::rillwork::AbstractDialog::openSheets()) open->close();
        settle();
    }

    void list(const char* type, const QStringList& elements, bool groups = false) {
        const QString all = QString(R"({"listAll":{"type":"%1"}})").arg(type);
        const QString chunk =
            QString(R"({"listChunk":{"type":"%1","elements":[%2],"last":true}})").arg(type, elements.join(','));
        if (groups) {
            deliverToGroups(all);
            deliverToGroups(chunk);
        } else {
            deliver(all);
            deliver(chunk);
        }
        settle();
    }
    static QString contactInvite(const char* id, const char* uri, bool incoming, const char* status, int timestamp,
                                 const char* question = "", bool read = true) {
        return QString(R"({"id":"%1","userUri":"%2","incoming":%3,"status":"%4","timestamp":"%5",)"
                       R"("greeting":"hello %1","securityQuestion":"%6","read":%7})")
            .arg(id, uri, incoming ? "true" : "false", status)
            .arg(timestamp)
            .arg(question, read ? "true" : "false");
    }
    static QString download(const char* id, const char* timestamp, const char* app = "tpa://app/1", bool read = true) {
        return QString(R"({"id":"%1","tpaUri":"%2","userUri":"%3","status":"New","timestamp":"%4","read":%5})")
            .arg(id, app, st_ann, timestamp, read ? "true" : "false");
    }
    static QString groupInvite(const char* id, const char* state, int timestamp, const char* question = "") {
        return QString(R"({"invitationId":"%1","groupName":"Hikers <3","inviterUri":"%2","timestamp":"%3",)"
                       R"("state":"%4","securityQuestion":"%5","inviterDisplayName":"Bo","isUnread":true})")
            .arg(id, st_bob)
            .arg(timestamp)
            .arg(state, question);
    }

    void maxGroups(int count) {
        const auto globals = m_services->pavServices()->groupManager()->groupGlobalsManager();
        globals->maxGroupsAllowed();
        deliverToGroups(QString(R"({"listAdd":{"type":"global","elements":[{"name":"maxGroupsAllowed",)"
                                R"("value":{"groupCount":%1}}]}})")
                            .arg(count));
        ASSERT_TRUE(QTest::qWaitFor([&] { return globals->maxGroupsAllowed() == count; }, 5000));
        settle();
    }
    wm::rillwork::ListView* listView() const { return m_page->listView(); }
    void showView(int index) {
        m_page->page()->findChild<wm::rillwork::SegmentedControl*>("toggleView")->setSelectedIndex(index);
        settle();
    }
    int count(const char* name) const { return m_page->page()->property(name).toInt(); }
    static QString labelText(QObject* row, const char* name) {
        auto* label = row->findChild<Label*>(QLatin1String(name));
        return label ? label->text() : QString();
    }
    // "[title n]" per header, "name: description" per row.
    QStringList shown() const {
        QStringList out;
        for (wm::rillwork::VisualNode* node : listView()->rows()) {
            if (auto* header = qobject_cast<wm::rillwork::Header*>(node))
                out << QString("[%1 %2]").arg(header->title(), header->subtitle());
            else
                out << labelText(node, "name") + ": " + labelText(node, "description");
        }
        return out;
    }
    HighlightingListItem* row(const QVariantList& path) const {
        return qobject_cast<HighlightingListItem*>(listView()->rowAt(path));
    }
    // The row's menu, built as a long press builds it: "name:title" per action, "-" when disabled.
    QStringList menu(const QVariantList& path) const {
        HighlightingListItem* item = row(path);
        EXPECT_NE(item, nullptr);
        if (!item) return {};
        item->contextMenuHandler()->showMenu();
        QStringList out;
        if (item->actionSetCount() == 0) return out;
        wm::rillwork::ActionSet* set = item->actionSetAt(0);
        for (int i = 0; i < set->count(); ++i)
            out << set->at(i)->objectName() + ":" + set->at(i)->title() + (set->at(i)->isEnabled() ? "" : "-");
        return out;
    }
    void choose(const QVariantList& path, const char* action) {
        menu(path);
        auto* item = row(path)->actionSetAt(0)->findChild<AbstractActionItem*>(QLatin1String(action));
        ASSERT_NE(item, nullptr) << action;
        item->trigger();
        settle();
    }
    static Dialog* opened() {
        const QList<wm::rillwork::AbstractDialog*> open = wm::rillwork::AbstractDialog::openSheets();
        return open.isEmpty() ? nullptr : qobject_cast<Dialog*>(open.last());
    }
    // The class of the activity on top of the tab's stack.
    QString topActivity() const {
        wm::rillwork::Page* top = m_page->navigationContext()->navigationPane()->top();
        const auto activity = top ? top->property("PROP_ACT").value<QPointer<Activity>>() : QPointer<Activity>();
        return activity ? QString(activity->metaObject()->className()) : QString();
    }
    QString toast() const {
        wm::system::SystemToast* toast = m_context->currentToast();
        return toast ? toast->body() : QString();
    }

    SpActivityContext m_context = SpActivityContext::create();
    std::unique_ptr<InvitationsPage> m_page;
    pav::GroupManager::GroupList::Handle m_groupList;
};

TEST_F(InvitationsPageTest, WithNothingReceivedThereAreNoHeadersAndTheCountsAreZero) {
    list("pendingContact", {});
    EXPECT_EQ(shown(), QStringList());
    EXPECT_EQ(count("numReceived"), 0);
    EXPECT_EQ(count("numSent"), 0);
    EXPECT_EQ(m_page->title(), "Invites");
}

TEST_F(InvitationsPageTest, EachViewShowsItsKindsNewestFirstUnderCountedHeaders) {
    list("pendingContact",
         {contactInvite("1", st_ann, true, "New", 100), contactInvite("2", st_bob, true, "New", 200),
          contactInvite("3", st_bob, false, "New", 50), contactInvite("4", st_ann, true, "Accepted", 70)});
    list("tpa", {R"({"uri":"tpa://app/1","appName":"Chess","bazaarlyId":"77"})"});
    list("tpaDownloadInvitation", {download("d9", "9"), download("d10", "10"), download("dx", "x")});
    list("groupInvitation", {groupInvite("g1", "New", 10), groupInvite("g2", "New", 20)}, true);
    list("groupInvitationSent",
         {R"({"invitationId":"s1","groupUri":"g://1","invitee":"pavpim://user/email/zed@example.com",)"
          R"("timestamp":"5"})"},
         true);

    // Download invitations sort by their timestamp as a number; a text that is no number reads 0.
    EXPECT_EQ(shown(), QStringList({"[PAV Invites 2]", "Bob: hello 2", "Ann: hello 1", "[Application Requests 3]",
                                    "Chess: Ann", "Chess: Ann", "Chess: Ann", "[Group Invites 2]",
                                    "Bo: Pending: Hikers <3", "Bo: Pending: Hikers <3"}));
    EXPECT_EQ(row({1, 0})->property("time"), QVariant());
    const auto id = [&](const QVariantList& path) {
        return listView()->dataModel()->data(path).value<pav::TpaDownloadInvitation>().id();
    };
    EXPECT_EQ(QStringList({id({1, 0}), id({1, 1}), id({1, 2})}), QStringList({"d10", "d9", "dx"}));
    EXPECT_EQ(count("numReceived"), 7);
    EXPECT_EQ(count("numSent"), 3);

    showView(1);
    EXPECT_EQ(shown(), QStringList({"[PAV Invites 2]", "Ann: hello 4", "Bob: hello 3", "[Group Invites 1]",
                                    "zed@example.com: Pending: "}));
    EXPECT_EQ(listView()->verify(), QString());

    // A new invitation moves the counts whichever view is shown.
    deliver(QString(R"({"listAdd":{"type":"pendingContact","elements":[%1]}})")
                .arg(contactInvite("5", st_ann, true, "New", 300)));
    settle();
    EXPECT_EQ(count("numReceived"), 8);
    showView(0);
    EXPECT_EQ(shown().mid(0, 2), QStringList({"[PAV Invites 3]", "Ann: hello 5"}));
}

TEST_F(InvitationsPageTest, ContactInvitationRowsByDirectionAndStatus) {
    list("pendingContact",
         {contactInvite("1", st_ann, true, "BadPassword", 100), contactInvite("2", st_bob, true, "New", 90, "Colour?"),
          contactInvite("3", st_bob, true, "New", 80), contactInvite("4", st_ann, false, "BadPassword", 70),
          contactInvite("5", st_bob, false, "Rejected", 60), contactInvite("6", st_bob, false, "New", 50)});
    EXPECT_EQ(shown().mid(0, 4),
              QStringList({"[PAV Invites 3]", "Ann: Answer incorrect", "Bob: hello 2", "Bob: hello 3"}));
    EXPECT_EQ(row({0, 0})->findChild<Label*>("description")->textFormat(), wm::rillwork::TextFormat::Html);
    EXPECT_EQ(row({0, 1})->findChild<Label*>("description")->textFormat(), wm::rillwork::TextFormat::Plain);
    EXPECT_EQ(menu({0, 0}), QStringList({"acceptAction:Accept", "ignoreAction:Ignore"}));
    EXPECT_EQ(row({0, 0})->actionSetAt(0)->title(), "Ann");
    EXPECT_EQ(row({0, 0})->actionSetAt(0)->subtitle(), "Answer incorrect");

    // Without a question the acceptance leaves at once, answer and category left out.
    choose({0, 2}, "acceptAction");
    EXPECT_EQ(requests(), QStringList({R"({"contactInvitationAccept":{"id":"3"}})"}));
    // With one the answer dialog asks first.
    choose({0, 1}, "acceptAction");
    EXPECT_EQ(requests(), QStringList());
    ASSERT_NE(opened(), nullptr);
    EXPECT_EQ(opened()->property("question").toString(), "Colour?");
    closeDialogs();
    choose({0, 1}, "ignoreAction");
    ASSERT_NE(opened(), nullptr);
    closeDialogs();

    showView(1);
    EXPECT_EQ(shown(), QStringList({"[PAV Invites 3]", "Ann: Answer incorrect", "Bob: hello 5", "Bob: hello 6"}));
    EXPECT_EQ(menu({0, 0}), QStringList({"deleteAction:Delete Invitation"}));
    // A declined invitation goes at once; any other asks first.
    choose({0, 1}, "deleteAction");
    EXPECT_EQ(requests(),
              QStringList({R"({"contactInvitationDelete":{"id":"5","ignore":false,"sendResponse":false}})"}));
    EXPECT_EQ(opened(), nullptr);
    choose({0, 2}, "deleteAction");
    EXPECT_EQ(requests(), QStringList());
    ASSERT_NE(opened(), nullptr);
}

TEST_F(InvitationsPageTest, ARecycledContactRowRebuildsItsMenuForTheOtherDirection) {
    list("pendingContact", {contactInvite("1", st_ann, true, "New", 100)});
    EXPECT_EQ(menu({0, 0}), QStringList({"acceptAction:Accept", "ignoreAction:Ignore"}));
    auto* renderer = row({0, 0})->findChild<QObject*>("renderer");
    ASSERT_NE(renderer, nullptr);
    pav::PendingContact sent("pavpim://invitationid/9", st_bob, "hey", pav::PendingContactStatus::New, "", false, 5,
                             true);
    row({0, 0})->updateAvatar(QVariant::fromValue(sent));
    settle();
    EXPECT_EQ(row({0, 0})->actionSetCount(), 0);
    EXPECT_EQ(menu({0, 0}), QStringList({"deleteAction:Delete Invitation"}));
    EXPECT_EQ(labelText(row({0, 0}), "name"), "Bob");
}

TEST_F(InvitationsPageTest, TappingAReceivedContactInvitation) {
    list("pendingContact", {contactInvite("1", st_ann, true, "New", 100, "", false),
                            contactInvite("2", st_bob, true, "BadPassword", 50, "", false)});
    EXPECT_EQ(topActivity(), "");
    listView()->trigger({0, 0});
    settle();
    EXPECT_EQ(requests().value(0), R"({"requestListChange":{"type":"pendingContact","elements":[{"id":"1",)"
                                   R"("read":true}],"cookie":"pavOwn"}})");
    EXPECT_EQ(topActivity(), "pavui::ReceivedRequestActivity");
    m_page->navigationContext()->navigationPane()->pop();
    settle();
    // A wrong answer cannot be opened: it is deleted with a word why.
    listView()->trigger({0, 1});
    settle();
    EXPECT_EQ(requests(),
              QStringList({R"({"requestListChange":{"type":"pendingContact","elements":[{"id":"2",)"
                           R"("read":true}],"cookie":"pavOwn"}})",
                           R"({"contactInvitationDelete":{"id":"2","ignore":false,"sendResponse":false}})"}));
    EXPECT_EQ(toast(), "Security answer was incorrect. Invitation canceled.");
    // Headers do nothing.
    listView()->trigger({0});
    settle();
    EXPECT_EQ(requests(), QStringList());
    EXPECT_TRUE(listView()->selectionList().isEmpty());
}

TEST_F(InvitationsPageTest, DownloadRequests) {
    list("tpa", {R"({"uri":"tpa://app/1","appName":"Chess","bazaarlyId":""})",
                 R"({"uri":"tpa://app/2","appName":"Go","bazaarlyId":"42"})"});
    list("tpaDownloadInvitation", {download("d1", "20", "tpa://app/1", false), download("d2", "10", "tpa://app/2")});
    EXPECT_EQ(shown(), QStringList({"[Application Requests 2]", "Chess: Ann", "Go: Ann"}));
    // Without a catalogue id there is nothing to download.
    EXPECT_EQ(menu({0, 0}), QStringList({"acceptAction:Download-", "ignoreAction:Ignore"}));
    EXPECT_EQ(menu({0, 1}), QStringList({"acceptAction:Download", "ignoreAction:Ignore"}));
    deliver(R"({"listChange":{"type":"tpa","elements":[{"uri":"tpa://app/1","bazaarlyId":"7"}]}})");
    settle();
    EXPECT_EQ(menu({0, 0}), QStringList({"acceptAction:Download", "ignoreAction:Ignore"}));

    choose({0, 1}, "acceptAction");
    const QStringList accepted = requests();
    ASSERT_EQ(accepted.size(), 1);
    EXPECT_EQ(kind(accepted[0]), "tpaDownloadAccept");

    choose({0, 1}, "ignoreAction");
    Dialog* dialog = opened();
    ASSERT_NE(dialog, nullptr);
    for (const char* box : {"blockContactCheckBox", "blockAppCheckBox"}) {
        auto* check = dialog->findChild<wm::rillwork::CheckBox*>(box);
        ASSERT_NE(check, nullptr) << box;
        check->setChecked(true);
    }
    dialog->findChild<wm::rillwork::Button*>("actionButton")->click();
    settle();
    const QStringList ignored = requests();
    ASSERT_EQ(ignored.size(), 1);
    EXPECT_EQ(kind(ignored[0]), "tpaDownloadDecline");
    EXPECT_EQ(body(ignored[0]), QJsonObject({{"id", "d2"}, {"ignoreApplication", true}, {"ignoreContact", true}}));

    // Tapping an unread one marks it read.
    listView()->trigger({0, 0});
    settle();
    const QStringList read = requests();
    ASSERT_EQ(read.size(), 1);
    EXPECT_TRUE(read[0].contains("d1")) << read[0].toStdString();
    EXPECT_EQ(topActivity(), "pavui::TpaInvitationReceivePage");
}

TEST_F(InvitationsPageTest, GroupInvitationRowsByState) {
    const struct {
        const char* state;
        const char* description;
        QStringList menu;
    } cases[] = {
        {"New", "Pending: Hikers <3", {"acceptAction:Accept", "ignoreAction:Ignore"}},
        {"InvitationAcceptedWaitingForConfirmation",
         "Accepted: Hikers <3",
         {"acceptAction:Accept", "ignoreAction:Ignore"}},
        {"InvitationAcceptedWaitingForPasswordVerification",
         "Verifying Answer: Hikers <3",
         {"acceptAction:Accept", "ignoreAction:Ignore"}},
        {"FailedToJoinBadPassword", "Denied: Hikers <3", {"acceptAction:Accept-", "ignoreAction:Delete"}},
        {"FailedToJoinTooManyMembers", "Denied: Hikers <3", {"acceptAction:Accept-", "ignoreAction:Delete"}},
        {"FailedToJoinNoInvitation", "Denied: Hikers <3", {"acceptAction:Accept-", "ignoreAction:Delete"}},
        {"SomethingElse", "Denied: Hikers <3", {"acceptAction:Accept", "ignoreAction:Ignore"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        list("groupInvitation", {groupInvite("g1", c.state, 10)}, true);
        EXPECT_EQ(shown(), QStringList({"[Group Invites 1]", QString("Bo: ") + c.description}));
        EXPECT_EQ(menu({0, 0}), c.menu);
    }
    // A failed one cannot be accepted and is deleted at once.
    list("groupInvitation", {groupInvite("g1", "FailedToJoinTooManyMembers", 10)}, true);
    groupRequests();
    choose({0, 0}, "acceptAction");
    EXPECT_EQ(groupRequests(), QStringList());
    choose({0, 0}, "ignoreAction");
    const QStringList sent = groupRequests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(kind(sent[0]), "groupInvitationRemove");
    EXPECT_EQ(body(sent[0]).value("invitationId").toString(), "g1");
    EXPECT_EQ(toast(), "Invitation deleted");
    EXPECT_EQ(opened(), nullptr);
}

TEST_F(InvitationsPageTest, AcceptingAGroupInvitationBelowAndAtTheMaximum) {
    m_groupList = m_services->pavServices()->groupManager()->groups();
    list("group", {R"({"uri":"g://1","name":"One"})"}, true);
    maxGroups(2);
    settle();
    list("groupInvitation", {groupInvite("g1", "New", 10), groupInvite("g2", "New", 5, "Peak?")}, true);
    groupRequests();

    choose({0, 0}, "acceptAction");
    const QStringList accepted = groupRequests();
    ASSERT_EQ(accepted.size(), 1);
    EXPECT_EQ(kind(accepted[0]), "groupInvitationResponse");
    EXPECT_EQ(body(accepted[0]).value("responseType").toString(), "Accept");
    choose({0, 1}, "acceptAction");
    EXPECT_EQ(groupRequests(), QStringList());
    ASSERT_NE(opened(), nullptr);
    closeDialogs();

    maxGroups(1);
    choose({0, 0}, "acceptAction");
    EXPECT_EQ(groupRequests(), QStringList());
    Dialog* warning = opened();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(labelText(warning, "infoTitle"), "Warning");
    EXPECT_EQ(labelText(warning, "infoContent"),
              "Max number of groups reached. Please leave an existing group before joining or creating a new group.");
    EXPECT_EQ(wm::rillwork::AbstractDialog::openSheets().size(), 2) << "the ignore flow is open under the warning";
    QPointer<Dialog> closing(warning);
    closeDialogs();
    EXPECT_FALSE(closing) << "a closed warning goes";
}

TEST_F(InvitationsPageTest, SentGroupInvitationRows) {
    m_groupList = m_services->pavServices()->groupManager()->groups();
    list("group", {R"({"uri":"g://1","name":"One"})"}, true);
    list("groupInvitationSent",
         {R"({"invitationId":"s1","groupUri":"g://1","invitee":"pavpim://user/email/zed@example.com","timestamp":"5"})",
          R"({"invitationId":"s2","groupUri":"g://1","invitee":"pavpim://user/pin/cc03","timestamp":"4",)"
          R"("invitationRejectedByInvitee":true})"},
         true);
    showView(1);
    EXPECT_EQ(shown(), QStringList({"[Group Invites 2]", "zed@example.com: Pending: One", "CC03: Declined: One"}));
    EXPECT_EQ(menu({0, 0}), QStringList({"deleteAction:Delete Invitation"}));
    choose({0, 0}, "deleteAction");
    EXPECT_EQ(groupRequests(), QStringList());
    ASSERT_NE(opened(), nullptr);
    closeDialogs();
    listView()->trigger({0, 1});
    settle();
    EXPECT_EQ(topActivity(), "pavui::ViewSentGroupInvitationActivity");
}

// A row of a person shows a face: a contact without a picture of its own, a PIN of no contact and
// an e-mail address show the default one, never a blank space.
TEST_F(InvitationsPageTest, EveryPersonsRowShowsAFaceNeverABlank) {
    m_groupList = m_services->pavServices()->groupManager()->groups();
    list("group", {R"({"uri":"g://1","name":"One"})"}, true);
    list("pendingContact", {contactInvite("1", st_ann, false, "New", 90), contactInvite("2", st_bob, true, "New", 80)});
    list("groupInvitationSent",
         {R"({"invitationId":"s1","groupUri":"g://1","invitee":"pavpim://user/email/zed@example.com","timestamp":"5"})",
          R"({"invitationId":"s2","groupUri":"g://1","invitee":"pavpim://user/pin/bb02","timestamp":"4"})",
          R"({"invitationId":"s3","groupUri":"g://1","invitee":"pavpim://user/pin/cc03","timestamp":"3"})"},
         true);
    list("groupInvitation", {groupInvite("r1", "New", 70)}, true);
    const auto faces = [this] {
        QStringList out;
        for (wm::rillwork::VisualNode* node : listView()->rows()) {
            auto* item = qobject_cast<HighlightingListItem*>(node);
            auto* avatar = item ? item->findChild<wm::rillwork::ImageView*>("avatar") : nullptr;
            if (!avatar) continue;
            const QString face =
                avatar->showsImage() ? (avatar->image().isNull() ? "blank" : "picture") : avatar->imageSource().path();
            out << labelText(item, "name") + ": " + (face.isEmpty() ? "blank" : face.section('/', -1));
        }
        return out;
    };
    const QStringList received = faces();
    EXPECT_EQ(received.size(), 2);
    EXPECT_TRUE(received.filter(": blank").isEmpty()) << received.join(", ").toStdString();
    EXPECT_TRUE(received.contains("Bob: defaultAvatar.png")) << received.join(", ").toStdString();
    showView(1);
    EXPECT_EQ(faces(), QStringList({"Ann: defaultAvatar.png", "zed@example.com: defaultAvatar.png",
                                    "BB02: defaultAvatar.png", "CC03: defaultAvatar.png"}));
}

TEST_F(InvitationsPageTest, TappingASentContactInvitationOpensItsScreen) {
    list("pendingContact", {contactInvite("1", st_ann, false, "New", 100)});
    showView(1);
    listView()->trigger({0, 0});
    settle();
    EXPECT_EQ(topActivity(), "pavui::SentRequestActivity");
    EXPECT_TRUE(listView()->selectionList().isEmpty());
}

// The rows come after their header is drawn; the count follows them.
TEST_F(InvitationsPageTest, AHeaderThatAppearsWithItsFirstRowCountsIt) {
    list("pendingContact", {});
    deliver(QString(R"({"listAdd":{"type":"pendingContact","elements":[%1]}})")
                .arg(contactInvite("1", st_ann, true, "New", 100)));
    settle();
    EXPECT_EQ(shown(), QStringList({"[PAV Invites 1]", "Ann: hello 1"}));
    deliver(QString(R"({"listAdd":{"type":"pendingContact","elements":[%1]}})")
                .arg(contactInvite("2", st_ann, true, "New", 200)));
    settle();
    EXPECT_EQ(shown(), QStringList({"[PAV Invites 2]", "Ann: hello 2", "Ann: hello 1"}));
    deliver(R"({"listRemove":{"type":"pendingContact","elements":[{"id":"2"}]}})");
    settle();
    EXPECT_EQ(shown(), QStringList({"[PAV Invites 1]", "Ann: hello 1"}));
}

// The address book's PIN contacts: hidden while their lookups run, then shown unless the PIN is a
// contact's; a tap opens the composer.
TEST_F(InvitationsPageTest, TheRecommendedViewShowsTheAddressBookContactsWorthInviting) {
    ASSERT_TRUE(wm::pim::contacts::ContactService::loadFixture(QString::fromStdString(pav::testing::sourceDir()) +
                                                               "/platform/pim/testing/deviceContacts.json"));
    showView(2);
    QThreadPool::globalInstance()->waitForDone();
    settle();
    EXPECT_EQ(shown(), QStringList());
    EXPECT_EQ(count("numRecommended"), 0);

    int answered = 0;
    for (const QString& sent : allRequests()) {
        const QJsonObject asked = body(sent);
        if (kind(sent) != "requestListElements" || asked.value("type").toString() != "pinToUser") continue;
        QStringList found;
        for (const QJsonValue& element : asked.value("elements").toArray())
            if (element.toObject().value("pin").toString().compare("2100000B", Qt::CaseInsensitive) == 0)
                found << QString(R"({"pin":"2100000b","userUri":"%1"})").arg(st_bob);
        deliver(
            QString(R"({"listElements":{"type":"pinToUser","cookie":"%1"}})").arg(asked.value("cookie").toString()));
        deliver(QString(R"({"listChunk":{"type":"pinToUser","elements":[%1],"last":true}})").arg(found.join(',')));
        ++answered;
    }
    ASSERT_GT(answered, 0);
    settle();
    EXPECT_EQ(shown(), QStringList({"Alice Archer: Northwind"}));
    EXPECT_EQ(count("numRecommended"), 1);

    listView()->trigger({0});
    settle();
    EXPECT_FALSE(wm::rillwork::AbstractDialog::openSheets().isEmpty());
    EXPECT_TRUE(listView()->selectionList().isEmpty());
    wm::pim::contacts::ContactService::seed({});
}

TEST_F(InvitationsPageTest, TappingAReceivedGroupInvitationOpensItsScreen) {
    list("groupInvitation", {groupInvite("g1", "New", 10)}, true);
    listView()->trigger({0, 0});
    settle();
    EXPECT_EQ(topActivity(), "pavui::GroupInvitationReceivedActivity");
}

TEST_F(InvitationsPageTest, AnUnknownGroupLimitRefusesNoAcceptance) {
    m_groupList = m_services->pavServices()->groupManager()->groups();
    list("group", {R"({"uri":"g://1","name":"One"})"}, true);
    list("groupInvitation", {groupInvite("g1", "New", 10)}, true);
    groupRequests();
    choose({0, 0}, "acceptAction");
    const QStringList accepted = groupRequests();
    ASSERT_EQ(accepted.size(), 1);
    EXPECT_EQ(kind(accepted[0]), "groupInvitationResponse");
    EXPECT_EQ(opened(), nullptr);
}

}  // namespace
}  // namespace pavui
