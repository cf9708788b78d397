// The contacts tab over the services on a scripted core: the drop-down (fixed options, then one per
// category with the default last, the video-chat option), the views behind it, search reset, the
// category actions with delete and undo, recent updates without the user's own, taps and
// multi-select, and the multi-person chat.
#include "ContactsUiSupport.h"
#include "NavigationSupport.h"

#include "iface/MapUtil.h"
#include "pav/RecentUpdateManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/ContactPickerMultiplePage.h"
#include "pavui/ContactPickerSingleSheet.h"
#include "pavui/ProfileBanner.h"
#include "pavui/SmartTextField.h"
#include "pavui/UiServices.h"
#include "pavui/VideoChatManager.h"
#include "pavui/app/bindPageOpeners.h"
#include "pavui/chats/ConversationPane.h"
#include "pavui/contacts/ContactsPage.h"
#include "pavui/contacts/CreateCategoryDialog.h"
#include "pavui/invitations/ComposeInvite.h"
#include "platform/ccl/CclRecorder.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/AssetResolver.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "testing/TestPaths.h"

#include <QtCore/QFileInfo>

#include <memory>

namespace pavui {
namespace {

class ContactsPageTest : public test::ContactsUiTest {
protected:
    void SetUp() override {
        ContactsUiTest::SetUp();
        zel::ccl::Recorder::reset();
        m_services->uiServices()->videoChatManager()->videoChatEnabled()->set(false);
        users({user("u:a", "Ann", "aa01"), user("u:b", "bob", "bb02"), user("u:c", "Cid", "cc03")});
        categories({category(1, "work"), category(5, "Unfiled", false)});
        setDefaultCategory(5);
        members(1, {"u:a"});
        members(5, {"u:b", "u:c"});
        NavigationCallbacks callbacks;
        callbacks.viewProfile = [this](const PageContext&, const ViewProfileParams& p) { m_profiles << p.userUri(); };
        bindPageOpeners(callbacks);
        m_page.reset(new ContactsPage(m_services, m_context, callbacks));
        m_page->activate();
        ASSERT_NE(m_page->page(), nullptr);
        m_dropDown = m_page->page()->findChild<wm::rillwork::DropDown*>("dropDown");
        ASSERT_NE(m_dropDown, nullptr);
        settle();
        requests();
    }
    void releaseHeld() override {
        ContactsUiTest::releaseHeld();
        m_page.reset();
        m_context.reset();
        zel::ccl::Recorder::reset();
    }
    void settle() {
        for (int i = 0; i < 3; ++i) iface::testing::turnLoop();
    }
    QStringList optionTexts() const {
        QStringList texts;
        for (int i = 0; i < m_dropDown->count(); ++i) texts << m_dropDown->at(i)->text();
        return texts;
    }
    void select(int index) {
        m_dropDown->setSelectedIndex(index);
        settle();
    }
    // The names in the list, "[category]" before the members in the grouped view.
    QStringList shown() const {
        wm::rillwork::DataModel* model = m_page->currentDataModel();
        EXPECT_EQ(m_page->contactListView()->dataModel(), model) << "the view is on the list";
        QStringList names;
        if (!model) return names;
        for (int i = 0; i < model->childCount({}); ++i) {
            const QVariant item = model->data({i});
            if (qstrcmp(item.typeName(), "pav::Category") == 0) {
                names << "[" + iface::MapUtil::variantTo<pav::Category>(item).name() + "]";
                for (int j = 0; j < model->childCount({i}); ++j)
                    names << iface::MapUtil::variantTo<pav::Contact>(model->data({i, j})).name();
            } else {
                names << iface::MapUtil::variantTo<pav::Contact>(item).name();
            }
        }
        return names;
    }
    wm::rillwork::AbstractActionItem* action(const char* name) const {
        return m_page->page()->findChild<wm::rillwork::AbstractActionItem*>(QLatin1String(name));
    }
    QStringList barActions() const {
        QStringList names;
        for (int i = 0; i < m_page->page()->actionCount(); ++i) {
            const QString name = m_page->page()->actionAt(i)->objectName();
            if (name == "delCategory" || name == "renameCategory" || name == "moveToCategory") names << name;
        }
        return names;
    }
    void type(const QString& text) {
        m_page->page()->findChild<wm::rillwork::TextField*>("searchField")->setText(text);
        settle();
    }
    QString searchText() const { return m_page->page()->findChild<wm::rillwork::TextField*>("searchField")->text(); }

