// The category and delete dialogs on a whole phone (its messaging core, the test server): A's UI
// creates a category with a blank-padded name, creates another from the move layer for B, which
// moves B into it at once, and deletes C onto the ignore list; A's database shows the result.
#include "GroupPhonesTest.h"
#include "QtSteps.h"
#include "libpav/tests/AssetDir.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/ContactManager.h"
#include "pav/IgnoreManager.h"
#include "pav/PAVServices.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/CategoryUtil.h"
#include "pavui/SmartTextArea.h"
#include "pavui/SmartTextField.h"
#include "pavui/contacts/BlockedContactsActivity.h"
#include "pavui/contacts/CategoryHeaderActionHandler.h"
#include "pavui/contacts/ContactListPage.h"
#include "pavui/contacts/CreateCategoryDialog.h"
#include "pavui/contacts/DeleteContactDialog.h"
#include "pavui/contacts/MoveContactToCategoryLayer.h"
#include "pavui/contacts/RenameCategoryDialog.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "testing/LoopRunner.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>

#include <memory>

namespace pav {
namespace {

using namespace pav::testing::phone;
using test::afterUiEvents;

void typeAndConfirm(wm::rillwork::Dialog* dialog, const QString& name) {
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<pavui::SmartTextField*>("categoryNameArea")->textField()->type(name);
    dialog->findChild<wm::rillwork::Button*>("actionButton")->click();
}

// The page around the header menu: services and toasts.
class HeaderPage : public pavui::ContactListPage {
public:
    QSharedPointer<pavui::AllServices> m_services;
    pavui::SpActivityContext m_context = pavui::SpActivityContext::create();

    QSharedPointer<pavui::AllServices> services() const override { return m_services; }
    pavui::SpActivityContext activityContext() const override { return m_context; }
    pavui::SpNavigationContext navigationContext() const override { return pavui::SpNavigationContext(); }
    wm::rillwork::ListView* contactListView() const override { return nullptr; }
    void openProfile(pavui::SpNavigationContext, const pavui::ViewProfileParams&) override {}
    void openGroupPicker(const QString&, const pavui::ReceiverSlot<QStringList>&) override {}
};

// The layer's rows as label -> isCurrentCategory, once every row computed.
QMap<QString, bool> currentMarks(pavui::MoveContactToCategoryLayer* layer) {
    QMap<QString, bool> marks;
    auto* list = layer->sheet()->findChild<wm::rillwork::ListView*>("listView");
    for (wm::rillwork::VisualNode* row : list->rows()) {
        QObject* root = static_cast<wm::rillwork::CustomControl*>(row)->root();
        if (root->property("label").toString().isEmpty()) return {};
        marks[root->property("label").toString()] = root->property("isCurrentCategory").toBool();
    }
    return marks;
}

class ContactDialogsProcessTest : public test::GroupPhonesTest {
protected:
    ContactDialogsProcessTest() : GroupPhonesTest("0a0c0db1", "0b0c0db2", 211), c(options("0c0c0db3", "carol")) {
        m_server.add(c, 233);
    }

