#include "platform/rillwork/Actions.h"
#include "platform/rillwork/ArrayDataModel.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/testing/ListMirror.h"
#include "platform/rillwork/testing/MirrorRow.h"
#include "platform/rillwork/testing/TreeDataModel.h"

#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <random>

using namespace wm::rillwork;
using wm::rillwork::testing::ListMirror;
using wm::rillwork::testing::MirrorRow;
using wm::rillwork::testing::TreeDataModel;

namespace {

// Chooses the row type from the data, as the app's mappers do.
class ParityMapper : public ListItemTypeMapper {
public:
    QString itemType(QVariant const& data, QVariantList const& indexPath) override {
        if (indexPath.size() == 1 && data.toString().startsWith('H')) return QStringLiteral("header");
        return data.toString().size() % 2 ? QStringLiteral("odd") : QStringLiteral("even");
    }
};

struct RandomScript {
    TreeDataModel& model;
    std::mt19937 random;
    int serial = 0;

    int pick(int n) { return n <= 0 ? 0 : int(random() % unsigned(n)); }
    QVariant nextData(bool header) {
        ++serial;
        return (header ? QStringLiteral("H") : QStringLiteral("i")) + QString(pick(4), QLatin1Char('x')) +
               QString::number(serial);
    }
    // One change of the model; returns false when the model had nothing to change.
    void change() {
        int top = model.topCount();
        switch (pick(6)) {
        case 0:
        case 1: {
            bool header = pick(3) == 0;
            model.insert(QVariantList{pick(top + 1)}, nextData(header), header);
            break;
        }
        case 2: {
            int h = pick(top);
            if (model.isHeader(h)) model.insert(QVariantList{h, pick(model.childCountAt(h) + 1)}, nextData(false));
            break;
        }
        case 3: {
            if (top == 0) break;
            int i = pick(top);
            if (model.isHeader(i) && model.childCountAt(i) > 0 && pick(2))
                model.remove(QVariantList{i, pick(model.childCountAt(i))});
            else
                model.remove(QVariantList{i});
            break;
        }
        default: update();
        }
    }
    void update() {
        int top = model.topCount();
        if (top == 0) return;
        int i = pick(top);
        if (model.isHeader(i) && model.childCountAt(i) > 0 && pick(2))
            model.update(QVariantList{i, pick(model.childCountAt(i))}, nextData(false));
        else
            model.update(QVariantList{i}, nextData(model.isHeader(i)));
    }
};

class ListViewMirror : public ::testing::TestWithParam<std::tuple<unsigned, bool, bool, bool>> {};

// Long lists start with 300 items and are scrolled about, as a layout would draw them.
TEST_P(ListViewMirror, RowsFollowRandomModelChanges) {
    auto [seed, recycle, withMapper, longList] = GetParam();
    ParityMapper mapper;
    ListView list;
    // Parentless model and provider: the list adopts them.
    auto& model = *new TreeDataModel;
    auto* mirror = new ListMirror;
    list.recycle(recycle);
    list.setListItemProvider(mirror);
    if (withMapper) list.setListItemTypeMapper(&mapper);
    list.setDataModel(&model);
    RandomScript script{model, std::mt19937(seed)};
    ListItemTypeMapper* expectedMapper = withMapper ? &mapper : nullptr;
    if (longList) {
        model.beginBatch();
        for (int i = 0; i < 300; ++i) model.insert(QVariantList{i}, script.nextData(i % 40 == 0), i % 40 == 0);
        for (int i = 0; i < 300; i += 40)
            for (int j = 0; j < 5; ++j) model.insert(QVariantList{i, j}, script.nextData(false));
        model.endBatch(DataModelChangeType::Init);
    }

    for (int step = 0; step < 400; ++step) {
        if (longList && script.pick(4) == 0) {
            int const rows = list.rowCount();
            switch (script.pick(4)) {
            case 0: list.scrollToPosition(script.pick(2) ? ScrollPosition::End : ScrollPosition::Beginning); break;
            case 1: list.scrollToItem(list.pathAt(script.pick(rows))); break;
            case 2: list.scrollToItemTop(list.pathAt(script.pick(rows)), script.pick(800) - 400); break;
            default: {
                // A layout draws what the list realised around where it was scrolled to.
                QList<QPair<QVariantList, VisualNode*>> const realized = list.realizedRows();
                if (realized.isEmpty()) break;
                ListScrollTarget const& target = list.scrollTarget();
                int at = target.kind == ListScrollTarget::End ? rows - 1 : list.rowIndexOf(target.path);
                int const from = list.rowIndexOf(realized.first().first);
                int const to = list.rowIndexOf(realized.last().first);
                at = std::clamp(at < 0 ? from : at, from, to);
                int const first = std::max(from, at - script.pick(15));
                int const last = std::min(to, at + script.pick(15));
                list.setShownRows(first, last, first == 0, last == rows - 1);
            }
            }
            ASSERT_LE(list.rows().size(), 120) << "seed " << seed << " step " << step;
        }
        int kind = script.pick(10);
        if (kind < 7) {
            script.change();
        } else {
            model.beginBatch();
            int changes = 1 + script.pick(5);
            bool updatesOnly = kind == 9;
            for (int c = 0; c < changes; ++c) updatesOnly ? script.update() : script.change();
            if (updatesOnly)
                model.endBatch(DataModelChangeType::Update);
            else if (kind == 8)
                model.endBatch(DataModelChangeType::AddRemove, script.pick(2) == 0);
            else
                model.endBatch(script.pick(2) ? DataModelChangeType::AddRemove : DataModelChangeType::Init);
        }
        QString difference = ListMirror::compare(list, model, expectedMapper);
        ASSERT_EQ(difference.toStdString(), "") << "seed " << seed << " step " << step;
        ASSERT_EQ(list.verify().toStdString(), "") << "seed " << seed << " step " << step;
        // Where the list is scrolled to is realised.
        if (list.rowCount() > 0 && list.scrollTarget().kind == ListScrollTarget::End) {
            ASSERT_NE(list.rowAt(list.pathAt(list.rowCount() - 1)), nullptr) << "seed " << seed << " step " << step;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ListViewMirror,
                         ::testing::Combine(::testing::Values(1u, 7u, 42u), ::testing::Bool(), ::testing::Bool(),
                                            ::testing::Bool()));

// A model that counts the items read.
class CountingModel : public ArrayDataModel {
public:
    using ArrayDataModel::ArrayDataModel;
    QVariant data(QVariantList const& indexPath) override {
        ++reads;
        return ArrayDataModel::data(indexPath);
    }
    int reads = 0;
};

// Ten thousand rows: the list makes and reads a screen's worth around where it is scrolled to, and
// lets go of what a layout no longer shows.
TEST(ListViewTest, ALongListMakesAndReadsOnlyTheRowsAroundWhereItIsScrolled) {
    ListView list;
    auto& mirror = *new ListMirror(&list);
    list.setListItemProvider(&mirror);
    auto& model = *new CountingModel(&list);
    for (int i = 0; i < 10000; ++i) model.append(QString("row %1").arg(i));
    list.setDataModel(&model);
    EXPECT_EQ(list.rowCount(), 10000);
    EXPECT_NE(list.rowAt({0}), nullptr);
    EXPECT_EQ(list.rowAt({9999}), nullptr);
    EXPECT_LE(mirror.created(), 30);
    EXPECT_LE(model.reads, 30);

    list.scrollToPosition(ScrollPosition::End);
    EXPECT_NE(list.rowAt({9999}), nullptr);
    EXPECT_EQ(list.rowAt({0}), nullptr) << "the rows far from the view went";
    list.scrollToItem({5000});
    EXPECT_NE(list.rowAt({5000}), nullptr);
    EXPECT_LE(mirror.created(), 30) << "rows of the pool serve again";
    EXPECT_LE(model.reads, 90) << "three screens read";

    // A layout drew 4990 to 5000: the rows near them stay, the others go.
    list.setShownRows(4990, 5000, false, false);
    EXPECT_NE(list.rowAt({4985}), nullptr);
    EXPECT_EQ(list.rowAt({4970}), nullptr);
    EXPECT_EQ(list.verify(), QString());
    EXPECT_EQ(ListMirror::compare(list, model), QString());
}

// A chat: what comes while it shows its end is made at once and shown; what comes while it is
// scrolled back waits until it is shown. Selection and presses belong to rows out of view too.
TEST(ListViewTest, RowsOutOfTheWindowKeepTheirStateAndComeWhenShown) {
    ListView list;
    auto& mirror = *new ListMirror(&list);
    list.setListItemProvider(&mirror);
    list.setStickToEdgePolicy(ListStickToEdgePolicy::End);
    auto& model = *new CountingModel(&list);
    for (int i = 0; i < 5000; ++i) model.append(QString("text %1").arg(i));
    list.setDataModel(&model);
    ASSERT_NE(list.rowAt({4999}), nullptr);
    model.append(QString("text 5000"));
    EXPECT_NE(list.rowAt({5000}), nullptr);
    EXPECT_TRUE(list.isAtEnd());

    list.select({10});
    EXPECT_TRUE(list.isSelected({10}));
    list.scrollToItem({100});
    int const before = model.reads;
    model.append(QString("text 5001"));
    EXPECT_EQ(list.rowAt({5001}), nullptr);
    EXPECT_EQ(model.reads, before) << "nothing read for a row out of view";
    EXPECT_EQ(list.lastScrollTarget(), QVariant(QVariantList{100}));
    model.insert(0, QString("older"));
    EXPECT_TRUE(list.isSelected({11})) << "the choice moves with its row";
    EXPECT_EQ(list.selectionList(), QVariantList{QVariant(QVariantList{11})});
    list.scrollToItem({11});
    EXPECT_TRUE(qobject_cast<MirrorRow*>(list.rowAt({11}))->selected()) << "made, it shows its choice";
    list.selectAll();
    EXPECT_EQ(list.selectionList().size(), 5003);
    EXPECT_EQ(ListMirror::compare(list, model), QString());
}

// A chat at its cap at its end: each text that comes as the oldest goes is that row added and that
// row removed; the rows and the heights known stay right (what a layout takes a new row to take is
// the mean of the heights known of the rows there are), the newest row shown, nothing read again.
TEST(ListViewTest, ARowAddedAtTheEndAsTheFirstGoesKeepsTheRowsAndTheHeightsKnown) {
    ListView list;
    auto& mirror = *new ListMirror(&list);
    list.setListItemProvider(&mirror);
    list.setStickToEdgePolicy(ListStickToEdgePolicy::End);
    auto& model = *new CountingModel(&list);
    for (int i = 0; i < 10000; ++i) model.append(QString("text %1").arg(i));
    list.setDataModel(&model);
    constexpr int width = 300;
    for (int row = 0; row < 10000; row += 7) list.setKnownHeight(row, width, 20 + row % 50);
    list.estimatedHeight(width, 0);
    for (int text = 10000; text < 10050; ++text) {
        int const reads = model.reads;
        model.append(QString("text %1").arg(text));
        model.removeAt(0);
        ASSERT_EQ(list.rowCount(), 10000);
        EXPECT_EQ(model.reads, reads + 1) << "the new row alone read";
        auto* newest = qobject_cast<MirrorRow*>(list.rowAt({9999}));
        ASSERT_NE(newest, nullptr) << text;
        EXPECT_EQ(newest->data().toString(), QString("text %1").arg(text));
        EXPECT_TRUE(list.isAtEnd());
        qint64 sum = 0;
        int known = 0;
        for (int row = 0; row < list.rowCount(); ++row) {
            int const height = list.knownHeight(row, width);
            sum += height >= 0 ? height : 0;
            known += height >= 0 ? 1 : 0;
        }
        int counted = 0;
        ASSERT_EQ(list.knownHeights(width, &counted), sum) << text;
        ASSERT_EQ(counted, known) << text;
        ASSERT_EQ(list.verify(), QString()) << text;
    }
    EXPECT_EQ(ListMirror::compare(list, model), QString());
}

TEST(ListViewTest, MapperKeepsRowsWithoutReadingThemAgain) {
    ListView list;
    auto& model = *new TreeDataModel(&list);
    auto& mirror = *new ListMirror(&list);
    list.setListItemProvider(&mirror);
    model.insert({0}, "a");
    model.insert({1}, "b");
    list.setDataModel(&model);
    auto* b = qobject_cast<MirrorRow*>(list.rowAt({1}));
    ASSERT_NE(b, nullptr);
    int binds = b->binds();

    model.beginBatch();
    model.insert({0}, "new");
    model.endBatch(DataModelChangeType::AddRemove);

    // Same row, moved to [2], not bound again; its recorded path is the old one.
    EXPECT_EQ(list.rowAt({2}), b);
    EXPECT_EQ(b->binds(), binds);
    EXPECT_EQ(b->path(), (QVariantList{1}));
    EXPECT_EQ(ListMirror::compare(list, model).toStdString(), "");
}

TEST(ListViewTest, DroppedRowsServeTheNextRowOfTheirType) {
    ListView list;
    auto& model = *new ArrayDataModel(&list);
    model.append(QVariantList{"a", "b"});
    auto& mirror = *new ListMirror(&list);
    list.setListItemProvider(&mirror);
    list.setDataModel(&model);
    ASSERT_EQ(mirror.created(), 2);
    VisualNode* b = list.rowAt({1});

    model.removeAt(1);
    EXPECT_EQ(list.pooledCount(), 1);
    model.append("c");

    EXPECT_EQ(mirror.created(), 2);
    EXPECT_EQ(list.rowAt({1}), b);
    EXPECT_EQ(qobject_cast<MirrorRow*>(b)->data(), QVariant("c"));
    EXPECT_EQ(list.pooledCount(), 0);
}

TEST(ListViewTest, SelectionFollowsItsRowAndReachesListeners) {
    ListView list;
    auto& model = *new ArrayDataModel(&list);
    model.append(QVariantList{"a", "b", "c"});
    auto& mirror = *new ListMirror(&list);
    list.setListItemProvider(&mirror);
    list.setDataModel(&model);
    QSignalSpy changes(&list, &ListView::selectionChanged);

    list.select({1});
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].toList(), (QVariantList{1}));
    EXPECT_TRUE(qobject_cast<MirrorRow*>(list.rowAt({1}))->selected());

    model.insert(0, "first");
    EXPECT_EQ(list.selectionList(), (QVariantList{QVariant(QVariantList{2})}));
    EXPECT_TRUE(list.isSelected({2}));

    list.selectAll();
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[1][0].toList(), QVariantList());
    EXPECT_TRUE(changes[1][1].toBool());
    EXPECT_EQ(list.selectionList().size(), 4);

