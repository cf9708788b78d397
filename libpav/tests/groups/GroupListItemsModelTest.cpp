// The items page of a shared list: filter modes, the fixed and computed sections of each grouping
// (with an injected clock and a fixed time zone), the order within a section, header identity,
// the models' types and paths, and a list view that follows every change.
#include "ModelSupport.h"

#include "iface/MapUtil.h"
#include "iface/ObservableMonitor.h"
#include "iface/tests/listsupport.h"
#include "iface/tests/support.h"
#include "pav/MetaType.h"
#include "pavui/groups/GroupListItemCounts.h"
#include "pavui/groups/groupListItemsModel.h"
#include "platform/system/LocaleHandler.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace pavui {
namespace {

using iface::testing::SourceList;
using Header = pav::GroupListItemHeader;

const QString st_selfPin = "0000000A";
const QString st_zed = "tuqpim://groupContact/0000000D";
const QString st_nameless = "tuqpim://groupContact/0000000E";

// 2026-06-10 12:00 in the test's time zone (UTC).
QDateTime testNow() { return QDateTime(QDate(2026, 6, 10), QTime(12, 0), Qt::UTC).toLocalTime(); }
qint64 at(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, 6, day), QTime(hour, minute), Qt::UTC).toSecsSinceEpoch();
}

struct ItemRow {
    const char* id;
    const char* name;
    const char* category;
    const char* status;
    const char* priority;
    qint64 due;
    QString assignedUri;
    const char* assignedText;
    bool deleted;
};

pav::GroupListItem item(const ItemRow& row) {
    pav::GroupListItem i;
    i.setItemId(row.id);
    i.setItemName(row.name);
    i.setCategory(row.category);
    i.setStatus(row.status);
    i.setPriority(row.priority);
    i.setDueDate(row.due);
    i.setAssignedToContactUri(row.assignedUri);
    i.setAssignedToString(row.assignedText);
    i.setIsDeleted(row.deleted);
    return i;
}

// Due today (late), yesterday (just before midnight), none, none, tomorrow.
QList<pav::GroupListItem> fiveItems() {
    const ItemRow rows[] = {
        {"1", "Alpha", "Work", "Pending", "High", at(10, 23, 30), "tuqpim://groupContact/0000000a", "", false},
        {"2", "beta", "work", "Completed", "Normal", at(9, 23, 59), "", "Bob", false},
        {"3", "Carrot", "", "Pending", "Low", 0, "", "", false},
        {"4", "delta", "Work", "Pending", "Urgent", 0, st_zed, "", true},
        {"5", "Echo", "Home", "Completed", "High", at(11, 0, 30), st_nameless, "", false},
    };
    QList<pav::GroupListItem> items;
    for (const ItemRow& row : rows) items << item(row);
    return items;
}

GroupListItemFacts testFacts() {
    GroupListItemFacts facts;
    facts.selfPin = [] { return st_selfPin; };
    facts.selfName = [] { return QStringLiteral("Me Myself"); };
    facts.contactName = [](const QString& uri) { return uri == st_zed ? QStringLiteral("Zed") : QString(); };
    facts.now = [] { return testNow(); };
    return facts;
}

QString headerTitle(const Header& header) {
    if (header.data.userType() == QMetaType::QVariantMap) return header.data.toMap().value("comparator").toString();
    return header.data.toString();
}

// "Header: item, item | Header: item"; checks the types of every row on the way.
QString shown(wm::rillwork::DataModel& model) {
    QStringList sections;
    for (int h = 0; h < model.childCount({}); ++h) {
        EXPECT_EQ(model.itemType({h}), QString("pav::GroupListItemHeader"));
        QStringList names;
        for (int i = 0; i < model.childCount({h}); ++i) {
            EXPECT_EQ(model.itemType({h, i}), QString("pav::GroupListItem"));
            names << iface::MapUtil::variantTo<pav::GroupListItem>(model.data({h, i})).itemName();
        }
        sections << headerTitle(iface::MapUtil::variantTo<Header>(model.data({h}))) + ": " + names.join(", ");
    }
    return sections.join(" | ");
}

class GroupListItemsModelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        st_previousTz = qgetenv("TZ");
        qputenv("TZ", "UTC");
        tzset();
    }
    static void TearDownTestSuite() {
        qputenv("TZ", st_previousTz);
        tzset();
    }
    void SetUp() override { wm::system::LocaleHandler::setSystemLocale(QLocale("en_US")); }

    void show(const QString& grouping, int mode, const QList<pav::GroupListItem>& items = fiveItems()) {
        m_view.reset();
        m_source = SourceList<pav::GroupListItem>::create(items);
        wm::rillwork::DataModel* model =
            groupListItemsModel(m_source, grouping, mode, testFacts(), LocaleManager::Handle());
        ASSERT_NE(model, nullptr);
        m_model = model;
        m_view = std::make_unique<pavtest::MirroredList>(model);
    }
    QString rows() {
        EXPECT_EQ(m_view->compare(), QString());
        return shown(*m_model);
    }

    SourceList<pav::GroupListItem>::Handle m_source;
    wm::rillwork::DataModel* m_model = nullptr;
    std::unique_ptr<pavtest::MirroredList> m_view;
    static inline QByteArray st_previousTz;
};

TEST_F(GroupListItemsModelTest, GroupingsAndModes) {
    const struct {
        const char* grouping;
        int mode;
        QString expected;
    } cases[] = {
        {"DUEDATE", AllItems, "HeaderPastDue: beta | HeaderDue: Alpha, Echo | HeaderNoDueDate: Carrot, delta"},
        {"DUEDATE", DeletedItems, "HeaderNoDueDate: delta"},
        {"DUEDATE", ItemsAssignedToMe, "HeaderDue: Alpha"},
        {"DUEDATE", 7, "HeaderPastDue: beta | HeaderDue: Alpha, Echo | HeaderNoDueDate: Carrot, delta"},
        {"PRIORITY", AllItems,
         "HeaderPriorityHigh: Alpha, Echo | HeaderPriorityNormal: beta | HeaderPriorityLow: Carrot"},
        {"PRIORITY", OutstandingItems, "HeaderPriorityHigh: Alpha | HeaderPriorityLow: Carrot"},
        {"PRIORITY", CompletedItems, "HeaderPriorityHigh: Echo | HeaderPriorityNormal: beta"},
        {"PRIORITY", DeletedItems, ""},
        {"CATEGORY", AllItems, "Home: Echo | work: beta | Work: Alpha, delta | No Category: Carrot"},
        {"CATEGORY", CompletedItems, "Home: Echo | work: beta"},
        {"CATEGORY", OutstandingItems, "Work: Alpha | No Category: Carrot"},
        // A member without a name by the PIN, never the URI.
        {"ASSIGNTO", AllItems, "0000000E: Echo | Bob: beta | Me Myself: Alpha | Zed: delta | Not Assigned: Carrot"},
        {"ASSIGNTO", ItemsAssignedToMe, "Me Myself: Alpha"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.grouping) + " mode " + std::to_string(c.mode));
        show(c.grouping, c.mode);
        EXPECT_EQ(rows(), c.expected);
    }
}

