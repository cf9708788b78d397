// The contact list's rows over the services on a scripted core: the providers by filter and form,
// the grid cell, category headers with their menu (delete enabled only when empty and deletable,
// undo), contact rows with the unread last message, and the contact menu (built once, the video-chat
// action, group invitations, the profile).
#include "ContactsUiSupport.h"

#include "pav/ConversationManager.h"
#include "pav/GroupManager.h"
#include "pav/MetaType.h"
#include "pavui/ActivityContext.h"
#include "pavui/HighlightingGridListItem.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UiServices.h"
#include "pavui/VideoChatManager.h"
#include "pavui/ViewProfileParams.h"
#include "pavui/contacts/CategoryHeaderActionHandler.h"
#include "pavui/contacts/ContactListItemActionHandler.h"
#include "pavui/contacts/ContactListPage.h"
#include "pavui/contacts/setUpContactListView.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/rtcservice/QAvailability.h"

#include <QtCore/QPointer>

namespace pavui {
namespace {

using wm::rillwork::ListView;

// Categories with their contacts, two levels.
class CategoryModel : public wm::rillwork::DataModel {
public:
    QList<QPair<pav::Category, QList<pav::Contact>>> sections;

    int childCount(const QVariantList& path) override {
        if (path.isEmpty()) return sections.size();
        if (path.size() == 1) return sections.value(path[0].toInt()).second.size();
        return 0;
    }
    bool hasChildren(const QVariantList& path) override { return childCount(path) > 0; }
    QString itemType(const QVariantList& path) override {
        return path.size() == 1 ? QStringLiteral("pav::Category") : QStringLiteral("pav::Contact");
    }
    // As the application's models make them: equal records give equal variants (a type's variants
    // without its equality are compared byte by byte, padding included).
    QVariant data(const QVariantList& path) override {
        if (path.size() == 1) return pav::variantOf(sections.value(path[0].toInt()).first);
        if (path.size() == 2) return pav::variantOf(sections.value(path[0].toInt()).second.value(path[1].toInt()));
        return QVariant();
    }
};

class TestPage : public ContactListPage {
public:
    QSharedPointer<AllServices> m_services;
    SpActivityContext m_context = SpActivityContext::create();
    ListView* m_list = nullptr;
    QStringList opened;