    list.clearSelection();
    ASSERT_EQ(changes.size(), 3);
    EXPECT_FALSE(changes[2][1].toBool());
    EXPECT_TRUE(list.selectionList().isEmpty());
    EXPECT_FALSE(qobject_cast<MirrorRow*>(list.rowAt({2}))->selected());
}

TEST(ListViewTest, PressAndTriggerReportTheRow) {
    ListView list;
    auto& model = *new ArrayDataModel(&list);
    model.append("a");
    auto& mirror = *new ListMirror(&list);
    list.setListItemProvider(&mirror);
    list.setDataModel(&model);
    QSignalSpy activation(&list, &ListView::activationChanged);
    QSignalSpy triggered(&list, &ListView::triggered);

    list.press({0}, true);
    EXPECT_TRUE(qobject_cast<MirrorRow*>(list.rowAt({0}))->active());
    list.press({0}, false);
    list.trigger({0});

    ASSERT_EQ(activation.size(), 2);
    EXPECT_TRUE(activation[0][1].toBool());
    EXPECT_FALSE(activation[1][1].toBool());
    ASSERT_EQ(triggered.size(), 1);
    EXPECT_EQ(triggered[0][0].toList(), (QVariantList{0}));
}

// A tap is a finger's press and release, then what the row is for: triggered, or in a list where
// rows are chosen, its selection toggled. Pages learn of the row a user chose from the press.
TEST(ListViewTest, ATapPressesAndReleasesTheRowThenTriggersOrTogglesIt) {
    struct Case {
        char const* name;
        int selectionMode;
        bool multiSelectActive;
        bool selects;
    } const cases[] = {
        {"plain list", ListSelectionMode::Default, false, false},
        {"list of multiple selection", ListSelectionMode::Multiple, false, true},
        {"multi-select handler active", ListSelectionMode::Default, true, true},
    };
    for (Case const& c : cases) {
        ListView list;
        auto& model = *new ArrayDataModel(&list);
        model.append(QVariantList{"a", "b"});
        auto& mirror = *new ListMirror(&list);
        list.setListItemProvider(&mirror);
        list.setDataModel(&model);
        list.setSelectionMode(c.selectionMode);
        list.multiSelectHandler()->setActive(c.multiSelectActive);
        QStringList events;
        QObject::connect(&list, &ListView::activationChanged, [&](QVariantList path, bool active) {
            events << QStringLiteral("active %1 %2").arg(path.value(0).toInt()).arg(active);
        });
        QObject::connect(&list, &ListView::triggered, [&](QVariantList path) {
            events << QStringLiteral("triggered %1").arg(path.value(0).toInt());
        });
        QObject::connect(&list, &ListView::selectionChanged, [&](QVariantList path, bool selected) {
            events << QStringLiteral("selected %1 %2").arg(path.value(0).toInt()).arg(selected);
        });

        list.tap({1});

        QStringList const expected{"active 1 1", "active 1 0", c.selects ? "selected 1 1" : "triggered 1"};
        EXPECT_EQ(events, expected) << c.name;
        EXPECT_FALSE(qobject_cast<MirrorRow*>(list.rowAt({1}))->active()) << c.name;
        EXPECT_EQ(list.isSelected({1}), c.selects) << c.name;
    }
}

