// The group profile pane over the whole services bundle, the core and the groups service played by
// a scripted PPS daemon: its views, the member rows by the user's relation to each member, the
// description, the barcode sheet, the pages the updates open and the pictures of updates by contacts.
#include "InvitationScreensSupport.h"

#include "iface/MapUtil.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupManager.h"
#include "pav/MetaType.h"
#include "pavui/EditableLabel.h"
#include "pavui/GroupAvatarLoader.h"
#include "pavui/GroupRecentUpdateUtil.h"
#include "pavui/ProfileBannerForGroup.h"
#include "pavui/SmartTextArea.h"
#include "pavui/SmartTextField.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/app/bindPageOpeners.h"
#include "pavui/chats/ConversationPane.h"
#include "pavui/groups/GroupListCommentsPage.h"
#include "pavui/groups/GroupListItemsPage.h"
#include "pavui/groups/GroupMemberListItem.h"
#include "pavui/groups/GroupProfilePane.h"
#include "pavui/groups/GroupProfileUpdateListItem.h"
#include "pavui/invitations/ComposeInvite.h"
#include "pavui/invitations/SentRequestActivity.h"
#include "pavui/profile/ProfilePage.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Color.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/multimedia/Camera.h"
#include "platform/system/LocaleHandler.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

const QString st_group = QStringLiteral("tuqpim://group/1");
const QString st_me = QStringLiteral("tuqpim://groupContact/0000000a");

QString memberUri(const char* pin) { return QStringLiteral("tuqpim://groupContact/") + pin; }

class GroupProfilePaneTest : public test::InvitationScreenTest {
protected:
    void SetUp() override {
        wm::system::LocaleHandler::setSystemLocale(QLocale("en_US"));
        InvitationScreenTest::SetUp();
        // Bea is a contact.
        if (contactsListedFirst()) users({user("u:b", "Bea", "0000000b")});
        m_callbacks.reset(new GroupProfilePaneCallbacks);
        bindPageOpeners(*m_callbacks);
        m_callbacks->createGroupBanner = [this](SpNavigationContext navigation, QString uri) {
            ProfileBannerForGroup::TapCallback tapped(new std::function<void(SpNavigationContext, QString)>(
                [this](SpNavigationContext, QString uri) { m_bannerTaps << uri; }));
            return new ProfileBannerForGroup(m_services, uri, navigation, m_context, tapped);
        };
        m_callbacks->openPictureComments = [this](SpNavigationContext, PictureCommentPageParams params) {
            m_openedPictures << params.pictureUri() + " of " + QString::number(params.pictures()->size());
        };
        m_callbacks->conversationPage = ConversationPane::opener(OpenProfileCallback());
    }

