// The sectioned updates model: how elements fall into sections, expanding and collapsing, the
// mapper of a rebuild, and a list view mirror that stays equal to it through random changes of the
// source with sections expanded and collapsed between them.
#include "kit/SectionSupport.h"

#include "pavui/contacts/SectionDataModel.h"
#include "pavui/replaceDataModel.h"

#include <QtCore/QPointer>

namespace pavui {
namespace {

using iface::testing::SourceList;
using pavtest::keyOf;
using pavtest::layout;
using pavtest::ModelSignals;
using pavtest::Row;
using Model = SectionDataModel<Row>;

// Rows a, b, c ... with ids 1, 2, 3 ... and the given section keys.
QList<Row> rows(const QStringList& keys) {
    QList<Row> out;
    for (int i = 0; i < keys.size(); ++i) out.append(Row{i + 1, keys[i]});
    return out;
}
bool always(Row, Row) { return true; }

TEST(SectionDataModel, ElementsFallIntoSections) {
    struct Case {
        const char* name;
        QStringList keys;
        Model::SameSection same;
        QString expected;
    };
    const Case cases[] = {
        {"empty source", {}, always, ""},
        {"empty keys stand alone", {"", "", ""}, always, "1|2|3"},
        {"one key", {"k", "k", "k"}, always, "1 2 3"},
        {"a key across another", {"k", "m", "k"}, always, "1 3|2"},
        {"test fails: a new section", {"k", "k"}, [](Row, Row) { return false; }, "1|2"},
        // 3 is tested against the latest section of k (2's), not against 1's.
        {"latest section of the key", {"k", "k", "k"}, [](Row e, Row last) { return last.id != 1; }, "1|2 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model model(SourceList<Row>::create(rows(c.keys)), c.same, keyOf);
        EXPECT_EQ(layout(model), c.expected);
        EXPECT_TRUE(model.hasChildren({}));
    }
}

TEST(SectionDataModel, AnswersForEveryPath) {
    Model model(SourceList<Row>::create(rows({"k", "m", "k"})), always, keyOf);
    const Section<Row> first = model.data({0}).value<Section<Row>>();
    EXPECT_STREQ(model.data({0}).typeName(), "pavui::Section<pavtest::Row>");
    EXPECT_EQ(first.model, &model);
    EXPECT_EQ(model.childCount({0}), 0);
    model.expand(first);
    struct Case {
        QVariantList path;
        int childCount;
        QString type;
        int element;  // id of elementAt, 0 for none
    };
    const Case cases[] = {
        {{}, 2, "", 0},
        {{0}, 1, "SectionHeader", 1},
        {{1}, 0, "SectionHeader", 2},
        {{0, 0}, 0, "pavtest::Row", 3},
        {{1, 0}, 0, "", 0},
        {{2}, 0, "", 0},
        {{-1}, 0, "", 0},
        {{0, 1}, 0, "", 0},
        {{0, 0, 0}, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(pavtest::pathText(c.path).toStdString());
        EXPECT_EQ(model.childCount(c.path), c.childCount);
        EXPECT_EQ(model.itemType(c.path), c.type);
        EXPECT_EQ(model.elementAt(c.path).id, c.element);
        if (c.path.size() == 2) {
            EXPECT_EQ(model.data(c.path).isValid(), c.element != 0);
        }
    }
    EXPECT_FALSE(model.data({}).isValid());
    EXPECT_EQ(model.data({0, 0}), QVariant::fromValue(Row{3, "k"}));
}

TEST(SectionDataModel, ExpandAndCollapseOnce) {
    Model model(SourceList<Row>::create(rows({"m", "k", "k", "k"})), always, keyOf);
    ModelSignals log(&model);
    const Section<Row> section = model.data({1}).value<Section<Row>>();
    struct Step {
        bool expand;
        QStringList expected;
        bool expanded;
    };
    const Step steps[] = {
        {true, {"added [1,0]", "added [1,1]"}, true},
        {true, {}, true},
        {false, {"removed [1,1]", "removed [1,0]"}, false},
        {false, {}, false},
    };
    for (const Step& step : steps) {
        step.expand ? model.expand(section) : model.collapse(section);
        EXPECT_EQ(log.take(), step.expected);
        EXPECT_EQ(model.isExpanded(section), step.expanded);
        EXPECT_EQ(model.childCount({1}), step.expanded ? 2 : 0);
    }
    // A section of another model is not this model's to expand.
    Model other(SourceList<Row>::create(rows({"m", "k", "k", "k"})), always, keyOf);
    other.expand(section);
    EXPECT_EQ(other.childCount({1}), 0);
}

// After one change of the source: where old paths went, and which sections are expanded.
TEST(SectionDataModel, RebuildMapsElementsByValue) {
    struct Case {
        const char* name;
        std::function<void(SourceList<Row>&)> change;
        QList<std::pair<QVariantList, QString>> mapped;
        QString layout;
        QList<bool> expanded;
    };
    // Before each change: sections 1 2 3 (k, expanded) | 4 (m) | 5 6 (n, collapsed).
    const Case cases[] = {
        {"element before the expanded header",
         [](SourceList<Row>& s) {
             s.insertAt(0, {9, "x"});
         },
         {{{0}, "[1]"}, {{0, 0}, "[1,0]"}, {{0, 1}, "[1,1]"}, {{1}, "[2]"}},
         "9|1 2 3|4|5 6",
         {false, true, false, false}},
        {"header gone",
         [](SourceList<Row>& s) { s.removeAt(3); },
         {{{1}, "gone 1"}, {{0}, "[0]"}, {{2}, "[1]"}},
         "1 2 3|5 6",
         {true, false}},
        {"new header of the expanded section",
         [](SourceList<Row>& s) {
             s.insertAt(0, {8, "k"});
         },
         {{{0}, "gone 0"}, {{0, 0}, "gone 0"}, {{1}, "[1]"}},
         "8 1 2 3|4|5 6",
         {false, false, false}},
        // 2 heads a new, collapsed section: 2 is on the other level now, 3 in a collapsed section.
        {"head gone, its children under a collapsed header",
         [](SourceList<Row>& s) { s.removeAt(0); },
         {{{0, 0}, "gone 0"}, {{0, 1}, "gone 0"}, {{1}, "[1]"}},
         "2 3|4|5 6",
         {false, false, false}},
        {"changed element",
         [](SourceList<Row>& s) {
             s.updateAt(2, {3, "x"});
         },
         {{{0, 0}, "[0,0]"}, {{0, 1}, "gone 0"}, {{1}, "[2]"}},
         "1 2|3|4|5 6",
         {true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = SourceList<Row>::create({{1, "k"}, {2, "k"}, {3, "k"}, {4, "m"}, {5, "n"}, {6, "n"}});
        Model model(source, always, keyOf);
        model.expand(model.data({0}).value<Section<Row>>());
        ModelSignals log(&model);
        c.change(*source);
        ASSERT_EQ(log.take(), QStringList({"changed 1 mapper"}));
        for (const auto& [oldPath, expected] : c.mapped)
            EXPECT_EQ(pavtest::mappedText(*log.mapper, oldPath), expected) << pavtest::pathText(oldPath).toStdString();
        EXPECT_EQ(pavtest::mappedText(*log.mapper, {7}), "gone -1");
        EXPECT_EQ(layout(model), c.layout);
        QList<bool> expanded;
        for (int s = 0; s < model.childCount({}); ++s)
            expanded << model.isExpanded(model.data({s}).value<Section<Row>>());
        EXPECT_EQ(expanded, c.expanded);
    }
}

// A section that vanished is forgotten: when its header comes back, it is collapsed.
TEST(SectionDataModel, VanishedSectionIsForgotten) {
    auto source = SourceList<Row>::create({{1, "k"}, {2, "k"}});
    Model model(source, always, keyOf);
    model.expand(model.data({0}).value<Section<Row>>());
    source->removeAt(0);
    source->insertAt(0, {1, "k"});
    EXPECT_EQ(layout(model), "1 2");
    EXPECT_EQ(model.childCount({0}), 0);
}

TEST(SectionDataModel, MirrorFollowsRandomChangesAndExpansion) {
    const QStringList keys{"", "a", "b"};
    auto same = [](Row e, Row last) { return (e.id + last.id) % 3 != 0; };
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 rng(seed);
        auto source = SourceList<Row>::create();
        auto* model = new Model(source, same, keyOf);
        pavtest::MirroredList view(model);
        int next = 1;
        for (int step = 0; step < 400; ++step) {
            const int sections = model->childCount({});
            if (rng() % 4 == 0 && sections > 0) {
                const auto section = model->data({int(rng() % sections)}).value<Section<Row>>();
                rng() % 3 ? model->expand(section) : model->collapse(section);
            } else {
                pavtest::randomStep(*source, rng, [&] { return Row{next++, keys[rng() % keys.size()]}; });
            }
            ASSERT_EQ(view.compare(), QString()) << "seed " << seed << " step " << step;
        }
    }
}

TEST(SectionDataModel, ReplacedModelsGo) {
    auto source = SourceList<Row>::create(rows({"k", "k"}));
    wm::rillwork::ListView list;
    QList<QPointer<QObject>> made;
    for (int i = 0; i < 100; ++i) {
        auto* model = Model::create(source, always, keyOf);
        EXPECT_EQ(model->parent(), nullptr);
        made << model;
        pav::replaceDataModel(list, model);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int live = 0;
    for (const auto& model : made) live += model ? 1 : 0;
    EXPECT_EQ(live, 1);
    EXPECT_EQ(list.dataModel(), made.last());
    // A model another object owns stays.
    QObject owner;
    auto* owned = Model::create(source, always, keyOf);
    owned->setParent(&owner);
    pav::replaceDataModel(list, owned);
    pav::replaceDataModel(list, Model::create(source, always, keyOf));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(owned->parent(), &owner);
}

}  // namespace
}  // namespace pavui