// A page may close its list when it learns of the chosen row: the tap ends there.
TEST(ListViewTest, ATapWhoseRowsPageGoesOnPressEndsThere) {
    auto* list = new ListView;
    auto& model = *new ArrayDataModel(list);
    model.append("a");
    list->setDataModel(&model);
    QSignalSpy triggered(list, &ListView::triggered);
    QObject::connect(list, &ListView::activationChanged, list, [list](QVariantList, bool active) {
        if (active) delete list;
    });
    QPointer<ListView> guard(list);
    list->tap({0});
    EXPECT_FALSE(guard);
    EXPECT_EQ(triggered.size(), 0);
}

TEST(ListViewTest, ReplacedModelIsNeitherDeletedNorHeard) {
    QObject page;
    ListView list;
    auto* first = new ArrayDataModel;
    first->append("a");
    list.setDataModel(first);
    EXPECT_EQ(first->parent(), &list);  // adopted
    ASSERT_EQ(list.rows().size(), 1);

    auto& second = *new ArrayDataModel(&page);
    second.append(QVariantList{"x", "y"});
    list.setDataModel(&second);
    EXPECT_EQ(second.parent(), &page);  // a parented model stays with its owner
    QPointer<ArrayDataModel> guard(first);
    first->append("b");
    EXPECT_EQ(list.rows().size(), 2);
    EXPECT_EQ(list.verify().toStdString(), "");
    ASSERT_TRUE(guard);
    // Pages delete the model they replaced themselves.
    delete first;

    list.resetDataModel();
    EXPECT_TRUE(list.rows().isEmpty());
}