    SpActivityContext m_context = SpActivityContext::create();
    std::unique_ptr<ContactsPage> m_page;
    wm::rillwork::DropDown* m_dropDown = nullptr;
    // The chats the page opened: its conversation panes on the navigation stack.
    QStringList opened() const {
        QStringList uris;
        wm::rillwork::NavigationPane* pane = m_page->navigationContext()->navigationPane();
        for (int i = 0; i < pane->count(); ++i)
            if (auto* chat = pane->at(i)->findChild<ConversationPane*>(QString(), Qt::FindDirectChildrenOnly))
                uris << chat->conversationUri();
        return uris;
    }
    QStringList m_profiles;
};

const QStringList fixedTexts{"All Contacts", "Recently Updated", "Recently Added", "Available"};

TEST_F(ContactsPageTest, FixedOptionsThenOnePerCategoryWithTheDefaultLast) {
    EXPECT_EQ(optionTexts(), fixedTexts + QStringList({"work", "Contacts"}));
    EXPECT_EQ(m_dropDown->at(4)->value().toInt(), 1);
    EXPECT_EQ(m_dropDown->at(5)->value().toInt(), 5);
    EXPECT_EQ(m_page->title(), "Contacts");
    EXPECT_EQ(m_page->description(), "3 Contacts");
    EXPECT_FALSE(m_page->page()->property("unknownState").toBool());
    EXPECT_FALSE(m_page->page()->property("showEmptyContainer").toBool());
    EXPECT_EQ(m_page->page()->content()->findChildren<ProfileBanner*>().size(), 1);
    EXPECT_EQ(m_page->navigationContext()->navigationPane()->at(0), m_page->page());
    EXPECT_EQ(shown(), QStringList({"[work]", "Ann", "[Unfiled]", "bob", "Cid"}));

    categories({category(1, "work"), category(5, "Unfiled", false), category(7, "Alpha")});
    members(7, {});
    settle();
    EXPECT_EQ(optionTexts(), fixedTexts + QStringList({"Alpha", "work", "Contacts"}));
    EXPECT_EQ(m_dropDown->selectedIndex(), 0);

    categories({category(5, "Unfiled", false)});
    settle();
    EXPECT_EQ(optionTexts(), fixedTexts) << "one category: no category options";
    EXPECT_EQ(m_page->description(), "2 Contacts");
}

TEST_F(ContactsPageTest, VideoChatInsertsItsOptionAndKeepsTheSelectedCategory) {
    select(4);
    EXPECT_EQ(m_page->page()->property("categoryName").toString(), "work");
    EXPECT_EQ(shown(), QStringList({"Ann"}));
    type("zz");
    EXPECT_EQ(shown(), QStringList());

    m_services->uiServices()->videoChatManager()->videoChatEnabled()->set(true);
    settle();
    EXPECT_EQ(optionTexts(), fixedTexts + QStringList({"Video Chat Contacts", "work", "Contacts"}));
    EXPECT_EQ(m_dropDown->at(4)->value().toString(), "OPTION_VIDEO_CHAT");
    EXPECT_EQ(m_dropDown->selectedIndex(), 5);
    EXPECT_EQ(m_dropDown->selectedValue().toInt(), 1);
    EXPECT_EQ(searchText(), "zz") << "the same category: its view and search stay";

    select(4);
    EXPECT_EQ(searchText(), "");
    m_services->uiServices()->videoChatManager()->videoChatEnabled()->set(false);
    settle();
    EXPECT_EQ(optionTexts(), fixedTexts + QStringList({"work", "Contacts"}));
    EXPECT_EQ(m_dropDown->selectedIndex(), 0) << "its option went: back to all contacts";
    EXPECT_EQ(shown(), QStringList({"[work]", "Ann", "[Unfiled]", "bob", "Cid"}));
}

TEST_F(ContactsPageTest, AChosenCategorysHeadingShowsOverItsContactsAloneAndGoesWithIt) {
    auto* heading = m_page->page()->findChild<wm::rillwork::Label*>("categoryNameLabel");
    ASSERT_NE(heading, nullptr);
    EXPECT_FALSE(heading->isVisible()) << "All Contacts at the start";
    // From a category to each other view, and back: the heading is the chosen category's alone.
    const struct {
        int option;
        const char* heading;  // "" for none shown
    } steps[] = {{4, "work"}, {0, ""}, {5, "Unfiled"}, {3, ""}, {4, "work"}, {1, ""}, {5, "Unfiled"}, {2, ""}};
    for (const auto& step : steps) {
        select(step.option);
        const bool shownHeading = *step.heading != '\0';
        EXPECT_EQ(heading->isVisible(), shownHeading) << m_dropDown->at(step.option)->text().toStdString();
        if (shownHeading) {
            EXPECT_EQ(heading->text(), step.heading);
        }
        EXPECT_EQ(m_page->page()->property("categoryName").toString(), step.heading);
    }
}

TEST_F(ContactsPageTest, ChangingTheFilterClearsTheSearch) {
    type("c");
    EXPECT_EQ(shown(), QStringList({"[work]", "[Unfiled]", "Cid"}));
    select(3);
    EXPECT_EQ(searchText(), "");
    EXPECT_EQ(shown(), QStringList({"Ann", "bob", "Cid"})) << "available, unfiltered, by name ignoring case";
    type("B");
    EXPECT_EQ(shown(), QStringList({"bob"}));
    changeUser(QJsonObject{{"uri", "u:b"}, {"displayName", "bob"}, {"showBusy", true}});
    settle();
    EXPECT_EQ(shown(), QStringList());
}

TEST_F(ContactsPageTest, CategoryActionsFollowTheSelectedCategory) {
    EXPECT_EQ(barActions(), QStringList());
    select(4);
    EXPECT_EQ(barActions(), QStringList({"delCategory", "renameCategory", "moveToCategory"}));
    EXPECT_FALSE(action("delCategory")->isEnabled()) << "it has a member";
    select(5);
    EXPECT_EQ(barActions(), QStringList({"moveToCategory"})) << "the default category";
    select(0);
    EXPECT_EQ(barActions(), QStringList());
    EXPECT_EQ(action("delCategory")->parent(), m_page->page()->content()) << "kept in the content";

    action("delCategory")->trigger();
    EXPECT_EQ(requests(), QStringList()) << "nothing selected: category 0 is not deleted";
}

// Every action of the tab's bars shows a picture beside its label, as the other tabs' bars do,
// each one its own on a bar.
TEST_F(ContactsPageTest, EveryActionOfItsBarsShowsAPicture) {
    select(4);
    ASSERT_EQ(barActions().size(), 3);
    const auto pictureOf = [](const wm::rillwork::AbstractActionItem* item) {
        const QUrl url = item->imageSource();
        // The platform's icons are drawn into the checkout's stand-in of the phone's root.
        const QString sysroot = QString::fromStdString(pav::testing::sourceDir()) + "/platform/sysroot";
        return url.path().startsWith("/usr/share/icons/") ? sysroot + url.path()
                                                          : wm::rillwork::AssetResolver::localFile(url);
    };
    QStringList pagePictures;
    for (int i = 0; i < m_page->page()->actionCount(); ++i) {
        const wm::rillwork::AbstractActionItem* item = m_page->page()->actionAt(i);
        const QString picture = pictureOf(item);
        EXPECT_TRUE(!picture.isEmpty() && QFileInfo::exists(picture))
            << item->objectName().toStdString() << " " << picture.toStdString();
        EXPECT_FALSE(pagePictures.contains(picture)) << item->objectName().toStdString();
        pagePictures << picture;
    }
    EXPECT_EQ(pagePictures.size(), 9);
    wm::rillwork::MultiSelectHandler* multi = m_page->contactListView()->multiSelectHandler();
    ASSERT_EQ(multi->actionCount(), 4);
    QStringList multiPictures;
    for (int i = 0; i < multi->actionCount(); ++i) {
        const QString picture = pictureOf(multi->actionAt(i));
        EXPECT_TRUE(!picture.isEmpty() && QFileInfo::exists(picture)) << multi->actionAt(i)->objectName().toStdString();
        EXPECT_FALSE(multiPictures.contains(picture)) << multi->actionAt(i)->objectName().toStdString();
        multiPictures << picture;
    }
}

TEST_F(ContactsPageTest, DeletingAnEmptyCategoryShowsUndo) {
    members(1, {});
    select(4);
    EXPECT_TRUE(action("delCategory")->isEnabled());
    action("delCategory")->trigger();
    settle();
    QStringList sent = requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(kind(sent[0]), "requestListRemove");
    EXPECT_EQ(body(sent[0])["elements"].toArray().first().toObject()["id"].toInt(), 1);
    EXPECT_EQ(m_dropDown->selectedIndex(), 0);
    EXPECT_EQ(barActions(), QStringList());
    wm::system::SystemToast* toast = m_context->currentToast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->body(), "Category deleted");
    EXPECT_EQ(toast->button()->label(), "Undo");
    wm::system::SystemToast::finish(toast, wm::system::SystemUiResult::ButtonSelection);
    settle();
    sent = requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(kind(sent[0]), "requestListAdd");
    EXPECT_EQ(body(sent[0])["elements"].toArray().first().toObject()["name"].toString(), "work");
}

TEST_F(ContactsPageTest, RecentViewsNeverListTheUsersOwnUpdates) {
    m_services->pavServices()->globalsManager()->profile();
    deliver(
        R"({"listAdd":{"type":"global","elements":[{"name":"profile","value":{"uri":"u:me","displayName":"Me"}}]}})");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_services->pavServices()->globalsManager()->isMe("u:me") == pav::GlobalsManager::Me; }, 5000));
    select(1);
    deliver(R"({"listAll":{"type":"recentUpdate"}})");
    deliver(R"({"listChunk":{"type":"recentUpdate","last":true,"elements":[)"
            R"({"id":"1","userUri":"u:b","type":"PersonalMessage"},{"id":"2","userUri":"u:b","type":"DisplayPicture"},)"
            R"({"id":"3","userUri":"u:a","type":"NewContact"},{"id":"4","userUri":"u:me","type":"PersonalMessage"},)"
            R"({"id":"5","userUri":"u:c","type":"NEW_CONTACT"},{"id":"6","userUri":"u:me","type":"NewContact"}]}})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown() == QStringList({"bob"}); }, 5000))
        << shown().join(',').toStdString();
    select(2);
    EXPECT_EQ(shown(), QStringList({"Ann", "Cid"}));
}