    // Whether the core's list of contacts came before the pages open.
    virtual bool contactsListedFirst() const { return true; }
    void group(bool admin, const QString& description = QString()) {
        const QJsonObject record{
            {"uri", st_group}, {"name", "Hikers"}, {"isAdmin", admin}, {"description", description}};
        deliverToGroups(R"({"listAll":{"type":"group"}})");
        deliverToGroups(QString(R"({"listChunk":{"type":"group","last":true,"elements":[%1]}})").arg(compact(record)));
        m_groups = m_services->groupManager()->groups();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_groups->size() == 1; }, 5000));
    }
    // Members by PIN ("*" marks an administrator, "~" one out of coverage) and their names.
    void members(const QList<QPair<QString, QString>>& members) {
        QJsonArray list, contacts;
        for (auto [pin, name] : members) {
            const bool admin = pin.contains('*'), away = pin.contains('~');
            pin.remove('*').remove('~');
            const QString uri = "tuqpim://groupContact/" + pin;
            list.append(QJsonObject{{"uri", uri}, {"isAdmin", admin}});
            contacts.append(QJsonObject{{"uri", uri}, {"pin", pin}, {"displayName", name}, {"outOfCoverage", away}});
        }
        deliverToGroups(QString(R"({"listAdd":{"type":"groupContact","elements":%1}})").arg(compact(contacts)));
        deliverToGroups(QString(R"({"listAll":{"type":"groupMember","id":"%1"}})").arg(st_group));
        deliverToGroups(QString(R"({"listChunk":{"type":"groupMember","id":"%1","last":true,"elements":%2}})")
                            .arg(st_group, compact(list)));
        const auto listed = m_services->groupManager()->groupContactManager()->groupMembers(st_group);
        ASSERT_TRUE(QTest::qWaitFor([&] { return listed->size() == list.size(); }, 5000));
        settle();
    }
    void selfUri() {
        deliverToGroups(QString(R"({"listAdd":{"type":"global","elements":[{"name":"selfUri","value":{"uri":"%1"}}]}})")
                            .arg(st_me));
        const auto globals = m_services->groupManager()->groupGlobalsManager();
        ASSERT_TRUE(QTest::qWaitFor([&] { return globals->selfUri() == st_me; }, 5000));
        settle();
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) pavtest::turnAndDelete();
    }
    GroupProfilePane* open() {
        auto* pane =
            show(new GroupProfilePane(PageContext{m_navigation, m_context, m_services}, st_group, m_callbacks));
        settle();
        return pane;
    }
    Activity* topActivity() const {
        wm::rillwork::Page* top = m_pane->top();
        return top ? top->property("PROP_ACT").value<QPointer<Activity>>().data() : nullptr;
    }
    // Taps the group's picture in the banner as a finger does (nothing under a disabled control
    // takes it); true when a sheet opened, which then picks the stock icon of the row when one is
    // given, else closes.
    bool tapGroupPicture(int row = -1) {
        auto* banner = find<ProfileBannerForGroup>("groupProfileBanner");
        auto* avatar = banner ? banner->findChild<wm::rillwork::ImageView*>("avatar") : nullptr;
        if (!avatar) return false;
        for (QObject* at = avatar; at; at = at->parent())
            if (auto* control = qobject_cast<wm::rillwork::Control*>(at); control && !control->isEnabled())
                return false;
        const int before = wm::rillwork::AbstractDialog::openSheets().size();
        wm::rillwork::TouchEvent down(wm::rillwork::TouchType::Down, 1, 1), up(wm::rillwork::TouchType::Up, 1, 1);
        emit avatar->touch(&down);
        const bool openedOnDown = wm::rillwork::AbstractDialog::openSheets().size() > before;
        emit avatar->touch(&up);
        const QList<wm::rillwork::AbstractDialog*> open = wm::rillwork::AbstractDialog::openSheets();
        if (openedOnDown || open.size() == before) return false;
        auto* icons = open.last()->findChild<wm::rillwork::ListView*>("listView");
        if (row >= 0 && icons)
            icons->trigger({row});
        else
            open.last()->close();
        settle();
        return true;
    }
    wm::rillwork::ListView* list(const char* name) const { return find<wm::rillwork::ListView>(name); }
    // The group requests of the kind since the last call.
    QList<QJsonObject> sentToGroups(const QString& wanted) {
        QList<QJsonObject> out;
        for (const QString& request : groupRequests())
            if (kind(request) == wanted) out << body(request);
        return out;
    }
    // Answers the core's PIN and user lookups asked so far, again while the answers bring new ones.
    void answerLookups(const QJsonArray& pins, const QJsonArray& users) {
        for (int round = 0; round < 4; ++round) {
            for (const QString& request : allRequests()) {
                if (kind(request) != "requestListElements") continue;
                const QString type = body(request)["type"].toString();
                if (type != "pinToUser" && type != "user") continue;
                deliver(QString(R"({"listElements":{"type":"%1","cookie":"%2"}})")
                            .arg(type, body(request)["cookie"].toString()));
                deliver(QString(R"({"listChunk":{"type":"%1","elements":%2,"last":true}})")
                            .arg(type, compact(type == "user" ? users : pins)));
            }
            settle();
        }
    }
    static QJsonObject owner(const char* pin, const char* userUri) { return {{"pin", pin}, {"userUri", userUri}}; }
    // The group's whole update list; done when the pane holds it.
    void listUpdates(GroupProfilePane* pane, const QJsonArray& updates) {
        deliverToGroups(QString(R"({"listAll":{"type":"groupUpdates","id":"%1"}})").arg(st_group));
        deliverToGroups(QString(R"({"listChunk":{"type":"groupUpdates","id":"%1","last":true,"elements":%2}})")
                            .arg(st_group, compact(updates)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane->updates()->size() == updates.size(); }, 5000));
        settle();
    }

    QSharedPointer<GroupProfilePaneCallbacks> m_callbacks;
    pav::GroupManager::GroupList::Handle m_groups;
    // The groups whose banner called its tap callback.
    QStringList m_bannerTaps;
    QStringList m_openedPictures;
};