    QSharedPointer<AllServices> services() const override { return m_services; }
    SpActivityContext activityContext() const override { return m_context; }
    SpNavigationContext navigationContext() const override { return SpNavigationContext(); }
    ListView* contactListView() const override { return m_list; }
    void openProfile(SpNavigationContext, const ViewProfileParams& params) override {
        opened << params.userUri() + (params.firstFlag() ? "+chat" : "");
    }
    void openGroupPicker(const QString& pin, const ReceiverSlot<QStringList>&) override { opened << "groups " + pin; }
};

class ContactListRowsTest : public test::ContactsUiTest {
protected:
    void SetUp() override {
        ContactsUiTest::SetUp();
        wm::rtcservice::AvailabilityIconData::reset();
        users({user("u:a", "Ann", "aa01"), user("u:b", "Bob", "bb02")});
        categories({category(1, "work"), category(5, "Unfiled", false)});
        setDefaultCategory(5);
        members(1, {"u:a", "u:b"});
        members(5, {});
        m_page.m_services = m_services;
        m_page.m_list = &m_list;
        m_model = new CategoryModel;
        m_model->sections = {{pav::Category(1, "work", true), {contacts().contact("u:a"), contacts().contact("u:b")}},
                             {pav::Category(5, "Unfiled", false), {}}};
        m_list.setDataModel(m_model);
        requests();
    }
    void releaseHeld() override {
        ContactsUiTest::releaseHeld();
        m_list.setDataModel(nullptr);
        delete m_model.data();
        m_page.m_services.reset();
        m_page.m_context.reset();
    }
    void setup(bool grid, int filter) {
        setUpContactListView(&m_list, m_services, &m_page, grid, filter);
        iface::testing::turnLoop();
    }
    wm::rillwork::Header* header(int i) const { return qobject_cast<wm::rillwork::Header*>(m_list.rowAt({i})); }
    static wm::rillwork::ContextMenuHandler* menu(QObject* control) {
        return static_cast<wm::rillwork::Control*>(control)->contextMenuHandler();
    }
    static wm::rillwork::AbstractActionItem* action(QObject* control, const char* name) {
        return control->findChild<wm::rillwork::AbstractActionItem*>(QLatin1String(name));
    }
    static QStringList actionNames(wm::rillwork::Control* control) {
        QStringList names;
        for (int s = 0; s < control->actionSetCount(); ++s)
            for (int i = 0; i < control->actionSetAt(s)->count(); ++i)
                names << control->actionSetAt(s)->at(i)->objectName();
        return names;
    }
    // The one-to-one chat with Ann holding messages up to lastMessage, the newest incoming with that status.
    void chatWithAnn(int numMessages, const QString& status) {
        m_services->pavServices()->conversationManager()->conversations();
        const QString record = QString(R"({"conversationUri":"pavpim://conversation/witha","participants":["u:a"],)"
                                       R"("numMessages":"%1","lastMessage":"%1"})")
                                   .arg(numMessages);
        deliver(R"({"listAll":{"type":"conversation"}})");
        deliver(R"({"listChunk":{"type":"conversation","last":true,"elements":[)" + record + "]}}");
        m_lastStatus = status;
        m_lastId = numMessages;
    }
    // Answers the message store's requests with text messages, the newest incoming with the status.
    void answerMessages() {
        for (int round = 0; round < 20; ++round) {
            iface::testing::turnLoop();
            const QStringList sent = allRequests();
            for (const QString& request : sent) {
                if (!request.contains(R"("type":"message")")) continue;
                QStringList elements;
                for (const QJsonValue& asked : body(request)["elements"].toArray()) {
                    const QString id = asked.toObject()["id"].toString();
                    const bool newest = id.toInt() == m_lastId;
                    elements << QString(R"({"id":"%1","conv":"witha","type":"Text","status":"%2","incoming":%3,)"
                                        R"("message":"m%1","timestamp":"1781092800"})")
                                    .arg(id, newest ? m_lastStatus : QString("Read"), newest ? "true" : "false");
                }
                const QString cookie = body(request)["cookie"].toString();
                deliver(QString(R"({"listElements":{"type":"message","cookie":"%1"}})").arg(cookie));
                deliver(
                    QString(R"({"listChunk":{"type":"message","last":true,"elements":[%1]}})").arg(elements.join(',')));
            }
        }
    }

