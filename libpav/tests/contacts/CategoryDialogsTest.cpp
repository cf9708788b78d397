// The category dialogs and the move-to-category layer over the services on a scripted core: the
// duplicate check ignoring case, trimmed names, the rename of a name's own letter case and of an
// unchanged name, the current category of the moved contacts, and a category created from the
// layer taking the contacts at once, what each row shows, and a layer without categories.
#include "ContactsUiSupport.h"
#include "ShownTexts.h"

#include "pavui/SmartTextArea.h"
#include "pavui/SmartTextField.h"
#include "pavui/contacts/CreateCategoryDialog.h"
#include "pavui/contacts/MoveContactToCategoryLayer.h"
#include "pavui/contacts/RenameCategoryDialog.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/driver/SceneRenderer.h"

#include <QtCore/QPointer>

namespace pavui {
namespace {

using test::ContactsUiTest;

class CategoryDialogsTest : public ContactsUiTest {
protected:
    void SetUp() override {
        ContactsUiTest::SetUp();
        categories({category(1, "work"), category(2, "Home"), category(5, "Unfiled", false)});
        setDefaultCategory(5);
        members(1, {"u:a", "u:b"});
        members(2, {"u:c"});
        members(5, {});
        requests();
    }
    static void typeInto(wm::rillwork::Dialog* dialog, const QString& text) {
        if (auto* field = dialog->findChild<SmartTextField*>("categoryNameArea"))
            field->textField()->type(text);
        else if (auto* area = dialog->findChild<SmartTextArea*>("categoryNameArea"))
            area->textArea()->type(text);
        else
            ADD_FAILURE() << "no name field";
    }
    static void confirm(wm::rillwork::Dialog* dialog) { click<wm::rillwork::Button>(dialog, "actionButton"); }
    static void settle() {
        iface::testing::turnLoop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The layer's rows by label: {numContacts, isCurrentCategory}.
    static QMap<QString, QPair<int, bool>> rows(MoveContactToCategoryLayer* layer) {
        QMap<QString, QPair<int, bool>> out;
        auto* list = layer->sheet()->findChild<wm::rillwork::ListView*>("listView");
        for (wm::rillwork::VisualNode* row : list->rows()) {
            QObject* root = static_cast<wm::rillwork::CustomControl*>(row)->root();
            out[root->property("label").toString()] = {root->property("numContacts").toInt(),
                                                       root->property("isCurrentCategory").toBool()};
        }
        return out;
    }
    // The faults the layout check finds on the screen as drawn now (the open sheet in front).
    static QStringList drawnFaults() {
        wm::rillwork::SceneRenderer renderer;
        renderer.render();
        return renderer.faults();
    }
    static int rowOf(MoveContactToCategoryLayer* layer, const QString& label) {
        auto* list = layer->sheet()->findChild<wm::rillwork::ListView*>("listView");
        const QList<wm::rillwork::VisualNode*> all = list->rows();
        for (int i = 0; i < all.size(); ++i)
            if (static_cast<wm::rillwork::CustomControl*>(all.at(i))->root()->property("label") == label) return i;
        return -1;
    }
};

TEST_F(CategoryDialogsTest, CreateRefusesAnExistingNameAndSendsTheTrimmedOne) {
    QPointer<QObject> receiver = new QObject;
    QScopedPointer<CreateCategoryDialog> dialog(
        new CreateCategoryDialog(m_services, {receiver.data(), &QObject::deleteLater}));
    wm::rillwork::Dialog* d = dialog->dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isOpened());

    typeInto(d, "   ");
    EXPECT_FALSE(d->property("rightButtonEnabled").toBool()) << "a blank name";
    typeInto(d, "Work");
    EXPECT_TRUE(d->property("rightButtonEnabled").toBool());
    confirm(d);
    EXPECT_TRUE(d->property("showDuplicateError").toBool());
    EXPECT_TRUE(d->isOpened());
    EXPECT_EQ(dialog->createdCategoryId(), 0);
    EXPECT_EQ(requests(), QStringList());