// A row's parts: "name|action title|shown containers|remove title", "-" for a part it lacks.
QString rowParts(wm::rillwork::VisualNode* node) {
    auto* row = dynamic_cast<GroupMemberListItem*>(node);
    if (!row || !row->root()) return "no row";
    QStringList shown;
    for (const char* name : {"addContactContainer", "description", "outOfCoverageIconContainer", "adminContainer"}) {
        auto* control = row->root()->findChild<wm::rillwork::Control*>(name);
        if (control && control->isVisible()) shown << name;
    }
    wm::rillwork::ActionSet* set = row->actionSetCount() ? row->actionSetAt(0) : nullptr;
    auto* action = set ? set->findChild<wm::rillwork::AbstractActionItem*>("startChartOrInviteAction") : nullptr;
    auto* remove = set ? set->findChild<wm::rillwork::AbstractActionItem*>("removeFromGroupAction") : nullptr;
    const QString name = row->root()->findChild<wm::rillwork::Label*>("name")->text();
    return QStringList{name, action ? action->title() : "-", shown.join(','), remove ? remove->title() : "-"}.join('|');
}

TEST_F(GroupProfilePaneTest, OpensOnTheMembersAndBindsTheListsOnceTheOwnUriIsKnown) {
    group(false);
    groupRequests();
    GroupProfilePane* pane = open();
    members({{"0000000a", "Me"}, {"0000000b", "bea"}, {"0000000c*", "Al"}});
    ASSERT_NE(pane->page(), nullptr);
    auto* segments = find<wm::rillwork::SegmentedControl>("segments");
    ASSERT_NE(segments, nullptr);
    EXPECT_EQ(segments->selectedIndex(), 2);
    EXPECT_EQ(segments->at(0)->text() + segments->at(1)->text() + segments->at(2)->text(), "DetailsUpdatesMembers");
    EXPECT_TRUE(find<wm::rillwork::Control>("membersView")->isVisible());
    EXPECT_FALSE(find<wm::rillwork::Control>("updatesListView")->isVisible());
    EXPECT_FALSE(find<wm::rillwork::Control>("descContainer")->isVisible());
    EXPECT_NE(find<ProfileBannerForGroup>("groupProfileBanner"), nullptr);
    EXPECT_EQ(pane->members()->size(), 3);
    EXPECT_EQ(property("numberOfMembersStr").toString(), "3");
    EXPECT_EQ(list("membersListView")->dataModel(), nullptr) << "not before the own URI";
    EXPECT_EQ(list("updatesListView")->dataModel(), nullptr);
    const QList<QJsonObject> asked = sentToGroups("groupQRCodeGet");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0]["groupUri"].toString(), st_group);
    EXPECT_FALSE(asked[0]["cookie"].toString().isEmpty());

    selfUri();
    ASSERT_NE(list("membersListView")->dataModel(), nullptr);
    ASSERT_NE(list("updatesListView")->dataModel(), nullptr);
    QStringList names;
    for (int i = 0; i < pane->members()->size(); ++i) names << pane->members()->at(i).contact().name();
    EXPECT_EQ(names, QStringList({"Al", "bea", "Me"})) << "by collated name";
    EXPECT_EQ(pane->memberItemType(pav::variantOf(pane->members()->at(2))), "Self");
    EXPECT_EQ(pane->memberItemType(pav::variantOf(pane->members()->at(0))), "Contact");
    ASSERT_EQ(list("membersListView")->rows().size(), 3);
    for (wm::rillwork::VisualNode* row : list("membersListView")->rows())
        EXPECT_EQ(row->findChild<wm::rillwork::AbstractActionItem*>("removeFromGroupAction"), nullptr)
            << "no removing for a member";

    segments->setSelectedIndex(0);
    settle();
    EXPECT_TRUE(find<wm::rillwork::Control>("descContainer")->isVisible());
    EXPECT_FALSE(find<wm::rillwork::Control>("membersView")->isVisible());
    EXPECT_TRUE(find<wm::rillwork::Control>("descLabelContainer")->isVisible());
    EXPECT_FALSE(find<SmartTextField>("groupDescriptionTextArea")->isVisible());
    auto* label = find<wm::rillwork::Label>("descLabel");
    EXPECT_EQ(label->text(), "No Description");
    EXPECT_EQ(label->textStyle()->color(), wm::rillwork::Color::fromARGB(0xFF555555));
    segments->setSelectedIndex(1);
    settle();
    EXPECT_TRUE(find<wm::rillwork::Control>("updatesListView")->isVisible());
}