TEST(ListViewTest, WithoutProviderRowsAreStandardItemsAndHeaders) {
    ListView list;
    auto& model = *new ArrayDataModel(&list);
    model.append(QVariantList{"plain", QVariantMap{{"title", "mapped"}}});
    list.setDataModel(&model);
    auto* first = qobject_cast<StandardListItem*>(list.rowAt({0}));
    auto* second = qobject_cast<StandardListItem*>(list.rowAt({1}));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->title(), "plain");
    EXPECT_EQ(second->title(), "mapped");
    EXPECT_EQ(first->parent(), &list);
}

// A list that sticks to its end follows the rows added while it shows its end; scrolled to a row,
// any list keeps that row in view while rows come and go before it.
TEST(ListViewTest, TheViewportStaysAtTheEndOrOnItsRow) {
    ListView list;
    EXPECT_TRUE(list.setProperty("stickToEdgePolicy", int(ListStickToEdgePolicy::End)));
    auto& model = *new ArrayDataModel(&list);
    list.setDataModel(&model);
    EXPECT_TRUE(list.isAtEnd());
    model.append(QVariantList{"a", "b"});
    EXPECT_TRUE(list.isAtEnd()) << "it starts at its end";
    model.append("c");
    EXPECT_TRUE(list.isAtEnd());
    EXPECT_EQ(list.lastScrollTarget(), QVariant(int(ScrollPosition::End)));

    list.scrollToItem({1}, ScrollAnimation::None);
    model.append("d");
    EXPECT_FALSE(list.isAtEnd());
    EXPECT_EQ(list.lastScrollTarget(), QVariant(QVariantList{1})) << "scrolled up, it does not move";
    model.insert(0, "first");
    EXPECT_EQ(list.lastScrollTarget(), QVariant(QVariantList{2})) << "its row moved down";
    model.removeAt(0);
    model.removeAt(3);
    model.removeAt(2);
    EXPECT_EQ(list.lastScrollTarget(), QVariant(QVariantList{1}));
    EXPECT_TRUE(list.isAtEnd()) << "its row is the last now";
    model.append("e");
    EXPECT_EQ(list.lastScrollTarget(), QVariant(int(ScrollPosition::End)));

    ListView plain;
    auto& rows = *new ArrayDataModel(&plain);
    plain.setDataModel(&rows);
    rows.append(QVariantList{"a", "b"});
    EXPECT_FALSE(plain.isAtEnd()) << "without the policy a list starts at its beginning";
    plain.scrollToPosition(ScrollPosition::End);
    rows.append("c");
    EXPECT_EQ(plain.lastScrollTarget(), QVariant(int(ScrollPosition::End)));
}

