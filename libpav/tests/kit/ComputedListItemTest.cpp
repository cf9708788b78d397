// Computed rows on a list view: content computed on a later loop turn and again when what it read
// changes (a burst makes one run), equal rebinds skipped when the row class says so, the selection
// and press highlights, and rows whose services or contexts are missing.
#include "ModelSupport.h"

#include "iface/tests/support.h"
#include "pavui/ComputedListItemManager.h"
#include "pavui/DataModelAdapter.h"
#include "platform/rillwork/Color.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/QmlDocument.h"
#include "platform/rillwork/TextStyle.h"
#include "testing/TestPaths.h"

#include <memory>

namespace pavui {
namespace {

using iface::testing::CellRef;
using iface::testing::SourceList;
using wm::rillwork::Container;
using wm::rillwork::ImageView;

struct Callbacks {
    int calls = 0;
};

// The services and contexts come with the application shell; rows only test them for null.
template <class T>
QSharedPointer<T> standIn() {
    static char st_byte;
    return QSharedPointer<T>(reinterpret_cast<T*>(&st_byte), [](T*) {});
}

class TestRow : public ComputedListItem<Callbacks> {
public:
    static inline QString st_document = QStringLiteral("ComputedRow");
    static inline bool st_sameData = false;
    static inline CellRef st_cell;

    explicit TestRow(const QString& type) : m_madeAs(type) {
        auto* document = wm::rillwork::QmlDocument::create(QUrl("asset:///" + st_document + ".qml"));
        setRoot(document->createRootObject<Container>());
        document->setParent(this);
    }

    int runs = 0;
    QVariant shown;
    QString m_madeAs;

protected:
    void updateContent() override {
        ++runs;
        shown = m_data;
        if (st_cell) st_cell->get();
        if (m_callbacks) ++m_callbacks->calls;
    }
    bool isSameData(const QVariant& oldData, const QVariant& newData) override {
        return st_sameData && oldData == newData;
    }
};

using Manager = ComputedListItemManager<TestRow, Callbacks>;

class ComputedListItemTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        st_previousAssets = qgetenv("PAV_ASSET_DIR");
        qputenv("PAV_ASSET_DIR", QByteArray::fromStdString(pav::testing::sourceDir() + "/libpav/tests/assets"));
    }
    static void TearDownTestSuite() { qputenv("PAV_ASSET_DIR", st_previousAssets); }
    void SetUp() override {
        TestRow::st_document = QStringLiteral("ComputedRow");
        TestRow::st_sameData = false;
        TestRow::st_cell = iface::testing::makeCell();
    }
    void TearDown() override { TestRow::st_cell.reset(); }

    // A list of the given elements shown through a manager with every pointer set (or as given).
    void show(const QVariantList& elements, Manager* manager = nullptr) {
        source = SourceList<QVariant>::create(elements);
        list.resetDataModel();
        list.setListItemProvider(manager ? manager
                                         : new Manager(standIn<AllServices>(), standIn<NavigationContext>(),
                                                       standIn<ActivityContext>(), callbacks));
        list.setDataModel(new pav::DataModelAdapter<QVariant>(source));
    }
    TestRow* row(int i) { return dynamic_cast<TestRow*>(list.rowAt({i})); }

    static inline QByteArray st_previousAssets;
    QSharedPointer<Callbacks> callbacks = QSharedPointer<Callbacks>::create();
    SourceList<QVariant>::Handle source;
    wm::rillwork::ListView list;
};

TEST_F(ComputedListItemTest, ContentIsComputedAfterTheLoopTurnsAndOnceForABurst) {
    show({1, 2});
    ASSERT_TRUE(row(0) && row(1));
    EXPECT_EQ(row(0)->m_madeAs, QString());  // the adapter's items have no type
    EXPECT_EQ(row(0)->runs, 0);
    iface::testing::turnLoop();
    EXPECT_EQ(row(0)->runs, 1);
    EXPECT_EQ(row(1)->shown, QVariant(2));
    EXPECT_EQ(callbacks->calls, 2);
    for (int v = 1; v <= 5; ++v) TestRow::st_cell->set(v);
    iface::testing::turnLoop();
    EXPECT_EQ(row(0)->runs, 2);
    EXPECT_EQ(row(1)->runs, 2);
    source->updateAt(1, 7);
    iface::testing::turnLoop();
    EXPECT_EQ(row(1)->runs, 3);
    EXPECT_EQ(row(1)->shown, QVariant(7));
    EXPECT_EQ(row(0)->runs, 2);
}

