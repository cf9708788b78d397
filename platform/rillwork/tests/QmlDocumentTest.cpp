#include "platform/rillwork/ArrayDataModel.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/QmlDocument.h"
#include "platform/rillwork/tests/support.h"

#include <QQmlContext>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <memory>

using namespace wm::rillwork;
using namespace wm::rillwork::tests;

namespace {

QByteArray const st_page = R"(
import QtQml 2.0
import wm.rillwork 1.0
Page {
    objectName: "contactsPage"
    property bool showEmptyContainer: false
    property string titleText: app ? app.objectName : ""
    titleBar: TitleBar { objectName: "bar"; title: "Contacts" }
    actions: [ ActionItem { objectName: "addAction"; title: "Add" } ]
    Container {
        objectName: "root"
        Label { objectName: "emptyLabel"; text: "No contacts"; visible: showEmptyContainer }
        ListView {
            objectName: "list"
            dataModel: ArrayDataModel { objectName: "model" }
            attachedObjects: [ ListScrollStateHandler { objectName: "scroll" } ]
        }
        DropDown {
            objectName: "sort"
            Option { text: "Name"; value: 1 }
            Option { text: "Date"; value: 2; selected: true }
        }
    }
}
)";

TEST(QmlDocumentTest, PageFromAssetsIsATreeOfQObjectChildren) {
    writeAsset("ContactsPage.qml", st_page);
    QObject app;
    app.setObjectName("theApp");
    std::unique_ptr<QmlDocument> document(QmlDocument::create(QUrl("asset:///ContactsPage.qml")));
    document->setContextProperty("app", &app);
    ASSERT_FALSE(document->hasErrors());

    std::unique_ptr<Page> page(document->createRootObject<Page>());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->property("titleText").toString(), "theApp");

    auto* label = page->findChild<Label*>("emptyLabel");
    auto* list = page->findChild<ListView*>("list");
    auto* sort = page->findChild<DropDown*>("sort");
    ASSERT_TRUE(label && list && sort);
    EXPECT_EQ(label->parent(), page->findChild<Container*>("root"));
    EXPECT_EQ(page->content(), page->findChild<Container*>("root"));
    EXPECT_NE(page->findChild<QObject*>("scroll"), nullptr);
    EXPECT_EQ(page->findChild<QObject*>("model"), list->dataModel());
    EXPECT_EQ(page->actionCount(), 1);
    EXPECT_EQ(page->titleBar()->title(), "Contacts");
    EXPECT_EQ(sort->count(), 2);
    EXPECT_EQ(sort->selectedIndex(), 1);

    // Declared properties bind; undeclared ones are refused.
    EXPECT_FALSE(label->isVisible());
    EXPECT_TRUE(page->setProperty("showEmptyContainer", true));
    EXPECT_TRUE(label->isVisible());
    EXPECT_FALSE(page->setProperty("notDeclared", 1));
    EXPECT_FALSE(list->setProperty("stickToEnd", 1));
    EXPECT_TRUE(list->setProperty("stickToEdgePolicy", 5));
}

TEST(QmlDocumentTest, WrongRootTypeGivesNullAndBrokenDocumentsReportErrors) {
    writeAsset("Row.qml", "import wm.rillwork 1.0\nContainer { objectName: \"row\" }\n");
    std::unique_ptr<QmlDocument> row(QmlDocument::create(QUrl("asset:///Row.qml")));
    EXPECT_EQ(row->createRootObject<Page>(), nullptr);
    std::unique_ptr<Container> container(row->createRootObject<Container>());
    EXPECT_NE(container, nullptr);

    writeAsset("Broken.qml", "import wm.rillwork 1.0\nPage { notAProperty: 1 }\n");
    std::unique_ptr<QmlDocument> broken(QmlDocument::create(QUrl("asset:///Broken.qml")));
    EXPECT_TRUE(broken->hasErrors());
    EXPECT_EQ(broken->createRootObject<Page>(), nullptr);

    std::unique_ptr<QmlDocument> missing(QmlDocument::create(QUrl("asset:///Missing.qml")));
    EXPECT_TRUE(missing->hasErrors());
}

TEST(QmlDocumentTest, OneEngineWhoseRootContextAllDocumentsSee) {
    QObject layout;
    QmlDocument::defaultDeclarativeEngine()->rootContext()->setContextProperty("_UILayoutManager", &layout);
    writeAsset("Uses.qml", "import QtQml 2.0\nQtObject { property QtObject manager: _UILayoutManager }\n");
    std::unique_ptr<QmlDocument> document(QmlDocument::create(QUrl("asset:///Uses.qml")));
    std::unique_ptr<QObject> root(document->createRootObject<QObject>());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->property("manager").value<QObject*>(), &layout);
    EXPECT_EQ(QmlDocument::defaultDeclarativeEngine(), QmlDocument::defaultDeclarativeEngine());
    QmlDocument::defaultDeclarativeEngine()->rootContext()->setContextProperty("_UILayoutManager", nullptr);
}

// Rows of a list whose document gives their layout: made from it, each reading its own data, and
// showing new data when the model changes it; without a layout, the default row.
TEST(QmlDocumentTest, ListRowsFollowTheLayoutTheDocumentGives) {
    writeAsset("ListsPage.qml", R"(
import wm.rillwork 1.0
Container {
    ListView {
        objectName: "lists"
        dataModel: ArrayDataModel { objectName: "model" }
        listItemComponents: [
            ListItemComponent {
                Container {
                    Label { objectName: "name"; text: ListItemData.name }
                    Label { objectName: "count"; text: ListItemData.numberOfItems }
                }
            }
        ]
    }
    ListView { objectName: "plain"; dataModel: ArrayDataModel { objectName: "plainModel" } }
}
)");
    std::unique_ptr<QmlDocument> document(QmlDocument::create(QUrl("asset:///ListsPage.qml")));
    ASSERT_FALSE(document->hasErrors());
    std::unique_ptr<Container> root(document->createRootObject<Container>());
    ASSERT_NE(root, nullptr);
    auto* list = root->findChild<ListView*>("lists");
    auto* model = root->findChild<ArrayDataModel*>("model");
    ASSERT_TRUE(list && model);
    model->append(QVariantMap{{"name", "Picnic"}, {"numberOfItems", "3"}});
    model->append(QVariantMap{{"name", "Chores"}, {"numberOfItems", "0"}});
    auto const shown = [list](int row) {
        VisualNode* node = list->rowAt({row});
        auto* name = node ? node->findChild<Label*>("name") : nullptr;
        auto* count = node ? node->findChild<Label*>("count") : nullptr;
        return name && count ? name->text() + " " + count->text() : QString("no row");
    };
    EXPECT_EQ(shown(0), "Picnic 3");
    EXPECT_EQ(shown(1), "Chores 0");
    model->replace(0, QVariantMap{{"name", "Picnic"}, {"numberOfItems", "4"}});
    EXPECT_EQ(shown(0), "Picnic 4");
    model->removeAt(0);
    EXPECT_EQ(shown(0), "Chores 0");
    EXPECT_EQ(list->verify(), "");

    auto* plainModel = root->findChild<ArrayDataModel*>("plainModel");
    plainModel->append(QVariantMap{{"title", "Default"}});
    auto* plain = root->findChild<ListView*>("plain");
    auto* item = qobject_cast<StandardListItem*>(plain->rowAt({0}));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->title(), "Default");
}

}  // namespace