TEST_F(GroupProfilePaneTest, MemberRowsFollowTheRelationAndOpenWhatFits) {
    group(true);
    GroupProfilePane* pane = open();
    // Cy was invited.
    pendingContacts({pendingContact("7", "u:c", {{"incoming", false}, {"status", "New"}})});
    members({{"0000000a", "Me"}, {"0000000b", "Bea"}, {"0000000c", "Cy <b>"}, {"0000000d", ""}, {"0000000e*~", "Eve"}});
    selfUri();
    answerLookups(
        {owner("0000000b", "u:b"), owner("0000000c", "u:c"), owner("0000000d", "u:d"), owner("0000000e", "u:e")},
        {user("u:c", "Cy", "0000000c"), user("u:d", "Dee", "0000000d"), user("u:e", "Eve", "0000000e")});
    auto* members = list("membersListView");
    ASSERT_EQ(members->rows().size(), 5);
    const struct {
        const char* parts;
        const char* type;
    } rows[] = {
        {"0000000d|Invite to PAV|addContactContainer|Remove from group", "no name: by PIN"},
        {"Bea|Open PAV Chat||Remove from group", "contact"},
        {"Cy <b>|View Pending Invitation|description|Remove from group", "invited"},
        {"Eve|Invite to PAV|addContactContainer,outOfCoverageIconContainer,adminContainer|Remove from group",
         "out of coverage administrator"},
        {"Me|-||-", "self"},
    };
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rowParts(members->rows()[i]), rows[i].parts) << rows[i].type;

    members->trigger({4});
    settle();
    EXPECT_NE(dynamic_cast<ProfilePage*>(topActivity()), nullptr) << "own profile";
    m_navigation->finish(m_pane->top());
    settle();
    members->trigger({1});
    settle();
    EXPECT_NE(dynamic_cast<ConversationPane*>(topActivity()), nullptr) << "chat";
    m_navigation->finish(m_pane->top());
    settle();
    members->trigger({2});
    settle();
    EXPECT_NE(dynamic_cast<SentRequestActivity*>(topActivity()), nullptr) << "sent request";
    m_navigation->finish(m_pane->top());
    settle();
    members->trigger({0});
    settle();
    ASSERT_NE(pane->inviteSheet(), nullptr) << "invite sheet";
    EXPECT_TRUE(pane->inviteSheet()->isOpened());

    // The row's own actions: remove for an administrator.
    groupRequests();
    auto* remove = members->rows()[1]->findChild<wm::rillwork::AbstractActionItem*>("removeFromGroupAction");
    remove->trigger();
    const QList<QJsonObject> removed = sentToGroups("groupMemberRemove");
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0]["contactUri"].toString(), memberUri("0000000b"));
    EXPECT_EQ(toast(), "Bea is removed from the group");

    // The rows' own chat and invite actions.
    pane->inviteSheet()->close();
    settle();
    members->rows()[1]->findChild<wm::rillwork::AbstractActionItem*>("startChartOrInviteAction")->trigger();
    settle();
    EXPECT_NE(dynamic_cast<ConversationPane*>(topActivity()), nullptr) << "the row's chat";
    m_navigation->finish(m_pane->top());
    settle();
    auto* invitee = dynamic_cast<GroupMemberListItem*>(members->rows()[0]);
    invitee->findChild<wm::rillwork::AbstractActionItem*>("startChartOrInviteAction")->trigger();
    settle();
    ASSERT_NE(invitee->inviteSheet(), nullptr) << "the row's invitation sheet";
    EXPECT_TRUE(invitee->inviteSheet()->isOpened());
    // Open sheets outlive the test: the next one's pages would find it.
    invitee->inviteSheet()->close();
    settle();
}

