// The section list: headers of keys over their item lists, the order of its signals, its index
// mapper, and a list view mirror that stays equal to it through random changes of keys, map and
// items, with empty sections hidden and shown.
#include "ModelSupport.h"

#include "iface/MapUtil.h"
#include "iface/WritableMap.h"
#include "pavui/SectionList.h"

#include <QtCore/QHash>

namespace pav {
namespace {

using iface::testing::SourceList;
using pavtest::ModelSignals;
using Model = SectionList<QString, QVariant>;

// An item list that can also change in bulk with a mapper of its choice.
class ItemList : public SourceList<QVariant> {
public:
    using Handle = iface::ObservableList<QVariant, ItemList>;
    static Handle create(const QVariantList& items) {
        auto* list = new ItemList;
        list->m_items = items;
        return Handle(list);
    }
    void replace(const QVariantList& items, const QList<int>& newByOld) {
        m_items = items;
        notifyItemsChanged(iface::ObservableListBase::Mapper(new iface::PrecomputedMapper(newByOld)));
    }
};
using ItemSource = ItemList::Handle;

// Keys k0, k1, ... each over its own item list (the map is filled for every name of the pool).
struct Sections {
    Sections(const QList<QVariantList>& contents, bool hide, int pool = 0)
        : keys(SourceList<QString>::create()), map(iface::WritableMap<QString, Model::Items>::create()) {
        for (int k = 0; k < qMax(pool, contents.size()); ++k) {
            const QString key = QStringLiteral("k%1").arg(k);
            lists[key] = ItemList::create(k < contents.size() ? contents[k] : QVariantList());
            map->set(key, Model::Items(lists[key]));
            if (k < contents.size()) keys->append(key);
        }
        const iface::ObservableMap<QString, QString> types(new iface::MapUtil::ConstantMap<QString, QString>("header"));
        model = Model::create(keys, iface::ObservableMap<QString, Model::Items>(map), hide, types);
        owner.reset(model);
    }
    ItemSource operator[](int k) const { return lists.value(QStringLiteral("k%1").arg(k)); }

