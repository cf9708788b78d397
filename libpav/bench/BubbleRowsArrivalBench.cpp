// A chat's bubble rows while its records arrive one by one, as when a long history is loaded: the
// rows are a lazy list over the chat's message numbers and a store of records, and a view redraws
// each row it is told about (every row on a reset). Per record at 450 and 2,000 messages: rows
// redrawn (against every row) and cost. Interleaved rounds, medians. Prints BENCH lines on stdout; fails when a record
// redraws more than three rows or the cost per record grows with the chat.
#include "bubbleBench.h"
#include "iface/LazyTransformedObservableListImpl.h"
#include "iface/QApplicationRealm.h"
#include "iface/Realm.h"
#include "iface/WritableList.h"
#include "iface/WritableMap.h"
#include "pav/Contact.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/bubbles/BubbleList.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using Numbers = iface::WritableList<qint64>;
using Records = iface::WritableMap<qint64, pav::Message>;

constexpr int kSmall = 450;
constexpr int kLarge = 2000;
constexpr int kRounds = 5;

pav::Message record(qint64 number) { return bubbleBench::text(number, number % 2 == 0, 2); }

pavui::BubbleList::RowSources sources() { return bubbleBench::sources(false, 1u); }

using bubbleBench::median;

// Nanoseconds per record arriving in a chat of n placeholders whose every row a view has drawn;
// the rows redrawn per record in *redrawn.
double arrivalRound(int n, double* redrawn) {
    QList<qint64> numbers;
    for (int i = 1; i <= n; ++i) numbers << i;
    const auto records = Records::create();
    const auto messages = iface::LazyTransformedObservableListImpl<qint64, pav::Message>::create(
        Numbers::create(numbers), iface::ObservableMap<qint64, pav::Message>(records.data()));
    const pavui::BubbleList::Rows rows = pavui::BubbleList::createRows(messages, sources());
    pav::DataModelAdapter<pavui::BubbleElement> model(rows);
    qint64 drawn = 0;
    const auto draw = [&](int i) {
        model.data({i});
        ++drawn;
    };
    for (int i = 0; i < n; ++i) draw(i);
    QObject::connect(&model, &wm::rillwork::DataModel::itemUpdated, [&](QVariantList path) { draw(path[0].toInt()); });
    QObject::connect(&model, &wm::rillwork::DataModel::itemsChanged, [&] {
        for (int i = 0; i < n; ++i) draw(i);
    });
    drawn = 0;
    QElapsedTimer timer;
    timer.start();
    for (qint64 number = 1; number <= n; ++number) records->set(number, record(number));
    const qint64 ns = timer.nsecsElapsed();
    *redrawn = double(drawn) / n;
    return double(ns) / n;
}

int fail(const char* message) {
    std::fprintf(stderr, "libpav_arrival_bench: %s\n", message);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    iface::Realm::setDefault(QSharedPointer<iface::Realm>(new iface::QApplicationRealm));
    std::vector<double> small, large;
    double redrawn = 0;
    for (int round = 0; round < kRounds; ++round) {
        double r = 0;
        small.push_back(arrivalRound(kSmall, &r));
        large.push_back(arrivalRound(kLarge, &r));
        redrawn = std::max(redrawn, r);
    }
    const double smallNs = median(small);
    const double largeNs = median(large);
    std::printf("BENCH\tbubble rows: records arriving, %d against %d messages\t%.0f\t%.0f\trecords/s\t%.2f\n", kLarge,
                kSmall, 1e9 / largeNs, 1e9 / smallNs, smallNs / largeNs);
    std::printf("BENCH\tbubble rows: rows redrawn per arriving record, against a reset of %d\t%.2f\t%d\trows\t%.0f\n",
                kLarge, redrawn, kLarge, kLarge / std::max(redrawn, 1.0));
    if (redrawn > 3) return fail("a record redrew more than three rows");
    if (largeNs > 2 * smallNs) return fail("the cost per record grows with the chat");
    return 0;
}