    typeInto(d, " Family ");
    EXPECT_FALSE(d->findChild<QObject*>("duplicateCategoryNameError")->property("visible").toBool());
    confirm(d);
    const QStringList sent = requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(kind(sent[0]), "requestListAdd");
    const QJsonObject element = body(sent[0])["elements"].toArray().first().toObject();
    EXPECT_EQ(element["name"].toString(), "Family");
    EXPECT_EQ(element["id"].toInt(), dialog->createdCategoryId());
    EXPECT_NE(dialog->createdCategoryId(), 0);
    EXPECT_EQ(dialog->categoryName(), "Family");
    EXPECT_FALSE(d->isOpened());
    settle();
    EXPECT_TRUE(receiver.isNull()) << "the receiver heard the close";
}

TEST_F(CategoryDialogsTest, RenameAcceptsItsOwnNameInAnotherCase) {
    const struct {
        const char* typed;
        const char* sent;  // null: nothing
        bool stays;
    } cases[] = {
        {"Work", "Work", false}, {"work", nullptr, false},      {" work ", nullptr, false},
        {"HOME", nullptr, true}, {" Office ", "Office", false},
    };
    for (const auto& c : cases) {
        QPointer<RenameCategoryDialog> dialog =
            new RenameCategoryDialog(m_services->pavServices()->contactManager(), 1, "work");
        wm::rillwork::Dialog* d = dialog->dialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->property("dialogTitle").toString(), "Rename Category");
        EXPECT_EQ(d->property("actionLabel").toString(), "Save");
        EXPECT_EQ(d->findChild<SmartTextArea*>("categoryNameArea")->text(), "work");
        typeInto(d, c.typed);
        confirm(d);
        const QStringList sent = requests();
        if (c.sent) {
            ASSERT_EQ(sent.size(), 1) << c.typed;
            EXPECT_EQ(kind(sent[0]), "requestListChange");
            const QJsonObject element = body(sent[0])["elements"].toArray().first().toObject();
            EXPECT_EQ(element["name"].toString(), c.sent);
            EXPECT_EQ(element["id"].toInt(), 1);
        } else {
            EXPECT_EQ(sent, QStringList()) << c.typed;
        }
        EXPECT_EQ(d->isOpened(), c.stays) << c.typed;
        EXPECT_EQ(d->property("showDuplicateError").toBool(), c.stays) << c.typed;
        if (c.stays) d->close();
        settle();
        EXPECT_TRUE(dialog.isNull()) << "gone once closed: " << c.typed;
    }
}

TEST_F(CategoryDialogsTest, TheLayerMarksTheSharedCategoryAndMovesIntoAnother) {
    QPointer<MoveContactToCategoryLayer> layer = new MoveContactToCategoryLayer(m_services, {"u:a", "u:b"});
    ASSERT_NE(layer->sheet(), nullptr);
    EXPECT_TRUE(layer->sheet()->isOpened());
    settle();
    const auto shown = rows(layer);
    EXPECT_EQ(shown.value("work"), qMakePair(2, true));
    EXPECT_EQ(shown.value("Home"), qMakePair(1, false));
    EXPECT_EQ(shown.value("Contacts"), qMakePair(0, false)) << "the default category";
    EXPECT_EQ(rowOf(layer, "Contacts"), 2) << "last";

    auto* list = layer->sheet()->findChild<wm::rillwork::ListView*>("listView");
    list->trigger({rowOf(layer, "work")});
    EXPECT_EQ(requests(), QStringList()) << "the current category";
    EXPECT_TRUE(layer->sheet()->isOpened());

    members(2, {"u:c", "u:x"});
    settle();
    EXPECT_EQ(rows(layer).value("Home").first, 2) << "the count follows the members";

    list->trigger({rowOf(layer, "Home")});
    const QStringList sent = requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(kind(sent[0]), "requestChangeCategory");
    EXPECT_EQ(body(sent[0])["newCategoryId"].toInt(), 2);
    EXPECT_EQ(body(sent[0])["contacts"].toArray(), QJsonArray({"u:a", "u:b"}));
    settle();
    EXPECT_TRUE(layer.isNull());
}

TEST_F(CategoryDialogsTest, EachRowShowsItsCategorysNameCountAndWhetherItIsCurrent) {
    QPointer<MoveContactToCategoryLayer> layer = new MoveContactToCategoryLayer(m_services, {"u:c"});
    settle();
    auto* list = layer->sheet()->findChild<wm::rillwork::ListView*>("listView");
    QList<QStringList> shown;
    for (wm::rillwork::VisualNode* row : list->rows()) shown << pav::test::shownTexts(row);
    EXPECT_EQ(shown, (QList<QStringList>{
                         {"Home", "Current", "1 contact"}, {"work", "2 contacts"}, {"Contacts", "0 contacts"}}));
    EXPECT_TRUE(pav::test::shownUpTo(list, layer->sheet()));
    EXPECT_FALSE(
        pav::test::shownUpTo(layer->sheet()->findChild<wm::rillwork::Button*>("createCategoryButton"), layer->sheet()));
    EXPECT_EQ(drawnFaults(), QStringList());
    layer->sheet()->close();
    settle();
}

TEST_F(CategoryDialogsTest, WithoutCategoriesTheLayerSaysSoAndCreatesOneForTheContacts) {
    categories({});
    QPointer<MoveContactToCategoryLayer> layer = new MoveContactToCategoryLayer(m_services, {"u:a"});
    settle();
    auto* list = layer->sheet()->findChild<wm::rillwork::ListView*>("listView");
    EXPECT_FALSE(pav::test::shownUpTo(list, layer->sheet()));
    EXPECT_TRUE(
        pav::test::shownTexts(layer->sheet()).contains("You have no categories yet. Create one to move contacts into."))
        << qPrintable(pav::test::shownTexts(layer->sheet()).join('|'));

    auto* create = layer->sheet()->findChild<wm::rillwork::Button*>("createCategoryButton");
    ASSERT_NE(create, nullptr);
    EXPECT_TRUE(pav::test::shownUpTo(create, layer->sheet()));
    EXPECT_EQ(drawnFaults(), QStringList());
    create->click();
    ASSERT_NE(layer->createCategoryDialog(), nullptr);
    typeInto(layer->createCategoryDialog()->dialog(), "Family");
    confirm(layer->createCategoryDialog()->dialog());
    const QStringList sent = requests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(kind(sent[1]), "requestChangeCategory");
    EXPECT_EQ(body(sent[1])["contacts"].toArray(), QJsonArray({"u:a"}));
    settle();
    EXPECT_TRUE(layer.isNull());
}

TEST_F(CategoryDialogsTest, WithOnlyTheCurrentCategoryTheLayerOffersANewOne) {
    categories({category(5, "Unfiled", false)});
    members(5, {"u:a"});
    QPointer<MoveContactToCategoryLayer> layer = new MoveContactToCategoryLayer(m_services, {"u:a"});
    settle();
    const QStringList shown = pav::test::shownTexts(layer->sheet());
    EXPECT_TRUE(shown.contains("Contacts")) << qPrintable(shown.join('|'));
    EXPECT_TRUE(shown.contains("There is no other category to move into yet.")) << qPrintable(shown.join('|'));
    EXPECT_TRUE(
        pav::test::shownUpTo(layer->sheet()->findChild<wm::rillwork::Button*>("createCategoryButton"), layer->sheet()));
    EXPECT_EQ(drawnFaults(), QStringList());
    layer->sheet()->close();
    settle();
}

TEST_F(CategoryDialogsTest, ContactsOfTwoCategoriesHaveNoCurrentOne) {
    QPointer<MoveContactToCategoryLayer> layer = new MoveContactToCategoryLayer(m_services, {"u:a", "u:c"});
    settle();
    const auto shown = rows(layer);
    ASSERT_EQ(shown.size(), 3);
    for (const auto& row : shown) EXPECT_FALSE(row.second);
    layer->sheet()->findChild<wm::rillwork::ListView*>("listView")->trigger({rowOf(layer, "work")});
    const QStringList sent = requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(body(sent[0])["newCategoryId"].toInt(), 1);
    settle();
}

TEST_F(CategoryDialogsTest, ACategoryCreatedFromTheLayerTakesTheContacts) {
    QPointer<MoveContactToCategoryLayer> layer = new MoveContactToCategoryLayer(m_services, {"u:a"});
    settle();
    auto* action = layer->sheet()->findChild<wm::rillwork::ActionItem*>("newCategoryAction");
    ASSERT_NE(action, nullptr);

    action->trigger();
    ASSERT_NE(layer->createCategoryDialog(), nullptr);
    layer->createCategoryDialog()->dialog()->close();
    settle();
    EXPECT_EQ(requests(), QStringList()) << "cancelled";
    ASSERT_FALSE(layer.isNull());
    EXPECT_TRUE(layer->sheet()->isOpened());
    EXPECT_EQ(layer->createCategoryDialog(), nullptr);

    action->trigger();
    typeInto(layer->createCategoryDialog()->dialog(), "Friends ");
    confirm(layer->createCategoryDialog()->dialog());
    const QStringList sent = requests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(kind(sent[0]), "requestListAdd");
    const int id = body(sent[0])["elements"].toArray().first().toObject()["id"].toInt();
    EXPECT_EQ(kind(sent[1]), "requestChangeCategory");
    EXPECT_EQ(body(sent[1])["newCategoryId"].toInt(), id);
    EXPECT_EQ(body(sent[1])["contacts"].toArray(), QJsonArray({"u:a"}));
    settle();
    EXPECT_TRUE(layer.isNull());
}

}  // namespace
}  // namespace pavui
