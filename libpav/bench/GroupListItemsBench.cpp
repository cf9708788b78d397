// A shared list of 2,000 items grouped by category, as the items page's list view sees it: the
// cost of one item's change reaching the section model (and the rows it signals) against
// building the section model afresh and reading every row. Interleaved rounds, medians. Prints
// BENCH lines on stdout; fails when a change signals more than two rows or costs more than a
// twentieth of a rebuild.
#include "iface/QApplicationRealm.h"
#include "iface/Realm.h"
#include "iface/WritableList.h"
#include "pav/GroupListItem.h"
#include "pavui/groups/groupListItemsModel.h"
#include "platform/rillwork/DataModel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Items = iface::WritableList<pav::GroupListItem>;

constexpr int kItems = 2000;
constexpr int kCategories = 40;
constexpr int kChanges = 100;
constexpr int kRounds = 5;

pav::GroupListItem item(int i, int version = 0) {
    pav::GroupListItem it;
    it.setItemId(QString::number(i));
    it.setItemName(QStringLiteral("item %1 v%2").arg(i).arg(version));
    it.setStatus(i % 3 == 0 ? QStringLiteral("Completed") : QStringLiteral("Pending"));
    it.setPriority(i % 2 ? QStringLiteral("Normal") : QStringLiteral("High"));
    it.setCategory(QStringLiteral("category %1").arg(i % kCategories));
    it.setDueDate(i % 5 ? 1781092800 + i * 3600 : 0);
    return it;
}

QList<pav::GroupListItem> items() {
    QList<pav::GroupListItem> out;
    for (int i = 0; i < kItems; ++i) out << item(i);
    return out;
}

pavui::GroupListItemFacts facts() {
    pavui::GroupListItemFacts f;
    f.selfPin = [] { return QStringLiteral("0000000A"); };
    f.selfName = [] { return QStringLiteral("Me"); };
    f.contactName = [](const QString&) { return QString(); };
    f.now = [] { return QDateTime::fromSecsSinceEpoch(1781092800); };
    return f;
}

wm::rillwork::DataModel* model(const iface::ObservableList<pav::GroupListItem>& source) {
    return pavui::groupListItemsModel(source, QStringLiteral("CATEGORY"), pavui::AllItems, facts(),
                                      pavui::LocaleManager::Handle());
}

// Every header and row once, as the list view reads them.
int readAll(wm::rillwork::DataModel& m) {
    int rows = 0;
    for (int h = 0, n = m.childCount({}); h < n; ++h) {
        m.data({h});
        for (int i = 0, k = m.childCount({h}); i < k; ++i, ++rows) m.data({h, i});
    }
    return rows;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Nanoseconds of building the section model and reading every row.
double rebuildRound() {
    auto source = Items::create(items());
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<wm::rillwork::DataModel> m(model(source));
    QCoreApplication::processEvents();
    readAll(*m);
    return double(timer.nsecsElapsed());
}

// Nanoseconds per change of one item's name until the model has told it and the changed row is
// read again; the most rows one change signalled in *signalled.
double changeRound(int* signalled) {
    auto source = Items::create(items());
    std::unique_ptr<wm::rillwork::DataModel> m(model(source));
    QCoreApplication::processEvents();
    readAll(*m);
    int count = 0;
    QVariantList last;
    QObject::connect(m.get(), &wm::rillwork::DataModel::itemAdded, [&](QVariantList p) { ++count, last = p; });
    QObject::connect(m.get(), &wm::rillwork::DataModel::itemUpdated, [&](QVariantList p) { ++count, last = p; });
    QObject::connect(m.get(), &wm::rillwork::DataModel::itemRemoved, [&](QVariantList) { ++count; });
    QObject::connect(m.get(), &wm::rillwork::DataModel::itemsChanged, [&] { count += kItems; });
    QElapsedTimer timer;
    qint64 ns = 0;
    for (int k = 0; k < kChanges; ++k) {
        count = 0;
        const int index = (k * 37) % kItems;
        timer.restart();
        source->replace(index, item(index, k + 1));
        QCoreApplication::processEvents();
        if (!last.isEmpty()) m->data(last);
        ns += timer.nsecsElapsed();
        *signalled = std::max(*signalled, count);
    }
    return double(ns) / kChanges;
}

int fail(const char* message) {
    std::fprintf(stderr, "libpav_list_items_bench: %s\n", message);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    iface::Realm::setDefault(QSharedPointer<iface::Realm>(new iface::QApplicationRealm));
    std::vector<double> change, rebuild;
    int signalled = 0;
    for (int round = 0; round < kRounds; ++round) {
        change.push_back(changeRound(&signalled));
        rebuild.push_back(rebuildRound());
    }
    const double changeNs = median(change);
    const double rebuildNs = median(rebuild);
    std::printf("BENCH\tlist items by category: one change in %d items\t%.0f\t%.0f\tchanges/s\t%.1f\n", kItems,
                1e9 / changeNs, 1e9 / rebuildNs, rebuildNs / changeNs);
    std::printf("BENCH\tlist items by category: rows signalled by one change\t%d\n", signalled);
    if (signalled > 2) return fail("a change signalled more than two rows");
    if (changeNs * 20 > rebuildNs) return fail("a change cost more than a twentieth of a rebuild");
    return 0;
}
