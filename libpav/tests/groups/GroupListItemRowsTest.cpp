// The rows of a shared list's items page and of a group profile's updates: what their providers
// make (and the line a row of the generic factory writes), the row documents, and the titles of
// the items page's header rows.
#include "AssetDir.h"
#include "libpav/tests/TemporaryHome.h"

#include "iface/tests/listsupport.h"
#include "iface/tests/support.h"
#include "pav/GroupTimelineUpdateElement.h"
#include "pav/MetaType.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/groups/GroupListItemsListItem.h"
#include "pavui/groups/GroupProfileUpdateListItem.h"
#include "pavui/groups/groupListItemsModel.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using iface::testing::SourceList;
using wm::rillwork::Container;
using wm::rillwork::ImageView;
using wm::rillwork::Label;

const char* const st_itemsLine = "This GroupListItemsListItem constructor should never be used";
const char* const st_updatesLine = "This GroupProfileUpdateListItem constructor should never be used";

pav::GroupListItem item(const char* id, const char* name, const char* category, const char* priority) {
    pav::GroupListItem i;
    i.setItemId(id);
    i.setItemName(name);
    i.setCategory(category);
    i.setStatus("Pending");
    i.setPriority(priority);
    return i;
}

GroupListItemFacts facts() {
    GroupListItemFacts f;
    f.selfPin = [] { return QStringLiteral("0000000A"); };
    f.selfName = [] { return QStringLiteral("Me"); };
    f.contactName = [](const QString&) { return QString(); };
    f.now = [] { return QDateTime::currentDateTime(); };
    return f;
}

const QString st_headerType = QStringLiteral("pav::GroupListItemHeader");

// Rows made with their documents, as the items page makes them.
class HeaderRows : public GroupListItemsListItemManager {
public:
    HeaderRows(QSharedPointer<AllServices> services, SpActivityContext activity)
        : GroupListItemsListItemManager(std::move(services), nullptr, std::move(activity), nullptr) {}
    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView* list, const QString& type) override {
        return pro_adopt(new GroupListItemsListItem(type, pav::GroupList(), "tuqpim://group/1", {}), list);
    }
};

class GroupListItemRowsTest : public ::testing::Test {
protected:
    void TearDown() override {
        m_list.reset();
        iface::testing::turnLoop();
    }

    pav::test::AssetDir m_assets{"libpav/assets"};
    iface::testing::LogCapture m_log;
    // The services' options store lies below HOME.
    pav::test::TemporaryHome m_home;
    QSharedPointer<AllServices> m_services = AllServices::create();
    SpActivityContext m_activity{new ActivityContext};
    std::unique_ptr<wm::rillwork::ListView> m_list = std::make_unique<wm::rillwork::ListView>();
};

TEST_F(GroupListItemRowsTest, TheItemsProviderMakesHeaderAndItemRowsWithTheirDocuments) {
    const auto source = SourceList<pav::GroupListItem>::create(
        {item("1", "a", "", "High"), item("2", "b", "", "Low"), item("3", "c", "", "High")});
    m_list->setListItemProvider(new GroupListItemsListItemManager(m_services, nullptr, m_activity, nullptr));
    m_list->setDataModel(groupListItemsModel(source, "PRIORITY", AllItems, facts(), LocaleManager::Handle()));

    const QList<wm::rillwork::VisualNode*> rows = m_list->rows();
    ASSERT_EQ(rows.size(), 5);  // two headers, three items
    int headers = 0;
    for (wm::rillwork::VisualNode* row : rows) {
        auto* itemRow = dynamic_cast<GroupListItemsListItem*>(row);
        ASSERT_NE(itemRow, nullptr);
        ASSERT_NE(itemRow->root(), nullptr);
        if (qobject_cast<wm::rillwork::Header*>(itemRow->root())) ++headers;
    }
    EXPECT_EQ(headers, 2);
    EXPECT_EQ(m_log.count(st_itemsLine), 0);
    EXPECT_EQ(m_list->verify(), QString());

    source->insertAt(0, item("4", "d", "", "Low"));
    EXPECT_EQ(m_list->rows().size(), 6);
    EXPECT_EQ(m_log.count(st_itemsLine), 0);
}