TEST(ListViewTest, DeletedModelDropsTheRows) {
    ListView list;
    {
        ArrayDataModel model;
        model.append("a");
        list.setDataModel(&model);
        ASSERT_EQ(list.rows().size(), 1);
    }
    EXPECT_EQ(list.dataModel(), nullptr);
    EXPECT_TRUE(list.rows().isEmpty());
}

}  // namespace

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/ListHandlers.h"

namespace {

TEST(ListViewTest, ReplacedProviderKeepsLivingAndTheNewOneMakesTheRows) {
    ListView list;
    auto& model = *new ArrayDataModel(&list);
    model.append(QVariantList{"a", "b"});
    QObject page;
    auto* first = new ListMirror(&page);
    list.setListItemProvider(first);
    list.setDataModel(&model);
    ASSERT_EQ(first->created(), 2);

    auto* second = new ListMirror(&page);
    list.setListItemProvider(second);
    EXPECT_EQ(second->created(), 2);
    EXPECT_EQ(list.pooledCount(), 0);  // the old provider's rows serve nobody
    EXPECT_EQ(ListMirror::compare(list, model).toStdString(), "");
    EXPECT_EQ(first->parent(), &page);
}

TEST(ListViewTest, ScrollStateAndMultiSelectHandlers) {
    ListView list;
    ListScrollStateHandler* scroll = ListScrollStateHandler::create(&list);
    EXPECT_EQ(scroll->listView(), &list);
    QSignalSpy atEnd(scroll, &ListScrollStateHandler::atEndChanged);
    QSignalSpy first(scroll, &ListScrollStateHandler::firstVisibleItemChanged);
    scroll->setState(false, false, true, {3});
    scroll->setState(false, false, true, {3});
    EXPECT_EQ(atEnd.size(), 1);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0][0].toList(), (QVariantList{3}));

    MultiSelectHandler* multi = list.multiSelectHandler();
    QSignalSpy active(multi, &MultiSelectHandler::activeChanged);
    auto* remove = new DeleteActionItem;
    remove->setObjectName("deleteSelected");
    multi->addAction(remove);
    EXPECT_EQ(multi->findChild<ActionItem*>("deleteSelected"), remove);
    multi->setActive(true);
    multi->setActive(true);
    EXPECT_EQ(active.size(), 1);
    multi->removeAllActions();
    EXPECT_EQ(multi->actionCount(), 0);
}

