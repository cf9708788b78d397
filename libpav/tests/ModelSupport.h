// Shared by the data model tests: a record element, the model's signals as text, and a list view
// whose rows mirror what it was told (the oracle: its rows must equal the model after each step).
#ifndef LIBPAV_TESTS_MODELSUPPORT_H
#define LIBPAV_TESTS_MODELSUPPORT_H

#include "iface/iEqual.h"
#include "iface/tests/listsupport.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/testing/ListMirror.h"

#include <QtCore/QMetaType>
#include <QtCore/QStringList>

namespace pavtest {

// An implicitly shared record as the data layer hands out: equal by content.
struct Row {
    int id = 0;
    QString text;
    bool operator==(const Row& other) const { return id == other.id && text == other.text; }
};
inline std::size_t hash_value(const Row& row) { return boost::hash<int>()(row.id) ^ ::hash_value(row.text); }

inline QString pathText(const QVariantList& path) {
    QStringList parts;
    for (const QVariant& index : path) parts << index.toString();
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

// "added [1,0]", "updated [0]", "removed [2]", "changed 1"; the last mapper is kept.
class ModelSignals {
public:
    explicit ModelSignals(wm::rillwork::DataModel* model) {
        using wm::rillwork::DataModel;
        QObject::connect(model, &DataModel::itemAdded, &m_context,
                         [this](QVariantList p) { lines << QStringLiteral("added ") + pathText(p); });
        QObject::connect(model, &DataModel::itemUpdated, &m_context,
                         [this](QVariantList p) { lines << QStringLiteral("updated ") + pathText(p); });
        QObject::connect(model, &DataModel::itemRemoved, &m_context,
                         [this](QVariantList p) { lines << QStringLiteral("removed ") + pathText(p); });
        QObject::connect(model, &DataModel::itemsChanged, &m_context,
                         [this](wm::rillwork::DataModelChangeType::Type type,
                                QSharedPointer<wm::rillwork::DataModel::IndexMapper> m) {
                             lines << QStringLiteral("changed %1%2").arg(type).arg(m ? " mapper" : "");
                             mapper = m;
                         });
    }
    QStringList take() {
        QStringList out;
        out.swap(lines);
        return out;
    }
    QStringList lines;
    QSharedPointer<wm::rillwork::DataModel::IndexMapper> mapper;

private:
    QObject m_context;
};

// Where the mapper sends an old path: the new path, or "gone r" with the replacement index.
inline QString mappedText(const wm::rillwork::DataModel::IndexMapper& mapper, const QVariantList& oldPath) {
    QVariantList newPath;
    int replacement = -2;
    if (mapper.newIndexPath(&newPath, &replacement, oldPath)) return pathText(newPath);
    return QStringLiteral("gone %1").arg(replacement);
}

// One random change of a source list: anywhere, in bulk with and without a mapper, or a kept
// element changed behind a mapper.
template <class T, class Make>
void randomStep(iface::testing::SourceList<T>& s, std::mt19937& rng, Make make) {
    const int n = s.size();
    const int op = rng() % 12;
    if (op < 3 || n == 0)
        s.insertAt(rng() % (n + 1), make());
    else if (op < 5)
        s.removeAt(rng() % n);
    else if (op < 7)
        s.updateAt(rng() % n, make());
    else if (op < 9)
        s.bulk(rng, make);
    else if (op < 10)
        s.changeKeptSilently(rng() % n, make());
    else {
        QList<T> items;
        const int m = rng() % 8;
        for (int i = 0; i < m; ++i) items.append(make());
        s.reset(items);
    }
}

// A list view showing the model through mirror rows; the model stays the caller's.
class MirroredList {
public:
    explicit MirroredList(wm::rillwork::DataModel* model) {
        // Parented, so that the list adopts neither.
        m_mirror.setParent(&m_owner);
        m_list.setListItemProvider(&m_mirror);
        model->setParent(&m_owner);
        m_list.setDataModel(model);
        m_model = model;
    }
    ~MirroredList() { m_list.setDataModel(nullptr); }
    QString compare() { return wm::rillwork::testing::ListMirror::compare(m_list, *m_model); }
    wm::rillwork::ListView& list() { return m_list; }

private:
    QObject m_owner;
    wm::rillwork::testing::ListMirror m_mirror;
    wm::rillwork::ListView m_list;
    wm::rillwork::DataModel* m_model;
};

}  // namespace pavtest

Q_DECLARE_METATYPE(pavtest::Row)

#endif