// A recent view that lists nobody says why; the list of every contact says nothing.
TEST_F(ContactsPageTest, AnEmptyRecentViewSaysWhy) {
    select(1);
    deliver(R"({"listAll":{"type":"recentUpdate"}})");
    deliver(R"({"listChunk":{"type":"recentUpdate","last":true,"elements":[]}})");
    const auto* why = m_page->page()->findChild<wm::rillwork::Label*>("emptyListLabel");
    ASSERT_NE(why, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return why->isVisible(); }, 5000));
    EXPECT_EQ(why->text(), "No contact has updated their profile lately.");
    select(2);
    iface::testing::turnLoop();
    EXPECT_EQ(why->text(), "No contact was added lately.");
    EXPECT_TRUE(why->isVisible());
    select(0);
    iface::testing::turnLoop();
    EXPECT_FALSE(why->isVisible());
}

TEST_F(ContactsPageTest, TapsOpenTheChatAndMultiSelectSkipsHeaders) {
    wm::rillwork::ListView* list = m_page->contactListView();
    emit list->triggered({0});
    EXPECT_EQ(opened(), QStringList()) << "a header opens nothing";
    EXPECT_EQ(list->selectionList(), QVariantList());

    emit list->triggered({1, 1});
    ASSERT_EQ(opened().size(), 1);
    const QStringList sent = requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(kind(sent[0]), "startChat");
    EXPECT_EQ(body(sent[0])["conversationUri"].toString(), opened()[0]);
    EXPECT_EQ(m_page->navigationContext()->navigationPane()->count(), 2);

    list->select({0});
    list->select({0, 0});
    list->select({1, 1});
    EXPECT_EQ(m_page->selectedContactUris(), QStringList({"u:a", "u:c"}));
    action("startChatMultiContacts")->trigger();
    ASSERT_EQ(opened().size(), 2);
    const QStringList conference = requests();
    ASSERT_EQ(conference.size(), 1);
    EXPECT_EQ(kind(conference[0]), "startConference");
    EXPECT_EQ(body(conference[0])["invitees"].toArray().size(), 2);
    ASSERT_FALSE(zel::ccl::Recorder::instance().emitted.empty());
    const zel::ccl::Emitted& event = zel::ccl::Recorder::instance().emitted.back();
    EXPECT_EQ(event.name, "onMultiPersonChatStart");
    ASSERT_EQ(event.keys.size(), 1u);
    EXPECT_EQ(event.keys[0].key + "=" + event.keys[0].value, "initialContacts=3");
}