TEST_F(GroupListItemRowsTest, RowDocuments) {
    const pav::GroupList list;
    GroupListItemsListItem header("pav::GroupListItemHeader", list, "tuqpim://group/1", {});
    EXPECT_NE(qobject_cast<wm::rillwork::Header*>(header.root()), nullptr);

    GroupListItemsListItem row("pav::GroupListItem", list, "tuqpim://group/1", {});
    ASSERT_NE(row.root(), nullptr);
    EXPECT_NE(row.findChild<wm::rillwork::CheckBox*>("completedCheckBox"), nullptr);
    for (const char* label : {"itemName", "assignedTo", "dueDate", "isHighPriority"})
        EXPECT_NE(row.findChild<Label*>(label), nullptr) << label;
    for (const char* image : {"isLowPriority", "separator"}) EXPECT_NE(row.findChild<ImageView*>(image), nullptr);
    for (const char* container : {"dimmableContainer", "highlightContainer", "pressedHighlightContainer"})
        EXPECT_NE(row.findChild<Container*>(container), nullptr) << container;
    EXPECT_NE(row.findChild<wm::rillwork::ActionSet*>("actionSet"), nullptr);

    GroupProfileUpdateListItem update("", "tuqpim://group/1");
    ASSERT_NE(update.root(), nullptr);
    for (const char* property : {"updateText", "timeText", "isAdmin"})
        EXPECT_TRUE(update.root()->property(property).isValid()) << property;
    EXPECT_NE(update.findChild<ImageView*>("avatar"), nullptr);
    EXPECT_EQ(m_log.count(st_itemsLine) + m_log.count(st_updatesLine), 0);

    GroupProfileUpdateListItem generic;
    EXPECT_EQ(generic.root(), nullptr);
    EXPECT_EQ(m_log.count(st_updatesLine), 1);
}

TEST_F(GroupListItemRowsTest, TheUpdatesProviderMakesRowsOfItsGroup) {
    QList<pav::GroupTimelineUpdateElement> updates;
    for (const char* who : {"tuqpim://groupContact/0000000B", "tuqpim://groupContact/0000000C"}) {
        pav::GroupTimelineUpdateElement update;
        update.editFields().contactUri = who;
        updates << update;
    }
    const auto source = SourceList<pav::GroupTimelineUpdateElement>::create(updates);
    m_list->setListItemProvider(
        new GroupProfileUpdateListItemManager(m_services, nullptr, m_activity, "tuqpim://group/1"));
    m_list->setDataModel(new pav::DataModelAdapter<pav::GroupTimelineUpdateElement>(source));
    ASSERT_EQ(m_list->rows().size(), 2);
    iface::testing::turnLoop();
    for (wm::rillwork::VisualNode* row : m_list->rows()) {
        auto* update = dynamic_cast<GroupProfileUpdateListItem*>(row);
        ASSERT_NE(update, nullptr);
        ASSERT_NE(update->root(), nullptr);
        EXPECT_EQ(update->root()->property("isAdmin"), QVariant(false)) << "not a member of the group";
    }
    EXPECT_EQ(m_log.count(st_updatesLine), 0);
}

TEST_F(GroupListItemRowsTest, HeaderTitles) {
    const pav::GroupListItem none = item("1", "a", "", "High");
    pav::GroupListItem bob = item("2", "b", "Garden", "High");
    bob.setAssignedToString("Bob");
    const struct {
        pav::GroupListItemHeader header;
        const char* title;
    } cases[] = {
        {{QString(), QString("HeaderPastDue")}, "Past Due"},
        {{QString(), QString("HeaderDue")}, "Due"},
        {{QString(), QString("HeaderNoDueDate")}, "No Due Date"},
        {{QString(), QString("HeaderPriorityHigh")}, "High Priority"},
        {{QString(), QString("HeaderPriorityNormal")}, "Normal Priority"},
        {{QString(), QString("HeaderPriorityLow")}, "Low Priority"},
        {{QString(), QString("HeaderSomeday")}, "unchanged"},
        {headerForItem(none, "HeaderType_Category", facts()), "No Category"},
        {headerForItem(bob, "HeaderType_Category", facts()), "Garden"},
        {headerForItem(none, "HeaderType_AssignTo", facts()), "Not Assigned"},
        {headerForItem(bob, "HeaderType_AssignTo", facts()), "Bob"},
        {headerForItem(bob, "HeaderType_Other", facts()), "unchanged"},
    };
    HeaderRows manager(m_services, m_activity);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::unique_ptr<wm::rillwork::VisualNode> row(manager.createItem(m_list.get(), st_headerType));
        auto* title = qobject_cast<wm::rillwork::Header*>(static_cast<GroupListItemsListItem*>(row.get())->root());
        ASSERT_NE(title, nullptr);
        title->setTitle("unchanged");
        manager.updateItem(m_list.get(), row.get(), st_headerType, {0}, pav::variantOf(c.header));
        iface::testing::turnLoop();
        EXPECT_EQ(title->title(), QString(c.title));
    }
}

}  // namespace
}  // namespace pavui