// A member listed before the groups service sent her record is known by the PIN in her URI: she
// is not offered an invitation to PAV while her record comes.
TEST_F(GroupProfilePaneTest, AMemberWhoseRecordIsStillComingIsNoStranger) {
    group(true);
    open();
    const QJsonArray listed{QJsonObject{{"uri", st_me}, {"isAdmin", true}},
                            QJsonObject{{"uri", memberUri("0000000b")}, {"isAdmin", false}}};
    deliverToGroups(QString(R"({"listAll":{"type":"groupMember","id":"%1"}})").arg(st_group));
    deliverToGroups(QString(R"({"listChunk":{"type":"groupMember","id":"%1","last":true,"elements":%2}})")
                        .arg(st_group, compact(listed)));
    selfUri();
    answerLookups({owner("0000000b", "u:b")}, {});
    auto* members = list("membersListView");
    ASSERT_TRUE(QTest::qWaitFor([&] { return members->rows().size() == 2; }, 5000));
    const auto action = [&] {
        for (wm::rillwork::VisualNode* row : members->rows())
            if (rowParts(row).endsWith("|Remove from group")) return rowParts(row).section('|', 1, 1);
        return QStringLiteral("no member row");
    };
    EXPECT_EQ(action(), "Open PAV Chat");

    const QJsonObject bea{{"uri", memberUri("0000000b")}, {"pin", "0000000b"}, {"displayName", "Bea"}};
    deliverToGroups(QString(R"({"listAdd":{"type":"groupContact","elements":[%1]}})").arg(compact(bea)));
    settle();
    EXPECT_EQ(action(), "Open PAV Chat");
}

class GroupProfilePaneContactsLoadingTest : public GroupProfilePaneTest {
protected:
    bool contactsListedFirst() const override { return false; }
};

// Whose the members' PINs are is known before the contact list comes: until it comes no member is
// offered an invitation to PAV, nor a chat.
TEST_F(GroupProfilePaneContactsLoadingTest, NoMemberIsInvitedToPavWhileTheContactsLoad) {
    group(true);
    open();
    members({{"0000000a", "Me"}, {"0000000b", "Bea"}, {"0000000d", "Dee"}});
    selfUri();
    answerLookups({owner("0000000b", "u:b"), owner("0000000d", "u:d")}, {user("u:d", "Dee", "0000000d")});
    auto* members = list("membersListView");
    ASSERT_EQ(members->rows().size(), 3);
    EXPECT_EQ(rowParts(members->rows()[0]), "Bea|||Remove from group");
    EXPECT_EQ(rowParts(members->rows()[1]), "Dee|||Remove from group");

    users({user("u:b", "Bea", "0000000b")});
    settle();
    EXPECT_EQ(rowParts(members->rows()[0]), "Bea|Open PAV Chat||Remove from group");
    EXPECT_EQ(rowParts(members->rows()[1]), "Dee|Invite to PAV|addContactContainer|Remove from group");
}