// While the list chooses rows its status line counts the contacts chosen (headers left out) and its
// actions wait for one; Start Chat with one chosen opens the chat with that contact, and choosing
// ends.
TEST_F(ContactsPageTest, ChoosingCountsTheChosenAndStartChatWithOneOpensTheirChat) {
    wm::rillwork::ListView* list = m_page->contactListView();
    wm::rillwork::MultiSelectHandler* choosing = list->multiSelectHandler();
    choosing->setActive(true);
    EXPECT_EQ(choosing->status(), "+0 Contacts Selected");
    EXPECT_FALSE(action("startChatMultiContacts")->isEnabled()) << "nothing chosen: nothing to start";
    list->select({0});
    list->select({1, 0});
    EXPECT_EQ(choosing->status(), "+1 Contacts Selected") << "the header is no contact";
    EXPECT_TRUE(action("startChatMultiContacts")->isEnabled());
    requests();
    action("startChatMultiContacts")->trigger();
    ASSERT_EQ(opened().size(), 1);
    const QStringList sent = requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(kind(sent[0]), "startChat") << "a chat with bob, no conference of one";
    EXPECT_FALSE(choosing->isActive());
    EXPECT_TRUE(list->selectionList().isEmpty());
}

// A view that shows no contact says why, each in its own words; the search's when it found none.
TEST_F(ContactsPageTest, AnEmptyViewSaysWhy) {
    const auto said = [&] { return m_page->page()->property("emptyListText").toString(); };
    EXPECT_EQ(said(), "") << "all contacts, listed";
    type("zz");
    EXPECT_EQ(said(), "No contact matches your search.");
    select(1);
    EXPECT_EQ(said(), "No contact has updated their profile lately.");
    select(2);
    EXPECT_EQ(said(), "No contact was added lately.");
    select(3);
    EXPECT_EQ(said(), "") << "all three are available";
    changeUser(QJsonObject{{"uri", "u:a"}, {"displayName", "Ann"}, {"showBusy", true}});
    changeUser(QJsonObject{{"uri", "u:b"}, {"displayName", "bob"}, {"showBusy", true}});
    changeUser(QJsonObject{{"uri", "u:c"}, {"displayName", "Cid"}, {"showBusy", true}});
    settle();
    EXPECT_EQ(said(), "None of your contacts is available now.") << "the list emptied";
    categories({category(1, "work"), category(5, "Unfiled", false), category(7, "Empty")});
    settle();
    for (int i = 0; i < m_dropDown->count(); ++i)
        if (m_dropDown->at(i)->text() == "Empty") select(i);
    EXPECT_EQ(said(), "No contacts in this category yet. Move Contacts puts some in it.");
    auto* label = m_page->page()->findChild<wm::rillwork::Label*>("emptyListLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), said());
}

TEST_F(ContactsPageTest, ANewCategoryIsFilledFromThePickerAndACancelledOneLetGo) {
    const auto create = [&](const QString& name) {
        action("newCategoryAction")->trigger();
        ASSERT_NE(m_page->createCategoryDialog(), nullptr);
        wm::rillwork::Dialog* dialog = m_page->createCategoryDialog()->dialog();
        if (name.isEmpty()) {
            dialog->findChild<wm::rillwork::Button*>("cancelButton")->click();
            return;
        }
        dialog->findChild<SmartTextField*>("categoryNameArea")->textField()->type(name);
        dialog->findChild<wm::rillwork::Button*>("actionButton")->click();
    };
    create(QString());
    settle();
    EXPECT_EQ(m_page->createCategoryDialog(), nullptr);
    EXPECT_EQ(requests(), QStringList());

    create("Family");
    settle();
    ASSERT_NE(m_page->createCategoryDialog(), nullptr) << "held for the picker";
    const int id = m_page->createCategoryDialog()->createdCategoryId();
    QStringList sent = requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(kind(sent[0]), "requestListAdd");
    auto* picker = wm::rillwork::AbstractDialog::openSheets().last()->findChild<ContactPickerMultiplePage*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->page()->property("categoryName").toString(), "Family");
    EXPECT_EQ(picker->page()->property("cancelLabel").toString(), "Skip");
    settle();
    picker->listView()->select({1});
    picker->page()->findChild<wm::rillwork::AbstractActionItem*>("doneAction")->trigger();
    settle();
    sent = requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(kind(sent[0]), "requestChangeCategory");
    EXPECT_EQ(body(sent[0])["newCategoryId"].toInt(), id);
    EXPECT_EQ(body(sent[0])["contacts"].toArray(), QJsonArray({"u:b"}));
    EXPECT_EQ(m_page->createCategoryDialog(), nullptr);
}