    TestPage m_page;
    ListView m_list;
    QPointer<CategoryModel> m_model;
    QString m_lastStatus;
    int m_lastId = 0;
};

TEST_F(ContactListRowsTest, TheFormAndTheFilterChooseLayoutAndProvider) {
    setup(false, 0);
    auto* stacked = qobject_cast<wm::rillwork::StackListLayout*>(m_list.layout());
    ASSERT_NE(stacked, nullptr);
    EXPECT_EQ(stacked->headerMode(), 3);
    ASSERT_NE(header(0), nullptr);
    EXPECT_EQ(header(0)->title(), "work");
    EXPECT_EQ(header(0)->subtitle(), "2");
    EXPECT_EQ(header(1)->title(), "Contacts") << "the default category";
    EXPECT_EQ(header(1)->subtitle(), "0");
    auto* row = qobject_cast<HighlightingListItem*>(m_list.rowAt({0, 0}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<wm::rillwork::Label*>("name")->text(), "Ann");

    QPointer<wm::rillwork::ListItemProvider> first = m_list.listItemProvider();
    setup(false, 2);
    EXPECT_EQ(m_list.layout()->headerMode(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the old provider goes";
    setup(false, 0);
    EXPECT_EQ(m_list.layout()->headerMode(), 3);

    setup(true, 0);
    auto* grid = qobject_cast<wm::rillwork::GridListLayout*>(m_list.layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->headerMode(), 3);
    EXPECT_EQ(grid->columnCount(), m_services->uiServices()->uiLayoutManager()->gridListNumColumns());
    EXPECT_EQ(grid->horizontalCellSpacing(), 4.0f);
    EXPECT_EQ(grid->verticalCellSpacing(), 4.0f);
    auto* cell = qobject_cast<HighlightingGridListItem*>(m_list.rowAt({0, 1}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->findChild<wm::rillwork::Label*>("label")->text(), "Bob");
    EXPECT_NE(cell->findChild<QObject*>("actionHandler"), nullptr);
    EXPECT_EQ(m_list.verify(), QString());
}

// A header counts the rows under it while contacts come and go below it, in both forms.
TEST_F(ContactListRowsTest, AHeadersCountFollowsTheRowsUnderIt) {
    for (bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "grid" : "list");
        setup(grid, 0);
        ASSERT_NE(header(1), nullptr);
        EXPECT_EQ(header(1)->subtitle(), "0");
        m_model->sections[1].second << contacts().contact("u:a");
        emit m_model->itemAdded({1, 0});
        EXPECT_EQ(header(1)->subtitle(), "1") << "the contact that arrived under it";
        m_model->sections[0].second.removeFirst();
        emit m_model->itemRemoved({0, 0});
        EXPECT_EQ(header(0)->subtitle(), "1") << "the contact that left it";
        // A new section before them: each header keeps its own count.
        m_model->sections.prepend({pav::Category(7, "club", true), {}});
        emit m_model->itemAdded({0});
        EXPECT_EQ(header(0)->subtitle(), "0");
        EXPECT_EQ(header(1)->subtitle(), "1");
        EXPECT_EQ(header(2)->subtitle(), "1");
        m_model->sections[0].second << contacts().contact("u:b");
        emit m_model->itemAdded({0, 0});
        EXPECT_EQ(header(0)->subtitle(), "1");
        EXPECT_EQ(header(1)->subtitle(), "1");
        EXPECT_EQ(m_list.verify(), QString());
        m_model->sections = {{pav::Category(1, "work", true), {contacts().contact("u:a"), contacts().contact("u:b")}},
                             {pav::Category(5, "Unfiled", false), {}}};
        emit m_model->itemsChanged(wm::rillwork::DataModelChangeType::AddRemove,
                                   QSharedPointer<wm::rillwork::DataModel::IndexMapper>());
    }
}

TEST_F(ContactListRowsTest, TheGridCellParts) {
    HighlightingGridListItem cell(m_services->uiServices()->uiStyleManager());
    cell.setBusy(true);
    cell.setBusy(true);
    EXPECT_EQ(cell.findChildren<wm::rillwork::ImageView*>("busy").size(), 1);
    cell.setBusy(false);
    EXPECT_EQ(cell.findChild<QObject*>("busy"), nullptr);

    cell.select(true);
    EXPECT_NE(cell.findChild<QObject*>("highlight"), nullptr);
    cell.reset(false, false);
    EXPECT_EQ(cell.findChild<QObject*>("highlight"), nullptr);

    cell.setTitle("Chan");
    cell.showPending();
    auto* indicator = cell.findChild<wm::rillwork::ActivityIndicator*>();
    ASSERT_NE(indicator, nullptr);
    EXPECT_TRUE(indicator->isRunning());
    EXPECT_TRUE(cell.findChild<wm::rillwork::Container*>("overlayContainer")->isVisible());
    EXPECT_FALSE(cell.findChild<wm::rillwork::Container*>("retryImageContainer")->isVisible());
    EXPECT_EQ(cell.findChild<wm::rillwork::Label*>("nameLabel")->text(), "Chan");
    EXPECT_EQ(cell.findChild<wm::rillwork::ImageView*>("image")->opacity(), 0.0f);
    cell.showError();
    EXPECT_FALSE(indicator->isRunning());
    EXPECT_TRUE(cell.findChild<wm::rillwork::Container*>("retryImageContainer")->isVisible());
    cell.clearOverlay();
    EXPECT_EQ(cell.findChild<QObject*>("pendingErrorIndicatorContainer"), nullptr);
    EXPECT_EQ(cell.findChild<wm::rillwork::ImageView*>("image")->opacity(), 1.0f);

    cell.setSplat(QUrl("asset:///images/splat54x54.png"));
    auto* root = static_cast<wm::rillwork::Container*>(cell.root());
    EXPECT_EQ(root->at(1)->objectName(), "splat");
    cell.setSplat(QUrl());
    EXPECT_EQ(cell.findChild<QObject*>("splat"), nullptr);

    QVariant got;
    cell.updateData(QVariant(1));
    cell.setDataCallback([&got](const QVariant& v) { got = v; });
    cell.updateData(QVariant(2));
    EXPECT_EQ(got, QVariant(2));
}

TEST_F(ContactListRowsTest, TheHeaderMenuDeletesOnlyEmptyDeletableCategoriesAndUndoes) {
    setup(false, 0);
    wm::rillwork::Header* work = header(0);
    menu(work)->showMenu();
    menu(work)->showMenu();
    EXPECT_EQ(actionNames(work),
              QStringList({"renameCategoryAction", "moveContactsToCategoryAction", "deleteCategoryAction"}));
    EXPECT_EQ(action(work, "renameCategoryAction")->title(), "Rename \"work\"");
    EXPECT_EQ(work->actionSetAt(0)->title(), "work");
    EXPECT_EQ(work->actionSetAt(0)->subtitle(), "2 contacts");
    EXPECT_FALSE(action(work, "deleteCategoryAction")->isEnabled()) << "two members";

    members(1, {"u:a"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return work->actionSetAt(0)->subtitle() == "1 contacts"; }, 5000));
    EXPECT_FALSE(action(work, "deleteCategoryAction")->isEnabled());
    members(1, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return action(work, "deleteCategoryAction")->isEnabled(); }, 5000));
    EXPECT_EQ(work->actionSetAt(0)->subtitle(), "0 contacts");

    wm::rillwork::Header* unfiled = header(1);
    menu(unfiled)->showMenu();
    EXPECT_EQ(unfiled->actionSetAt(0)->title(), "Contacts");
    EXPECT_FALSE(action(unfiled, "deleteCategoryAction")->isEnabled()) << "not deletable";

    for (const int result : {1, 0}) {
        action(work, "deleteCategoryAction")->trigger();
        QStringList sent = requests();
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(kind(sent[0]), "requestListRemove");
        EXPECT_EQ(body(sent[0])["elements"].toArray().first().toObject()["id"].toInt(), 1);
        wm::system::SystemToast* toast = m_page.m_context->currentToast();
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(toast->body(), "Category deleted");
        EXPECT_EQ(toast->button()->label(), "Undo");
        wm::system::SystemToast::finish(toast, result);
        iface::testing::turnLoop();
        sent = requests();
        if (result == 1) {
            ASSERT_EQ(sent.size(), 1);
            EXPECT_EQ(kind(sent[0]), "requestListAdd");
            const QJsonObject added = body(sent[0])["elements"].toArray().first().toObject();
            EXPECT_EQ(added["name"].toString(), "work");
            EXPECT_NE(added["id"].toInt(), 1) << "a new id";
        } else {
            EXPECT_EQ(sent, QStringList()) << "timed out";
        }
    }
}

TEST_F(ContactListRowsTest, AnUnreadIncomingLastMessageReplacesTheStatusLine) {
    setup(false, 0);
    auto* row = qobject_cast<HighlightingListItem*>(m_list.rowAt({0, 0}));
    ASSERT_NE(row, nullptr);
    auto* title = row->findChild<wm::rillwork::Label*>("name");
    auto* description = row->findChild<wm::rillwork::Label*>("description");
    EXPECT_EQ(description->text(), "Available") << "no chat";

    chatWithAnn(2, "Delivered");
    answerMessages();
    ASSERT_TRUE(QTest::qWaitFor([&] { return description->text() == "m2"; }, 5000));
    EXPECT_EQ(title->textStyle()->fontWeight(), wm::rillwork::FontWeight::Bold);
    ASSERT_NE(row->findChild<wm::rillwork::Label*>("time"), nullptr);
    EXPECT_FALSE(row->findChild<wm::rillwork::Label*>("time")->text().isEmpty());

    chatWithAnn(2, "Read");
    deliver(
        R"({"listChange":{"type":"message","elements":[{"id":"2","conv":"witha","type":"Text","status":"Read","incoming":true,"message":"m2"}]}})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return description->text() == "Available"; }, 5000));
    EXPECT_NE(title->textStyle()->fontWeight(), wm::rillwork::FontWeight::Bold);
    EXPECT_TRUE(row->findChild<wm::rillwork::Label*>("time")->text().isEmpty());
}

TEST_F(ContactListRowsTest, ANewUnreadMessageAddsTheGridSplat) {
    setup(true, 0);
    auto* cell = qobject_cast<HighlightingGridListItem*>(m_list.rowAt({0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->findChild<QObject*>("splat"), nullptr);
    chatWithAnn(1, "Read");
    answerMessages();
    iface::testing::turnLoop();
    EXPECT_EQ(cell->findChild<QObject*>("splat"), nullptr) << "read";
    chatWithAnn(2, "Delivered");
    answerMessages();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell->findChild<QObject*>("splat") != nullptr; }, 5000));
}

TEST_F(ContactListRowsTest, TheContactMenuIsBuiltOnceWithTheVideoChatActionWhileEnabled) {
    setup(false, 0);
    auto* row = qobject_cast<HighlightingListItem*>(m_list.rowAt({0, 0}));
    const QStringList base{"viewProfileAction",     "inviteToGroupAction", "changeCategoryAction",
                           "openContactCardAction", "deleteContactAction", "selectMoreAction"};
    const auto videoChat = m_services->uiServices()->videoChatManager()->videoChatEnabled();
    videoChat->set(false);
    menu(row)->showMenu();
    menu(row)->showMenu();
    EXPECT_EQ(row->actionSetCount(), 1);
    EXPECT_EQ(actionNames(row), base);
    EXPECT_EQ(action(row, "deleteContactAction")->title(), "Delete Ann");
    EXPECT_EQ(action(row, "selectMoreAction")->title(), "Select More") << "no action of the menu without a title";
    EXPECT_EQ(row->actionSetAt(0)->title(), "Ann");

    wm::rtcservice::AvailabilityIconData::setIcon("aa01", true, 1);
    videoChat->set(true);
    menu(row)->showMenu();
    QStringList withVideo = base;
    withVideo.insert(1, "startVideoChatAction");
    EXPECT_EQ(actionNames(row), withVideo);
    EXPECT_EQ(action(row, "startVideoChatAction")->title(), "Start Voice Chat");
    videoChat->set(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return actionNames(row) == base; }, 5000));

    action(row, "viewProfileAction")->trigger();
    EXPECT_EQ(m_page.opened, QStringList{"u:a+chat"});

    auto* handler = row->findChild<ContactListItemActionHandler*>("actionHandler");
    ASSERT_NE(handler, nullptr);
    groupRequests();
    handler->onGroupsSelected({"tuqpim://group/3", "tuqpim://group/1", "tuqpim://group/2"});
    const QStringList sent = groupRequests();
    ASSERT_EQ(sent.size(), 3);
    const QStringList order{"tuqpim://group/3", "tuqpim://group/1", "tuqpim://group/2"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kind(sent[i]), "groupMemberInvite");
        EXPECT_EQ(body(sent[i])["groupUri"].toString(), order[i]);
    }
}

}  // namespace
}  // namespace pavui