// The combinations the table above leaves out: every grouping under every filter.
TEST_F(GroupListItemsModelTest, EveryGroupingUnderEveryOtherFilter) {
    const struct {
        const char* grouping;
        int mode;
        QString expected;
    } cases[] = {
        {"DUEDATE", OutstandingItems, "HeaderDue: Alpha | HeaderNoDueDate: Carrot"},
        {"DUEDATE", CompletedItems, "HeaderPastDue: beta | HeaderDue: Echo"},
        {"PRIORITY", ItemsAssignedToMe, "HeaderPriorityHigh: Alpha"},
        {"CATEGORY", DeletedItems, "Work: delta"},
        {"CATEGORY", ItemsAssignedToMe, "Work: Alpha"},
        {"ASSIGNTO", OutstandingItems, "Me Myself: Alpha | Not Assigned: Carrot"},
        {"ASSIGNTO", CompletedItems, "0000000E: Echo | Bob: beta"},
        {"ASSIGNTO", DeletedItems, "Zed: delta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.grouping) + " mode " + std::to_string(c.mode));
        show(c.grouping, c.mode);
        EXPECT_EQ(rows(), c.expected);
    }
}

TEST_F(GroupListItemsModelTest, FilterOptionsAndUnknownGroupings) {
    const struct {
        const char* option;
        int expected;
    } options[] = {{"OUTSTANDING", 0},  {"COMPLETED", 1}, {"ALL", 2}, {"DELETED", 3},
                   {"ASSIGNEDTOME", 4}, {"all", 3},       {"", 3}};
    for (const auto& o : options) EXPECT_EQ(groupListItemFilterMode(o.option, 3), o.expected) << o.option;

    const auto source = SourceList<pav::GroupListItem>::create(fiveItems());
    EXPECT_EQ(groupListItemsModel(source, "NAME", AllItems, testFacts(), LocaleManager::Handle()), nullptr);

    GroupListItemFacts noPin = testFacts();
    noPin.selfPin = [] { return QString(); };
    EXPECT_FALSE(passesGroupListItemFilter(item({"9", "x", "", "", "", 0, "", "", false}), ItemsAssignedToMe, noPin))
        << "an item assigned to nobody is not the user's when the PIN is unknown";
}

TEST_F(GroupListItemsModelTest, OrderWithinASection) {
    const qint64 day = at(12, 9);
    const QList<pav::GroupListItem> items = {
        item({"1", "low", "", "Pending", "Low", day, "", "", false}),
        item({"2", "high", "", "Pending", "High", day, "", "", false}),
        item({"3", "odd", "", "Pending", "Someday", day, "", "", false}),
        item({"4", "normal", "", "Pending", "Normal", day, "", "", false}),
        item({"5", "bravo", "", "Pending", "Normal", day, "", "", false}),
        item({"6", "Alpha", "", "Pending", "Normal", day, "", "", false}),
        item({"7", "undated", "", "Pending", "High", 0, "", "", false}),
        item({"8", "earlier", "", "Pending", "Low", at(11, 9), "", "", false}),
    };
    show("DUEDATE", AllItems, items);
    EXPECT_EQ(rows(), "HeaderDue: earlier, high, Alpha, bravo, normal, low, odd | HeaderNoDueDate: undated");
}

TEST_F(GroupListItemsModelTest, DueSectionsFollowTheClockDay) {
    const struct {
        qint64 due;
        const char* expected;
    } cases[] = {
        {at(10, 0, 0), "HeaderDue: x"},  {at(10, 23, 59), "HeaderDue: x"}, {at(9, 23, 59), "HeaderPastDue: x"},
        {at(1, 12), "HeaderPastDue: x"}, {at(30, 12), "HeaderDue: x"},     {0, "HeaderNoDueDate: x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.due);
        show("DUEDATE", AllItems, {item({"1", "x", "", "Pending", "High", c.due, "", "", false})});
        EXPECT_EQ(rows(), c.expected);
    }
}

TEST_F(GroupListItemsModelTest, ChangesReachTheListView) {
    show("CATEGORY", CompletedItems);
    ASSERT_EQ(rows(), "Home: Echo | work: beta");

    pav::GroupListItem alpha = m_source->at(0);
    alpha.setStatus("Completed");
    m_source->updateAt(0, alpha);
    EXPECT_EQ(rows(), "Home: Echo | work: beta | Work: Alpha") << "completing an item shows its header";

    pav::GroupListItem beta = m_source->at(1);
    beta.setCategory("Garden");
    m_source->updateAt(1, beta);
    EXPECT_EQ(rows(), "Garden: beta | Home: Echo | Work: Alpha") << "one header swapped for another";

    m_source->insertAt(0, item({"6", "Fig", "", "Completed", "Low", 0, "", "", false}));
    EXPECT_EQ(rows(), "Garden: beta | Home: Echo | Work: Alpha | No Category: Fig");

    m_source->insertAt(0, m_source->at(0));
    EXPECT_EQ(rows(), "Garden: beta | Home: Echo | Work: Alpha | No Category: Fig, Fig");

    m_source->reset({});
    EXPECT_EQ(rows(), "");
}

TEST_F(GroupListItemsModelTest, FixedSectionsFollowChanges) {
    show("DUEDATE", OutstandingItems, {});
    ASSERT_EQ(rows(), "");
    m_source->insertAt(0, item({"1", "x", "", "Pending", "High", 0, "", "", false}));
    EXPECT_EQ(rows(), "HeaderNoDueDate: x");
    m_source->updateAt(0, item({"1", "x", "", "Pending", "High", at(9, 8), "", "", false}));
    EXPECT_EQ(rows(), "HeaderPastDue: x");
    m_source->updateAt(0, item({"1", "x", "", "Completed", "High", at(9, 8), "", "", false}));
    EXPECT_EQ(rows(), "");
}

// "alpha, beta" of a flat model's rows, in their order.
QString flatNames(wm::rillwork::DataModel& model) {
    QStringList names;
    for (int i = 0; i < model.childCount({}); ++i)
        names << iface::MapUtil::variantTo<pav::GroupListItem>(model.data({i})).itemName();
    return names.join(", ");
}

TEST_F(GroupListItemsModelTest, FlatModelListsTheFilteredItemsInTheOrderAdded) {
    const struct {
        int mode;
        const char* names;
    } cases[] = {
        {OutstandingItems, "Alpha, Carrot"},
        {CompletedItems, "beta, Echo"},
        {AllItems, "Alpha, beta, Carrot, delta, Echo"},
        {DeletedItems, "delta"},
        {ItemsAssignedToMe, "Alpha"},
    };
    const auto source = SourceList<pav::GroupListItem>::create(fiveItems());
    for (const auto& c : cases) {
        std::unique_ptr<wm::rillwork::DataModel> model(
            groupListItemsModel(source, "DATEADDED", c.mode, testFacts(), LocaleManager::Handle()));
        EXPECT_EQ(flatNames(*model), c.names) << c.mode;
    }
    std::unique_ptr<wm::rillwork::DataModel> model(
        groupListItemsModel(source, "DATEADDED", AllItems, testFacts(), LocaleManager::Handle()));
    ASSERT_EQ(model->childCount({}), 5);
    EXPECT_EQ(model->itemType({3}), QString());
    EXPECT_EQ(model->data({3}).typeName(), QString("pav::GroupListItem"));
    EXPECT_FALSE(model->data({0, 0}).isValid());
    EXPECT_FALSE(model->data({7}).isValid());
    EXPECT_EQ(model->itemType({0, 0}), QString());
}

// The groups service names an item by the millisecond it was added and its creator's PIN; the items
// reach a phone in any order (the service lists them, new ones and other members' come after).
TEST_F(GroupListItemsModelTest, DateAddedIsTheOrderTheItemsWereAddedWhateverOrderTheyCameIn) {
    const auto named = [](const char* id, const char* name, const char* status = "Pending") {
        return item({id, name, "", status, "Normal", 0, "", "", false});
    };
    const auto source = SourceList<pav::GroupListItem>::create(
        {named("1700000000300/0b0f0001", "Third"), named("1700000000100/0b0f0001", "Second", "Completed"),
         named("1700000000200/0a0f0001", "Fourth"), named("1700000000100/0a0f0001", "First"), named("x", "Odd")});
    std::unique_ptr<wm::rillwork::DataModel> all(
        groupListItemsModel(source, "DATEADDED", AllItems, testFacts(), LocaleManager::Handle()));
    std::unique_ptr<wm::rillwork::DataModel> open(
        groupListItemsModel(source, "DATEADDED", OutstandingItems, testFacts(), LocaleManager::Handle()));
    EXPECT_EQ(flatNames(*all), "Odd, First, Second, Fourth, Third");
    EXPECT_EQ(flatNames(*open), "Odd, First, Fourth, Third");
    // One added last arrives first; one changed keeps its place.
    source->insertAt(0, named("1700000000400/0a0f0001", "Fifth"));
    source->updateAt(2, named("1700000000100/0b0f0001", "Second", "Pending"));
    EXPECT_EQ(flatNames(*all), "Odd, First, Second, Fourth, Third, Fifth");
    EXPECT_EQ(flatNames(*open), "Odd, First, Second, Fourth, Third, Fifth");
}

TEST_F(GroupListItemsModelTest, FlatFilteredModelFollowsTheItems) {
    const auto source = SourceList<pav::GroupListItem>::create(fiveItems());
    std::unique_ptr<wm::rillwork::DataModel> model(
        groupListItemsModel(source, "DATEADDED", CompletedItems, testFacts(), LocaleManager::Handle()));
    ASSERT_EQ(flatNames(*model), "beta, Echo");
    source->updateAt(2, item({"3", "Carrot", "", "Completed", "Low", 0, "", "", false}));
    EXPECT_EQ(flatNames(*model), "beta, Carrot, Echo");
    source->updateAt(1, item({"2", "beta", "work", "Completed", "Normal", 0, "", "Bob", true}));
    EXPECT_EQ(flatNames(*model), "Carrot, Echo");
}

TEST_F(GroupListItemsModelTest, GroupedModelPathsOfOtherDepths) {
    show("PRIORITY", AllItems);
    EXPECT_TRUE(m_model->itemType({0, 0, 0}).isNull());
    EXPECT_FALSE(m_model->data({0, 0, 0}).isValid());
    EXPECT_FALSE(m_model->data({}).isValid());
}

TEST_F(GroupListItemsModelTest, HeaderIdentity) {
    const GroupListItemFacts facts = testFacts();
    const QList<pav::GroupListItem> items = fiveItems();
    const Header workA = headerForItem(items[0], "HeaderType_Category", facts);
    const Header workD = headerForItem(items[3], "HeaderType_Category", facts);
    const Header workLower = headerForItem(items[1], "HeaderType_Category", facts);
    const Header workAssignee = headerForItem(items[0], "HeaderType_AssignTo", facts);
    const Header otherA = headerForItem(items[0], "HeaderType_Other", facts);
    const Header otherB = headerForItem(items[1], "HeaderType_Other", facts);
    const Header fixed{QString(), QString("HeaderDue")};

    EXPECT_EQ(workA, workD) << "the item is not compared";
    EXPECT_EQ(hash_value(workA), hash_value(workD));
    EXPECT_NE(workA, workLower);
    EXPECT_NE(hash_value(workA), hash_value(workLower)) << "computed headers spread over buckets";
    EXPECT_NE(workA, workAssignee);
    EXPECT_EQ(otherA, otherB) << "no comparator: all alike";
    EXPECT_EQ(hash_value(otherA), hash_value(otherB));
    EXPECT_NE(fixed, workA);
    EXPECT_EQ(fixed, (Header{QString(), QString("HeaderDue")}));
    EXPECT_NE(fixed, (Header{QString(), QString("HeaderPastDue")}));
    EXPECT_NE(fixed, (Header{QString("x"), QString("HeaderDue")}));
    EXPECT_EQ(hash_value(fixed), ::hash_value(QString("HeaderDue")));

    EXPECT_EQ(hash_value(items[0]), ::hash_value(QString("1")));
    EXPECT_EQ(pav::variantOf(workA).typeName(), QString("pav::GroupListItemHeader"));
}

TEST_F(GroupListItemsModelTest, HeadersOfAListFollowIt) {
    auto source = SourceList<pav::GroupListItem>::create(fiveItems());
    const auto headers = groupListItemHeaders(source, "HeaderType_Category", testFacts(), LocaleManager::Handle());
    const auto titles = [&headers] {
        QStringList out;
        for (int i = 0; i < headers->size(); ++i) out << headerTitle(headers->at(i));
        return out.join(", ");
    };
    EXPECT_EQ(titles(), "Home, work, Work, No Category");
    source->insertAt(0, source->at(2));
    EXPECT_EQ(titles(), "Home, work, Work, No Category") << "an equal item changes nothing";
    pav::GroupListItem home = source->at(5);
    home.setCategory("Attic");
    source->updateAt(5, home);
    EXPECT_EQ(titles(), "Attic, work, Work, No Category");
}

TEST_F(GroupListItemsModelTest, FilterCountsFollowTheItems) {
    auto source = SourceList<pav::GroupListItem>::create(fiveItems());
    const GroupListItemCounts counts(source, testFacts());
    const char* const options[] = {"OUTSTANDING", "COMPLETED", "DELETED", "ALL", "ASSIGNEDTOME"};
    const auto texts = [&] {
        QStringList out;
        for (const char* option : options) out << counts.optionText(option);
        return out.join(", ");
    };
    EXPECT_EQ(texts(), "Incomplete (2), Complete (2), Deleted (1), All (5), Assigned to Me (1)");
    EXPECT_TRUE(counts.optionText("DATEADDED").isNull());
    EXPECT_TRUE(counts.offersDeleteCompleted(CompletedItems));
    EXPECT_FALSE(counts.offersDeleteCompleted(AllItems));

    int runs = 0;
    iface::ObservableMonitor monitor(
        [&] {
            ++runs;
            counts.optionText("OUTSTANDING");
        },
        nullptr, QString(), false);
    monitor.evaluate();
    pav::GroupListItem carrot = source->at(2);
    carrot.setStatus("Completed");
    source->updateAt(2, carrot);
    iface::testing::turnLoop();
    EXPECT_EQ(runs, 2) << "a reader of a count runs again when it changes";
    EXPECT_EQ(texts(), "Incomplete (1), Complete (3), Deleted (1), All (5), Assigned to Me (1)");

    source->insertAt(0, item({"6", "Mine", "", "Completed", "Low", 0, "tuqpim://groupContact/0000000A", "", true}));
    EXPECT_EQ(texts(), "Incomplete (1), Complete (3), Deleted (2), All (6), Assigned to Me (2)");
    EXPECT_EQ(counts.items(DeletedItems)->at(0).itemName(), "Mine");

    source->reset({item({"7", "open", "", "Pending", "Low", 0, "", "", false})});
    EXPECT_EQ(texts(), "Incomplete (1), Complete (0), Deleted (0), All (1), Assigned to Me (0)");
    EXPECT_FALSE(counts.offersDeleteCompleted(CompletedItems));
}

// A renamed item keeps its place under its category: the view hears one row updated, whether its
// section holds others or only it.
TEST_F(GroupListItemsModelTest, RenamingAnItemUpdatesOneRow) {
    const struct {
        int index;
        const char* name;
        const char* path;
        const char* rows;
    } cases[] = {
        {0, "Apple", "updated [2,0]", "Home: Echo | work: beta | Work: Apple, delta | No Category: Carrot"},
        {4, "Eagle", "updated [0,0]", "Home: Eagle | work: beta | Work: Alpha, delta | No Category: Carrot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show("CATEGORY", AllItems);
        ASSERT_EQ(rows(), "Home: Echo | work: beta | Work: Alpha, delta | No Category: Carrot");
        pavtest::ModelSignals heard(m_model);
        pav::GroupListItem renamed = m_source->at(c.index);
        renamed.setItemName(c.name);
        m_source->updateAt(c.index, renamed);
        EXPECT_EQ(heard.take(), QStringList{c.path});
        EXPECT_EQ(rows(), c.rows);
    }
}

TEST_F(GroupListItemsModelTest, OneItemsChangeNamesOnlyThatItemsAssignee) {
    QList<pav::GroupListItem> items;
    for (int i = 0; i < 200; ++i) {
        const QByteArray id = QByteArray::number(i);
        const QString uri = QString("tuqpim://groupContact/0000001%1").arg(i % 4);
        items << item({id.constData(), id.constData(), "", "Pending", "Normal", 0, uri, "", false});
    }
    int names = 0;
    GroupListItemFacts facts = testFacts();
    facts.contactName = [&names](const QString& uri) {
        ++names;
        return "Contact " + uri.right(1);
    };
    m_source = SourceList<pav::GroupListItem>::create(items);
    wm::rillwork::DataModel* model =
        groupListItemsModel(m_source, "ASSIGNTO", AllItems, facts, LocaleManager::Handle());
    ASSERT_NE(model, nullptr);
    pavtest::MirroredList view(model);
    ASSERT_EQ(model->childCount({}), 4);

    // Each section tests the item once, and its own header is computed once: not every item's.
    names = 0;
    pav::GroupListItem renamed = m_source->at(7);
    renamed.setItemName("renamed");
    m_source->updateAt(7, renamed);
    EXPECT_LE(names, 4 + 1);
    EXPECT_EQ(view.compare(), QString());

    pav::GroupListItem moved = m_source->at(8);
    moved.setAssignedToContactUri("tuqpim://groupContact/00000019");
    m_source->updateAt(8, moved);
    EXPECT_EQ(view.compare(), QString());
    ASSERT_EQ(model->childCount({}), 5);
    EXPECT_EQ(headerTitle(iface::MapUtil::variantTo<Header>(model->data({4}))), "Contact 9");
    EXPECT_EQ(model->childCount({4}), 1);
}

}  // namespace
}  // namespace pavui