TEST_F(GroupProfilePaneTest, OnlyAnAdministratorChangesTheDescriptionOncePerEdit) {
    group(true, "Old");
    open();
    members({{"0000000a", "Me"}});
    auto* field = find<SmartTextField>("groupDescriptionTextArea");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isVisible());
    EXPECT_FALSE(find<wm::rillwork::Control>("descLabelContainer")->isVisible());
    EXPECT_EQ(field->hintText(), "Enter Description");
    EXPECT_EQ(field->text(), "Old");
    groupRequests();

    field->textField()->type("New <i>");
    EXPECT_TRUE(groupRequests().isEmpty()) << "nothing while typing";
    field->textField()->submit();
    field->loseFocus();
    QStringList changes;
    for (const QString& request : groupRequests())
        if (kind(request) == "requestListChange") changes << request;
    ASSERT_EQ(changes.size(), 1);
    const QJsonObject changed = body(changes[0])["elements"].toArray().at(0).toObject();
    EXPECT_EQ(changed["description"].toString(), "New <i>") << changes[0].toStdString();

    field->textField()->submit();
    EXPECT_TRUE(groupRequests().isEmpty()) << "the same text again";
    EXPECT_TRUE(tapGroupPicture(3)) << "the icon picker";
    // The profile's own banner opens no second profile over it.
    auto* banner = find<ProfileBannerForGroup>("groupProfileBanner");
    wm::rillwork::TouchEvent down(wm::rillwork::TouchType::Down, 1, 1), up(wm::rillwork::TouchType::Up, 1, 1);
    emit banner->touch(&down);
    emit banner->touch(&up);
    EXPECT_TRUE(m_bannerTaps.isEmpty()) << m_bannerTaps.join(',').toStdString();
    QList<QJsonObject> icons;
    for (const QString& request : groupRequests())
        if (kind(request) == "requestListChange") icons << body(request)["elements"].toArray().at(0).toObject();
    ASSERT_EQ(icons.size(), 1);
    EXPECT_EQ(icons[0]["icon"].toString(), "3");
    EXPECT_EQ(icons[0]["customIcon"].toString(), "");
}

TEST_F(GroupProfilePaneTest, TheBarcodeSheetShowsOnlyItsOwnAnswerAndTellsWhenShown) {
    group(false, "Walks <b>");
    open();
    members({{"0000000a", "Me"}});
    EXPECT_EQ(find<wm::rillwork::Label>("descLabel")->text(), "Walks <b>");
    EXPECT_EQ(find<wm::rillwork::Label>("descLabel")->textFormat(), int(wm::rillwork::TextFormat::Plain));
    EXPECT_FALSE(tapGroupPicture()) << "no icon picker for a member";
    const QString cookie = sentToGroups("groupQRCodeGet").value(0)["cookie"].toString();
    ASSERT_FALSE(cookie.isEmpty());
    GroupProfilePane* pane = qobject_cast<GroupProfilePane*>(m_shown.data());
    auto* image = pane->barcodeSheet()->findChild<wm::rillwork::multimedia::QrCodeView*>("barcodeImage");
    ASSERT_NE(image, nullptr);
    deliverToGroups(R"({"groupQRCode":{"cookie":"other","qrcode":"tuq:someone-else"}})");
    settle();
    EXPECT_EQ(image->data(), "");
    deliverToGroups(QString(R"({"groupQRCode":{"cookie":"%1","qrcode":"tuq:hikers"}})").arg(cookie));
    settle();
    EXPECT_EQ(image->data(), "tuq:hikers");

    find<wm::rillwork::AbstractActionItem>("showBarcodeSheet")->trigger();
    settle();
    EXPECT_TRUE(pane->barcodeSheet()->isOpened());
    // The sheet draws the group's barcode, with nothing a user would find wrong.
    wm::rillwork::SceneRenderer renderer;
    renderer.render();
    EXPECT_GT(renderer.rectOf(image).height(), 200);
    for (const QString& fault : renderer.faults())
        EXPECT_FALSE(fault.contains("barcode", Qt::CaseInsensitive)) << fault.toStdString();
    QList<QJsonObject> shown = sentToGroups("groupPersonalQRCodeDisplayed");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0]["displayed"].toBool());
    pane->barcodeSheet()->close();
    settle();
    shown = sentToGroups("groupPersonalQRCodeDisplayed");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(shown[0]["displayed"].toBool());
}