    test::TemporaryHome m_home;
    const test::AssetDir m_assets{"libpav/assets"};
    Phone c;
    const std::vector<Phone*> m_all{&a, &b, &c};
};

TEST_F(ContactDialogsProcessTest, CategoriesAreCreatedAndFilledAndADeletedContactIsIgnored) {
    QSharedPointer<pavui::AllServices> services;
    QSharedPointer<pavui::ActivityContext> context = QSharedPointer<pavui::ActivityContext>::create();
    ContactManager::CategoryList::Handle categories;
    ContactManager::UriList::Handle members;
    IgnoreManager::List::Handle ignored;
    std::unique_ptr<pavui::CreateCategoryDialog> create;
    QPointer<pavui::MoveContactToCategoryLayer> layer;
    QPointer<pavui::MoveContactToCategoryLayer> both;
    QList<ContactManager::UriList::Handle> held;
    QString bob;
    QString carol;
    int workId = 0;
    const auto contacts = [&] { return services->pavServices()->contactManager(); };
    const auto named = [&](const QString& name) {
        for (int i = 0; categories && i < categories->size(); ++i)
            if (categories->at(i).name() == name) return categories->at(i).id();
        return 0;
    };
    pav::testing::Script script;
    startPhones(script, m_server, m_all, {Service::Core});
    setUpPhones(script, m_server, m_all);
    script
        .step(
            "the server lists B and C for A; A's UI follows the categories",
            [&] {
                a.useZeld();
                services = pavui::AllServices::create();
                categories = contacts()->categories();
                ignored = services->pavServices()->ignoreManager()->ignoredUsers();
                ASSERT_TRUE(m_server.addContact(a, b, b.name()));
                ASSERT_TRUE(m_server.addContact(a, c, c.name()));
            },
            afterUiEvents([&] { return contacts()->contacts().size() == 2 && categories->size() > 0; }))
        .step(
            "A creates \" Family \"",
            [&] {
                for (int i = 0; i < 2; ++i) {
                    const Contact contact = contacts()->contacts().at(i);
                    const bool isBob = contact.pin().toUpper() == QString::fromStdString(b.pin()).toUpper();
                    (isBob ? bob : carol) = contact.uri();
                }
                ASSERT_FALSE(bob.isEmpty());
                ASSERT_FALSE(carol.isEmpty());
                create = std::make_unique<pavui::CreateCategoryDialog>(services, nullptr);
                typeAndConfirm(create->dialog(), " Family ");
                EXPECT_NE(create->createdCategoryId(), 0);
            },
            afterUiEvents([&] { return named("Family") != 0; }))
        .step(
            "A creates \"Work\" from the move layer for B",
            [&] {
                EXPECT_EQ(named(" Family "), 0);
                layer = new pavui::MoveContactToCategoryLayer(services, {bob});
                layer->sheet()->findChild<wm::rillwork::ActionItem*>("newCategoryAction")->trigger();
                ASSERT_NE(layer->createCategoryDialog(), nullptr);
                workId = 0;
                typeAndConfirm(layer->createCategoryDialog()->dialog(), "Work");
            },
            afterUiEvents([&] {
                workId = named("Work");
                if (workId == 0) return false;
                if (!members) members = contacts()->categoryContents(workId);
                // The list taken in the session that created the category loads like any other.
                return !members->isLoading() && members->size() == 1 && members->at(0) == bob;
            }))
        .step(
            "the layer closed; A's UI holds every category's members anew, as the contacts page does",
            [&] {
                EXPECT_FALSE(layer && layer->sheet()->isOpened());
                members.reset();
                for (int i = 0; i < categories->size(); ++i)
                    held << contacts()->categoryContents(categories->at(i).id());
            },
            afterUiEvents([&] {
                for (const auto& list : held)
                    if (list->isLoading()) return false;
                return true;
            }))
        .step(
            "A opens the layer for B and for B and C",
            [&] {
                layer = new pavui::MoveContactToCategoryLayer(services, {bob});
                both = new pavui::MoveContactToCategoryLayer(services, {bob, carol});
            },
            afterUiEvents([&] {
                return currentMarks(layer).size() == categories->size() &&
                       currentMarks(both).size() == categories->size();
            }))
        .step(
            "Work is B's; B and C share none; A renames Work to WORK",
            [&] {
                const QMap<QString, bool> forBob = currentMarks(layer);
                EXPECT_TRUE(forBob.value("Work"));
                EXPECT_EQ(forBob.values().count(true), 1);
                EXPECT_EQ(currentMarks(both).values().count(true), 0);
                layer->sheet()->close();
                both->sheet()->close();
                auto* rename = new pavui::RenameCategoryDialog(contacts(), workId, "Work");
                rename->dialog()->findChild<pavui::SmartTextArea*>("categoryNameArea")->textArea()->type("WORK");
                rename->dialog()->findChild<wm::rillwork::Button*>("actionButton")->click();
                EXPECT_FALSE(rename->dialog()->property("showDuplicateError").toBool());
            },
            afterUiEvents([&] { return named("WORK") == workId; }))
        .step(
            "A deletes C onto the ignore list",
            [&] {
                auto* dialog = new pavui::DeleteContactDialog(context, services, {carol});
                dialog->dialog()->findChild<wm::rillwork::AbstractToggleButton*>("ignore")->setChecked(true);
                dialog->dialog()->findChild<wm::rillwork::Button*>("actionButton")->click();
                ASSERT_NE(context->currentToast(), nullptr);
                EXPECT_EQ(context->currentToast()->body(), "1 Contact(s) deleted");
            },
            afterUiEvents(
                [&] { return contacts()->contacts().size() == 1 && ignored->size() == 1 && ignored->at(0) == carol; }))
        .step("B is A's only contact", [&] { EXPECT_EQ(contacts()->contacts().at(0).uri(), bob); });
    const std::string stuck = script.run(m_loop, 90000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\n" << logTails(m_all) << m_log.lines.join('\n').toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    create.reset();
    held.clear();
    members.reset();
    categories.reset();
    ignored.reset();
    context.reset();
    services.reset();
    stopPhones(m_all);
    const std::string db = a.coreDatabase();
    EXPECT_EQ(Phone::query(db, "select count(*) from Categories where Name = 'Family'"), "1\n");
    EXPECT_EQ(Phone::query(db,
                           "select c.Name from Contacts k join Users u on u.UserId = k.UserId "
                           "join Categories c on c.CategoryId = k.CategoryId join UserPins p on p.UserId = u.UserId "
                           "where upper(p.Pin) = upper('" +
                               b.pin() + "')"),
              "WORK\n");
    EXPECT_EQ(Phone::query(db,
                           "select count(*) from Users u join UserPins p on p.UserId = u.UserId where "
                           "u.IsIgnored = 1 and upper(p.Pin) = upper('" +
                               c.pin() + "')"),
              "1\n");
}

TEST_F(ContactDialogsProcessTest, ADeletedCategoryComesBackByUndoAndAnIgnoredContactIsUnblocked) {
    QSharedPointer<pavui::AllServices> services;
    HeaderPage page;
    ContactManager::CategoryList::Handle categories;
    IgnoreManager::List::Handle ignored;
    std::unique_ptr<wm::rillwork::Header> header;
    std::unique_ptr<pavui::BlockedContactsActivity> blocked;
    QString carol;
    int tempId = 0;
    const auto contacts = [&] { return services->pavServices()->contactManager(); };
    const auto named = [&](const QString& name) {
        for (int i = 0; categories && i < categories->size(); ++i)
            if (categories->at(i).name() == name) return categories->at(i);
        return Category();
    };
    const auto deleteAction = [&] {
        return header->findChild<wm::rillwork::AbstractActionItem*>("deleteCategoryAction");
    };
    pav::testing::Script script;
    startPhones(script, m_server, m_all, {Service::Core});
    setUpPhones(script, m_server, m_all);
    script
        .step(
            "the server lists C for A; A's UI adds the category Temp",
            [&] {
                a.useZeld();
                services = pavui::AllServices::create();
                page.m_services = services;
                categories = contacts()->categories();
                ignored = services->pavServices()->ignoreManager()->ignoredUsers();
                ASSERT_TRUE(m_server.addContact(a, c, c.name()));
                tempId = contacts()->addCategory("Temp");
            },
            afterUiEvents([&] { return contacts()->contacts().size() == 1 && named("Temp").id() == tempId; }))
        .step(
            "the empty category's menu offers deletion; A deletes it",
            [&] {
                carol = contacts()->contacts().at(0).uri();
                header = std::make_unique<wm::rillwork::Header>();
                auto* handler = new pavui::CategoryHeaderActionHandler(header.get(), &page);
                handler->setData(QVariant::fromValue(named("Temp")));
                header->contextMenuHandler()->showMenu();
                ASSERT_NE(deleteAction(), nullptr);
                EXPECT_TRUE(deleteAction()->isEnabled());
                EXPECT_EQ(header->actionSetAt(0)->subtitle(), "0 contacts");
                deleteAction()->trigger();
            },
            afterUiEvents([&] { return named("Temp").id() == 0; }))
        .step(
            "Undo on the toast",
            [&] {
                wm::system::SystemToast* toast = page.m_context->currentToast();
                ASSERT_NE(toast, nullptr);
                EXPECT_EQ(toast->body(), "Category deleted");
                wm::system::SystemToast::finish(toast, 1);
            },
            afterUiEvents([&] { return named("Temp").id() != 0; }))
        .step(
            "Temp is back under a new id; A deletes C onto the ignore list",
            [&] {
                EXPECT_NE(named("Temp").id(), tempId);
                auto* dialog = new pavui::DeleteContactDialog(page.m_context, services, {carol});
                dialog->dialog()->findChild<wm::rillwork::AbstractToggleButton*>("ignore")->setChecked(true);
                dialog->dialog()->findChild<wm::rillwork::Button*>("actionButton")->click();
            },
            afterUiEvents([&] { return ignored->size() == 1; }))
        .step(
            "the blocked contacts list C",
            [&] {
                blocked = std::make_unique<pavui::BlockedContactsActivity>(
                    pavui::PageContext{pavui::SpNavigationContext(), page.m_context, services});
            },
            afterUiEvents([&] { return blocked->page()->property("showList").toBool(); }))
        .step(
            "A unblocks the marked entry",
            [&] {
                auto* list = blocked->page()->findChild<wm::rillwork::ListView*>("listView");
                list->selectAll();
                blocked->onRemoveMultipleClicked();
                EXPECT_EQ(page.m_context->currentToast()->body(), "Removed from blocked list.");
            },
            afterUiEvents([&] { return !blocked->page()->property("showList").toBool(); }))
        .step("the ignore list is empty", [&] { EXPECT_EQ(ignored->size(), 0); });
    const std::string stuck = script.run(m_loop, 90000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\n" << logTails(m_all) << m_log.lines.join('\n').toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    blocked.reset();
    header.reset();
    categories.reset();
    ignored.reset();
    page.m_context.reset();
    page.m_services.reset();
    services.reset();
    stopPhones(m_all);
    const std::string db = a.coreDatabase();
    EXPECT_EQ(Phone::query(db, "select count(*) from Categories where Name = 'Temp'"), "1\n");
    EXPECT_EQ(Phone::query(db, "select count(*) from Users where IsIgnored = 1"), "0\n");
}

}  // namespace
}  // namespace pav