TEST_F(ComputedListItemTest, RebindOfEqualData) {
    struct Case {
        const char* name;
        bool sameData;
        QVariant second;
        int runsAfter;
    };
    const Case cases[] = {
        {"equal, row class compares", true, 1, 1},
        {"different, row class compares", true, 2, 2},
        {"equal, template default", false, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRow::st_sameData = c.sameData;
        show({1});
        iface::testing::turnLoop();
        auto* provider = static_cast<Manager*>(list.listItemProvider());
        provider->updateItem(&list, row(0), QString(), {0}, c.second);
        iface::testing::turnLoop();
        EXPECT_EQ(row(0)->runs, c.runsAfter);
    }
    // Two binds before the loop turns make one run.
    TestRow::st_sameData = false;
    show({1});
    auto* provider = static_cast<Manager*>(list.listItemProvider());
    provider->updateItem(&list, row(0), QString(), {0}, 5);
    iface::testing::turnLoop();
    EXPECT_EQ(row(0)->runs, 1);
    EXPECT_EQ(row(0)->shown, QVariant(5));
}

struct Highlights {
    bool selection;
    bool pressed;
    bool isHighlight;
    bool operator==(const Highlights& o) const {
        return selection == o.selection && pressed == o.pressed && isHighlight == o.isHighlight;
    }
};
std::ostream& operator<<(std::ostream& os, const Highlights& h) {
    return os << "selection " << h.selection << " pressed " << h.pressed << " isHighlight " << h.isHighlight;
}

Highlights highlightsOf(TestRow& row) {
    auto* selection = row.findChild<Container*>("highlightContainer")->findChild<ImageView*>("highlight");
    auto* pressed = row.findChild<Container*>("pressedHighlightContainer")->findChild<ImageView*>("pressedHighlight");
    if (selection) {
        EXPECT_EQ(selection->imageSource(), QUrl("asset:///images/listitem/core_listitem_active_9slice.amd"));
        EXPECT_FLOAT_EQ(selection->opacity(), 0.9f);
        EXPECT_EQ(selection->horizontalAlignment(), 3);
        EXPECT_EQ(selection->verticalAlignment(), 3);
    }
    if (pressed) {
        EXPECT_EQ(pressed->imageSource(), QUrl("asset:///images/listitem/core_listitem_pressed_9slice.amd"));
    }
    return {selection != nullptr, pressed != nullptr, row.root()->property("isHighlight").toBool()};
}

// Selection, press and reset one after another on one row.
TEST_F(ComputedListItemTest, SelectionPressAndReset) {
    show({1});
    TestRow& r = *row(0);
    struct Step {
        const char* name;
        std::function<void()> action;
        Highlights expected;
    };
    const Step steps[] = {
        {"select", [&] { list.select({0}, true); }, {true, false, true}},
        {"select again", [&] { r.select(true); }, {true, false, true}},
        {"press", [&] { list.press({0}, true); }, {true, true, true}},
        {"release", [&] { list.press({0}, false); }, {true, false, false}},
        {"deselect", [&] { list.select({0}, false); }, {false, false, false}},
        {"reset selected and activated", [&] { r.reset(true, true); }, {true, false, true}},
        {"press", [&] { r.activate(true); }, {true, true, true}},
        {"reset unselected", [&] { r.reset(false, false); }, {false, true, false}},
        {"release", [&] { r.activate(false); }, {false, false, false}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.action();
        EXPECT_EQ(highlightsOf(r), step.expected);
    }
}

// A chosen row's texts are white on its deep highlight; unchosen, each has its own colour again.
TEST_F(ComputedListItemTest, AChosenRowsTextsReadOnItsHighlight) {
    show({1});
    TestRow& r = *row(0);
    auto* text = r.findChild<wm::rillwork::Label*>("text");
    ASSERT_NE(text, nullptr);
    const wm::rillwork::Color own = wm::rillwork::Color::fromARGB(0xFFCC0000);
    text->textStyle()->setColor(own);
    list.select({0}, true);
    EXPECT_EQ(text->textStyle()->color(), wm::rillwork::Color::White);
    r.select(true);
    list.select({0}, false);
    EXPECT_EQ(text->textStyle()->color(), own);
}

TEST_F(ComputedListItemTest, DisabledRowIgnoresSelectionAndPress) {
    show({1});
    TestRow& r = *row(0);
    r.setEnabled(false);
    r.root()->setProperty("isHighlight", true);
    list.select({0}, true);
    list.press({0}, true);
    EXPECT_EQ(highlightsOf(r), (Highlights{false, false, true}));
    r.setEnabled(true);
    r.select(true);
    r.setEnabled(false);
    r.select(false);
    EXPECT_EQ(highlightsOf(r), (Highlights{true, false, true}));
}

TEST_F(ComputedListItemTest, RowWithoutContainersShowsNoHighlight) {
    TestRow::st_document = QStringLiteral("PlainRow");
    show({1});
    TestRow& r = *row(0);
    r.select(true);
    r.activate(true);
    r.activate(false);
    EXPECT_EQ(r.findChildren<ImageView*>().size(), 0);
    EXPECT_FALSE(r.root()->property("isHighlight").toBool());
}

TEST_F(ComputedListItemTest, MissingServicesOrContexts) {
    struct Case {
        const char* name;
        bool services, navigation, activity;
        bool computes;
    };
    const Case cases[] = {
        {"all given", true, true, true, true},
        {"no services", false, true, true, false},
        {"no activity context", true, true, false, false},
        {"no navigation context", true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        iface::testing::LogCapture log;
        show({1}, new Manager(c.services ? standIn<AllServices>() : nullptr,
                              c.navigation ? standIn<NavigationContext>() : nullptr,
                              c.activity ? standIn<ActivityContext>() : nullptr, nullptr));
        iface::testing::turnLoop();
        EXPECT_EQ(log.count("NULL m_allservices, or context"), c.services && c.navigation && c.activity ? 0 : 1);
        EXPECT_EQ(row(0)->runs, c.computes ? 1 : 0);
    }
}

TEST_F(ComputedListItemTest, EnableMultiSelectMode) {
    show({1});
    iface::testing::LogCapture log;
    EXPECT_FALSE(list.multiSelectHandler()->isActive());
    ASSERT_TRUE(QMetaObject::invokeMethod(row(0), "enableMultiSelectMode"));
    EXPECT_TRUE(list.multiSelectHandler()->isActive());
    EXPECT_EQ(log.count("UserEvent: enableMultiSelectMode"), 1);
}

}  // namespace
}  // namespace pavui