QJsonObject update(const char* id, const char* type, qint64 ms, const QJsonObject& fields = {}) {
    QJsonObject record{{"updateId", id},
                       {"updateType", type},
                       {"timestamp", QString::number(ms)},
                       {"contactUri", "tuqpim://groupContact/0000000c"},
                       {"name", "Hikers"},
                       {"contactName", "Cy <b>"}};
    for (auto it = fields.begin(); it != fields.end(); ++it) record[it.key()] = it.value();
    return record;
}

TEST_F(GroupProfilePaneTest, UpdatesOpenWhatTheyAreAboutOnceItHasArrived) {
    group(false);
    GroupProfilePane* pane = open();
    members({{"0000000a", "Me"}, {"0000000c*", "Cy <b>"}});
    selfUri();
    const QJsonArray updates{
        update("u1", "PicturePost", 3000, {{"pictureUri", "tuqpim://groupPicture/1_p1"}}),
        update("u2", "PictureCommentPost", 20000, {{"pictureUri", "tuqpim://groupPicture/1_gone"}}),
        update("u3", "CalendarEventNew", 1000),
        update("u4", "ListCommentPost", 100000, {{"groupListUri", "tuqpim://groupList/9"}}),
    };
    listUpdates(pane, updates);
    QStringList order;
    for (int i = 0; i < 4; ++i) order << pane->updates()->at(i).updateId();
    EXPECT_EQ(order, QStringList({"u4", "u2", "u1", "u3"})) << "newest first, as numbers";

    auto* updatesList = list("updatesListView");
    ASSERT_EQ(updatesList->rows().size(), 4);
    auto* row = dynamic_cast<GroupProfileUpdateListItem*>(updatesList->rows()[2]);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->root()->property("isAdmin").toBool());
    EXPECT_TRUE(row->root()->property("updateText").toString().contains("Cy &lt;b&gt;"))
        << row->root()->property("updateText").toString().toStdString();
    EXPECT_EQ(row->root()->property("timeText").toString(),
              m_services->uiServices()->timestampManager()->formatRelativeTime(3, 5));

    // A language or clock format change draws every row again.
    for (const char* property : {"timeText", "updateText"}) row->root()->setProperty(property, "stale");
    wm::system::LocaleHandler::setSystemLocale(QLocale("en_GB"));
    settle();
    EXPECT_NE(row->root()->property("timeText").toString(), "stale");
    EXPECT_NE(row->root()->property("updateText").toString(), "stale");
    wm::system::LocaleHandler::setSystemLocale(QLocale("en_US"));
    settle();

    updatesList->trigger({2});
    updatesList->trigger({1});
    settle();
    EXPECT_TRUE(m_openedPictures.isEmpty()) << "not before the pictures came";
    const QJsonArray pictures{QJsonObject{{"uri", "tuqpim://groupPicture/1_p1"}, {"timestamp", "5"}},
                              QJsonObject{{"uri", "tuqpim://groupPicture/1_p2"}, {"timestamp", "9"}}};
    deliverToGroups(QString(R"({"listAll":{"type":"groupPicture","id":"%1"}})").arg(st_group));
    deliverToGroups(QString(R"({"listChunk":{"type":"groupPicture","id":"%1","last":true,"elements":%2}})")
                        .arg(st_group, compact(pictures)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_openedPictures.isEmpty(); }, 5000));
    settle();
    EXPECT_EQ(m_openedPictures, QStringList({"tuqpim://groupPicture/1_p1 of 2"}));
    EXPECT_EQ(toast(), "The picture was deleted");

    const int depth = m_pane->count();
    updatesList->trigger({3});
    settle();
    EXPECT_EQ(m_pane->count(), depth) << "a calendar update without its event";

    updatesList->trigger({0});
    deliverToGroups(QString(R"({"listAll":{"type":"groupList","id":"%1"}})").arg(st_group));
    deliverToGroups(
        QString(
            R"({"listChunk":{"type":"groupList","id":"%1","last":true,"elements":[{"uri":"tuqpim://groupList/9","name":"Gear"}]}})")
            .arg(st_group));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dynamic_cast<GroupListCommentsPage*>(topActivity()); }, 5000));
}