// A list's multi-select action is how a user starts choosing rows: every row's context menu offers
// it after the row's own actions, until the list chooses.
TEST(ListViewTest, ARowsContextMenuOffersTheListsMultiSelectActionUntilItChooses) {
    ListView list;
    ArrayDataModel model;
    model.append(QVariantList{"Ann", "Bob"});
    list.setDataModel(&model);
    auto* row = qobject_cast<Control*>(list.rowAt({1}));
    ASSERT_NE(row, nullptr);
    auto* menu = new ContextMenuHandler;
    row->setContextMenuHandler(menu);
    auto* own = new ActionSet;
    own->add(new DeleteActionItem);
    row->addActionSet(own);
    menu->showMenu();
    EXPECT_EQ(menu->shownActionSets(), QList<ActionSet*>{own}) << "no multi-select action, nothing more";

    auto* selectMore = new MultiSelectActionItem;
    list.setMultiSelectAction(selectMore);
    EXPECT_EQ(list.multiSelectAction(), selectMore);
    menu->showMenu();
    ASSERT_EQ(menu->shownActionSets().size(), 2);
    EXPECT_EQ(menu->shownActionSets()[0], own);
    ASSERT_EQ(menu->shownActionSets()[1]->count(), 1);
    EXPECT_EQ(menu->shownActionSets()[1]->at(0), selectMore);
    EXPECT_EQ(selectMore->title(), "Select More");

    menu->hideMenu();
    selectMore->trigger();
    EXPECT_TRUE(list.multiSelectHandler()->isActive());
    EXPECT_TRUE(list.selectionList().isEmpty()) << "triggered with no menu shown, it chooses no row";
    list.multiSelectHandler()->setActive(false);
    menu->showMenu();
    selectMore->trigger();
    menu->hideMenu();
    EXPECT_TRUE(list.multiSelectHandler()->isActive());
    EXPECT_EQ(list.selectionList(), QVariantList{QVariant(QVariantList{1})}) << "from a row's menu, it chooses the row";
    menu->showMenu();
    EXPECT_EQ(menu->shownActionSets(), QList<ActionSet*>{own}) << "while choosing";
    menu->hideMenu();
    list.multiSelectHandler()->cancelAction()->trigger();
    EXPECT_FALSE(list.multiSelectHandler()->isActive()) << "Cancel ends choosing";
    EXPECT_TRUE(list.selectionList().isEmpty()) << "with nothing chosen";

    QPointer<MultiSelectActionItem> replaced(selectMore);
    list.setMultiSelectAction(new MultiSelectActionItem);
    ASSERT_FALSE(replaced.isNull());
    EXPECT_EQ(replaced->parent(), &list) << "the replaced action stays the list's";
    list.multiSelectHandler()->setActive(false);
    replaced->trigger();
    EXPECT_FALSE(list.multiSelectHandler()->isActive()) << "only the set action starts choosing";
    list.setDataModel(nullptr);
}

}  // namespace
