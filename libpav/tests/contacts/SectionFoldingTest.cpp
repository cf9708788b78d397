// Folding in the sectioned model where elements change rows: a rebuild that joins two rows, a row
// that collects elements lying apart, and paths past the end, each with where old paths went.
#include "kit/SectionSupport.h"

#include "pavui/contacts/SectionDataModel.h"

namespace pavui {
namespace {

using iface::testing::SourceList;
using pavtest::keyOf;
using pavtest::layout;
using pavtest::ModelSignals;
using pavtest::Row;
using Model = SectionDataModel<Row>;

// Consecutive ids share a row.
bool consecutive(Row element, Row last) { return element.id == last.id + 1; }

TEST(SectionFolding, RowsJoinAndSplitAcrossRebuilds) {
    struct Case {
        const char* name;
        QList<Row> source;
        std::function<void(SourceList<Row>&)> change;
        QString before;
        QString after;
        QList<std::pair<QVariantList, QString>> mapped;
        int childrenOfFirst;
    };
    const Case cases[] = {
        {"a missing element joins two expanded rows: the second row's child moves into the first",
         {{1, "k"}, {2, "k"}, {4, "k"}, {5, "k"}},
         [](SourceList<Row>& s) {
             s.insertAt(2, {3, "k"});
         },
         "1 2|4 5",
         "1 2 3 4 5",
         {{{0}, "[0]"}, {{0, 0}, "[0,0]"}, {{1}, "gone 1"}, {{1, 0}, "[0,3]"}},
         4},
        {"a row collects elements apart with another key between them",
         {{1, "k"}, {7, "m"}, {2, "k"}, {8, "m"}},
         [](SourceList<Row>& s) {
             s.insertAt(4, {3, "k"});
         },
         "1 2|7 8",
         "1 2 3|7 8",
         {{{0, 0}, "[0,0]"}, {{1, 0}, "[1,0]"}},
         2},
        {"the element that tied a row goes: the row splits and the rest opens a collapsed row",
         {{1, "k"}, {2, "k"}, {3, "k"}},
         [](SourceList<Row>& s) { s.removeAt(1); },
         "1 2 3",
         "1|3",
         {{{0}, "[0]"}, {{0, 0}, "gone 0"}, {{0, 1}, "gone 0"}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = SourceList<Row>::create(c.source);
        Model model(source, consecutive, keyOf);
        EXPECT_EQ(layout(model), c.before);
        for (int s = 0; s < model.childCount({}); ++s) model.expand(model.data({s}).value<Section<Row>>());
        ModelSignals log(&model);
        c.change(*source);
        ASSERT_EQ(log.take(), QStringList({"changed 1 mapper"}));
        EXPECT_EQ(layout(model), c.after);
        for (const auto& [oldPath, expected] : c.mapped)
            EXPECT_EQ(pavtest::mappedText(*log.mapper, oldPath), expected) << pavtest::pathText(oldPath).toStdString();
        EXPECT_EQ(model.childCount({0}), c.childrenOfFirst);
        // Paths past the ends answer nothing.
        EXPECT_EQ(model.childCount({9}), 0);
        EXPECT_EQ(model.itemType({9}), "");
        EXPECT_FALSE(model.data({0, 9}).isValid());
        EXPECT_FALSE(model.data({-1}).isValid());
    }
}

}  // namespace
}  // namespace pavui