TEST_F(ContactsPageTest, TheBannerAndTheEditShortcutAskForTheProfile) {
    QList<SpNavigationContext> asked;
    QObject::connect(m_page.get(), &ContactsPage::profileBannerTapped,
                     [&](SpNavigationContext navigation) { asked << navigation; });
    emit m_page->profileBanner()->profileBannerTapped();
    action("editShortcut")->trigger();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], m_page->navigationContext());
    EXPECT_EQ(asked[1], m_page->navigationContext());
}

TEST_F(ContactsPageTest, TheInvitationComposerIsHeldWhileOpen) {
    action("inviteAction")->trigger();
    QPointer<ComposeInvite> first = qobject_cast<ComposeInvite*>(m_page->composeInvite().data());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isOpened());
    first->close();
    EXPECT_EQ(m_page->composeInvite(), nullptr);
    pavtest::turnAndDelete();
    EXPECT_TRUE(first.isNull());

    action("inviteAction")->trigger();
    QPointer<ComposeInvite> second = qobject_cast<ComposeInvite*>(m_page->composeInvite().data());
    ASSERT_NE(second, nullptr);
    second->setSent();
    second->close();
    pavtest::turnAndDelete();
    EXPECT_TRUE(second.isNull()) << "sent: gone once, without a second deletion";
    EXPECT_EQ(requests(), QStringList());
}