    SourceList<QString>::Handle keys;
    iface::WritableMap<QString, Model::Items>::Handle map;
    QHash<QString, ItemSource> lists;
    Model* model;
    std::unique_ptr<Model> owner;
};

TEST(SectionList, AnswersForEveryPath) {
    Sections s({{1, 2}, {}, {QStringLiteral("x")}}, true);
    Model& m = *s.model;
    struct Case {
        QVariantList path;
        int childCount;
        QVariant data;
        QString type;
    };
    const Case cases[] = {
        {{}, 2, {}, ""},
        {{0}, 2, "k0", "header"},
        {{1}, 1, "k2", "header"},
        {{0, 1}, 0, 2, "int"},
        {{1, 0}, 0, "x", "QString"},
        {{2}, 0, {}, ""},
        {{-1}, 0, {}, ""},
        {{0, 2}, 0, {}, ""},
        {{0, -1}, 0, {}, ""},
        {{0, 0, 0}, 0, {}, ""},
        {{QStringLiteral("a")}, 0, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(pavtest::pathText(c.path).toStdString());
        EXPECT_EQ(m.childCount(c.path), c.childCount);
        EXPECT_EQ(m.data(c.path), c.data);
        EXPECT_EQ(m.itemType(c.path), c.type);
    }
    EXPECT_TRUE(m.hasChildren({}));
    EXPECT_FALSE(m.hasChildren({0, 0}));
    // Without hiding, the empty section keeps its header and has no children.
    Sections shown({{1, 2}, {}, {QStringLiteral("x")}}, false);
    EXPECT_EQ(shown.model->childCount({}), 3);
    EXPECT_EQ(shown.model->data({1}), QVariant("k1"));
    EXPECT_EQ(shown.model->childCount({1}), 0);
    EXPECT_FALSE(shown.model->hasChildren({1}));
}

// What the view is told, in order: a hidden section's header comes before its first item, a
// section's last item goes before its header, a removed key's items go last one first.
TEST(SectionList, SignalOrders) {
    struct Case {
        const char* name;
        bool hide;
        std::function<void(Sections&)> change;
        QStringList expected;
    };
    const Case cases[] = {
        {"first item of a hidden section", true, [](Sections& s) { s[1]->append(9); }, {"added [1]", "added [1,0]"}},
        {"item of a shown section", true, [](Sections& s) { s[0]->insertAt(0, 9); }, {"added [0,0]"}},
        {"item of an empty shown section", false, [](Sections& s) { s[1]->append(9); }, {"added [1,0]"}},
        {"update", true, [](Sections& s) { s[2]->updateAt(0, 8); }, {"updated [1,0]"}},
        {"last item, hiding", true, [](Sections& s) { s[2]->removeAt(0); }, {"removed [1,0]", "removed [1]"}},
        {"last item, not hiding", false, [](Sections& s) { s[2]->removeAt(0); }, {"removed [2,0]"}},
        {"not the last item", true, [](Sections& s) { s[0]->removeAt(1); }, {"removed [0,1]"}},
        {"key added",
         true,
         [](Sections& s) { s.keys->insertAt(0, "k3"); },
         {"added [0]", "added [0,0]", "added [0,1]"}},
        {"key of an empty section added, hiding", true, [](Sections& s) { s.keys->insertAt(0, "k4"); }, {}},
        {"key of an empty section added", false, [](Sections& s) { s.keys->insertAt(0, "k4"); }, {"added [0]"}},
        {"key removed",
         true,
         [](Sections& s) { s.keys->removeAt(0); },
         {"removed [0,2]", "removed [0,1]", "removed [0,0]", "removed [0]"}},
        {"key of a hidden section removed", true, [](Sections& s) { s.keys->removeAt(1); }, {}},
        {"key updated, same list", true, [](Sections& s) { s.keys->updateAt(2, "k2"); }, {"updated [1]"}},
        {"key updated, another list", true, [](Sections& s) { s.keys->updateAt(2, "k3"); }, {"changed 0"}},
        {"keys in bulk",
         true,
         [](Sections& s) {
             s.keys->reset({"k2", "k0"});
         },
         {"changed 0"}},
        {"map changed", true, [](Sections& s) { s.map->set("k1", Model::Items(s[3])); }, {"changed 0"}},
        {"items in bulk, no mapper", true, [](Sections& s) { s[0]->reset({5}); }, {"changed 0"}},
        {"items in bulk, mapper", true, [](Sections& s) { s[0]->changeKeptSilently(0, 1); }, {"changed 1 mapper"}},
        {"kept item changed",
         true,
         [](Sections& s) { s[0]->changeKeptSilently(0, 7); },
         {"changed 1 mapper", "updated [0,0]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sections s({{1, 2, 3}, {}, {4}, {5, 6}}, c.hide, 5);
        s.keys->removeAt(3);  // k3 stays in the map for the cases that bring it in
        pavtest::MirroredList view(s.model);
        s.owner.release();
        ModelSignals log(s.model);
        c.change(s);
        EXPECT_EQ(log.take(), c.expected);
        EXPECT_EQ(view.compare(), QString());
    }
}

TEST(SectionList, MapperOfOneSectionsBulkChange) {
    struct Case {
        const char* name;
        QVariantList items;
        QList<int> newByOld;
        QList<std::pair<QVariantList, QString>> mapped;
    };
    const Case cases[] = {
        {"all items gone",
         {},
         {-1, -1},
         {{{0}, "[0]"},
          {{0, 0}, "[0,0]"},
          {{1}, "gone 1"},
          {{1, 0}, "gone 0"},
          {{1, 1}, "gone 1"},
          {{2}, "[1]"},
          {{2, 0}, "[1,0]"},
          {{}, "gone -1"},
          {{3}, "gone -1"},
          {{2, -1}, "gone -1"}}},
        {"items swapped", {3, 2}, {1, 0}, {{{1}, "[1]"}, {{1, 0}, "[1,1]"}, {{1, 1}, "[1,0]"}, {{2, 0}, "[2,0]"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sections s({{1}, {2, 3}, {4}}, true);
        ModelSignals log(s.model);
        s[1]->replace(c.items, c.newByOld);
        ASSERT_EQ(log.take(), QStringList({"changed 1 mapper"}));
        for (const auto& [oldPath, expected] : c.mapped)
            EXPECT_EQ(pavtest::mappedText(*log.mapper, oldPath), expected) << pavtest::pathText(oldPath).toStdString();
        // Null outputs are allowed.
        EXPECT_TRUE(log.mapper->newIndexPath(nullptr, nullptr, {0}));
    }
}

TEST(SectionList, ReadsAreTracked) {
    Sections s({{1, 2}}, false);
    auto read = iface::ObservableTracker::track([&] {
        s.model->data({0});
        s.model->childCount({0});
        s.model->data({0, 1});
    });
    EXPECT_TRUE(read->contains(iface::ObservableRef(s.keys.data())));
    EXPECT_TRUE(read->contains(iface::ObservableRef(s[0].data())));
}

// One random change of the keys, the map or a section's items.
void randomSectionChange(Sections& s, std::mt19937& rng, int pool, int& next) {
    const int op = rng() % 20;
    QStringList unused;
    for (int k = 0; k < pool; ++k)
        if (!s.keys->items().contains(QStringLiteral("k%1").arg(k))) unused << QStringLiteral("k%1").arg(k);
    const int n = s.keys->size();
    auto element = [&] { return QVariant(next++); };
    if (op < 2 && !unused.isEmpty()) {
        s.keys->insertAt(rng() % (n + 1), unused[rng() % unused.size()]);
    } else if (op < 4 && n > 0) {
        s.keys->removeAt(rng() % n);
    } else if (op < 5 && n > 0 && !unused.isEmpty()) {
        s.keys->updateAt(rng() % n, unused[rng() % unused.size()]);
    } else if (op < 6) {
        s.keys->bulk(rng, [&] {
            QStringList free;
            for (const QString& key : unused)
                if (!s.keys->items().contains(key)) free << key;
            return free.isEmpty() ? QStringLiteral("k%1").arg(pool) : free.takeAt(rng() % free.size());
        });
    } else if (op < 7) {
        const QString key = QStringLiteral("k%1").arg(rng() % pool);
        s.lists[key] = ItemList::create(rng() % 2 ? QVariantList() : QVariantList{element()});
        s.map->set(key, Model::Items(s.lists[key]));
    } else {
        pavtest::randomStep(*s.lists[QStringLiteral("k%1").arg(rng() % pool)], rng, element);
    }
}

TEST(SectionList, MirrorFollowsRandomChanges) {
    const int pool = 6;
    for (bool hide : {true, false}) {
        for (unsigned seed : {1u, 2u, 3u}) {
            std::mt19937 rng(seed);
            Sections s({{0, 1}, {}, {2}}, hide, pool);
            pavtest::MirroredList view(s.model);
            s.owner.release();
            int next = 10;
            for (int step = 0; step < 400; ++step) {
                randomSectionChange(s, rng, pool, next);
                ASSERT_EQ(view.compare(), QString()) << "hide " << hide << " seed " << seed << " step " << step;
            }
        }
    }
}

}  // namespace
}  // namespace pav