// A member who is one of the user's contacts is shown with the contact's own picture: in the pane's
// update row and in the picture of the same update elsewhere (the feed, the cover).
TEST_F(GroupProfilePaneTest, AnUpdateByAContactShowsTheContactsPicture) {
    group(false);
    GroupProfilePane* pane = open();
    members({{"0000000a", "Me"}, {"0000000b", "Bea"}});
    selfUri();
    QJsonObject bea = user("u:b", "Bea", "0000000b");
    bea.insert("avatarHash", "h1");
    changeUser(bea);
    const QJsonArray updates{update("u1", "SomebodyNewJoinsTheGroup", 2000, {{"contactUri", memberUri("0000000b")}})};
    listUpdates(pane, updates);
    // The row looks the member's PIN up, then asks the core for the contact's picture.
    QString stream;
    for (int round = 0; round < 8 && stream.isEmpty(); ++round) {
        for (const QString& request : allRequests()) {
            if (kind(request) == "requestAvatar" && body(request)["userUri"] == "u:b")
                stream = body(request)["streamId"].toString();
            if (kind(request) != "requestListElements" || body(request)["type"] != "pinToUser") continue;
            deliver(QString(R"({"listElements":{"type":"pinToUser","cookie":"%1"}})")
                        .arg(body(request)["cookie"].toString()));
            deliver(QString(R"({"listChunk":{"type":"pinToUser","elements":[%1],"last":true}})")
                        .arg(compact(owner("0000000b", "u:b"))));
        }
        settle();
    }
    ASSERT_FALSE(stream.isEmpty());
    const QByteArray png =
        QByteArray::fromStdString(pav::testing::encodePicture(pav::testing::makePicture(12, 10), "png"));
    deliver(
        QString(R"({"stream":{"id":"%1","value":"%2","last":true}})").arg(stream, QString::fromLatin1(png.toBase64())));
    settle();
    auto* row = dynamic_cast<GroupProfileUpdateListItem*>(list("updatesListView")->rows().value(0));
    ASSERT_NE(row, nullptr);
    auto* avatar = row->root()->findChild<wm::rillwork::ImageView*>("avatar");
    ASSERT_NE(avatar, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return avatar->image().width() == 12;
        },
        5000));
    EXPECT_EQ(avatar->image().height(), 10);

    wm::rillwork::ImageView view;
    GroupAvatarLoader loader;
    GroupRecentUpdateUtil::updateImage(m_services->pavServices(), pane->updates()->at(0), loader, &view);
    EXPECT_EQ(view.image().width(), 12);
    EXPECT_EQ(view.image().height(), 10);
}

}  // namespace
}  // namespace pavui