// The object names of the open sheets and dialogs (a sheet's page when the sheet has none).
QStringList openNames() {
    QStringList names;
    for (wm::rillwork::AbstractDialog* dialog : wm::rillwork::AbstractDialog::openSheets()) {
        auto* sheet = qobject_cast<wm::rillwork::Sheet*>(dialog);
        names << (dialog->objectName().isEmpty() && sheet && sheet->content() ? sheet->content()->objectName()
                                                                              : dialog->objectName());
    }
    return names;
}

TEST_F(ContactsPageTest, ActionsOpenTheirSheetsAndDialogs) {
    select(4);
    action("moveToCategory")->trigger();
    ASSERT_EQ(openNames(), QStringList({"contactPickerMultiplePage"}));
    auto* picker = wm::rillwork::AbstractDialog::openSheets().last()->findChild<ContactPickerMultiplePage*>();
    EXPECT_EQ(picker->page()->property("categoryName").toString(), "work");
    settle();
    EXPECT_EQ(picker->listView()->dataModel()->childCount({}), 2) << "the member is not offered";
    picker->listView()->select({1});
    picker->page()->findChild<wm::rillwork::AbstractActionItem*>("doneAction")->trigger();
    settle();
    const QStringList sent = requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(kind(sent[0]), "requestChangeCategory");
    EXPECT_EQ(body(sent[0])["newCategoryId"].toInt(), 1);
    EXPECT_EQ(body(sent[0])["contacts"].toArray(), QJsonArray({"u:c"}));
    EXPECT_EQ(openNames(), QStringList());

    action("renameCategory")->trigger();
    action("chatAction")->trigger();
    select(0);
    m_page->contactListView()->select({0});
    m_page->contactListView()->select({1, 0});
    for (const char* name : {"changeCategoriesMultiContacts", "deleteMultiContacts", "sendBroadcastMultiContacts"})
        m_page->contactListView()->multiSelectHandler()->findChild<wm::rillwork::AbstractActionItem*>(name)->trigger();
    EXPECT_EQ(openNames(), QStringList({"createCategoryDialog", "contactPickerSingleSheet",
                                        "moveContactToCategoryLayer", "deleteContactLayer", "broadcastMessageSheet"}));

    auto* single = wm::rillwork::AbstractDialog::openSheets().at(1)->findChild<ContactPickerSingleSheet*>();
    ASSERT_NE(single, nullptr);
    emit single->contactSelected("u:c");
    EXPECT_EQ(opened().size(), 1) << "the chat with the picked contact";
    for (wm::rillwork::AbstractDialog* dialog : wm::rillwork::AbstractDialog::openSheets()) dialog->close();
    pavtest::turnAndDelete();
    EXPECT_EQ(openNames(), QStringList());
}

}  // namespace
}  // namespace pavui
