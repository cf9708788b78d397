// A chat's bubble rows as the list view's data model sees them: appending one message to a
// 5,000-message conversation (the indexes it signals and its cost, against rebuilding the rows),
// and reading every row once at 1,000 and 5,000 messages (cost per row). Interleaved rounds,
// medians. Prints BENCH lines on stdout; fails when an append signals more than three indexes or
// costs 1 ms or more, or when reading is not linear.
#include "bubbleBench.h"
#include "iface/QApplicationRealm.h"
#include "iface/Realm.h"
#include "iface/WritableList.h"
#include "pav/Contact.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/bubbles/BubbleList.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using Messages = iface::WritableList<pav::Message>;

constexpr int kMessages = 5000;
constexpr int kSmall = 1000;
constexpr int kAppends = 200;
constexpr int kRounds = 7;

// Every tenth message outgoing.
pav::Message message(int i) { return bubbleBench::text(i, i % 10 != 0, 7); }

QList<pav::Message> messages(int n) {
    QList<pav::Message> out;
    for (int i = 0; i < n; ++i) out << message(i);
    return out;
}

pavui::BubbleList::RowSources sources() { return bubbleBench::sources(true, 5u); }

using bubbleBench::median;

// Nanoseconds per append to a 5,000-message chat whose rows a data model follows; the most
// indexes one append signalled in *signalled.
double appendRound(int* signalled) {
    auto source = Messages::create(messages(kMessages));
    const pavui::BubbleList::Rows rows = pavui::BubbleList::createRows(source, sources());
    QCoreApplication::processEvents();
    pav::DataModelAdapter<pavui::BubbleElement> model(rows);
    int count = 0;
    QObject::connect(&model, &wm::rillwork::DataModel::itemAdded, [&] { ++count; });
    QObject::connect(&model, &wm::rillwork::DataModel::itemUpdated, [&] { ++count; });
    QObject::connect(&model, &wm::rillwork::DataModel::itemRemoved, [&] { ++count; });
    QObject::connect(&model, &wm::rillwork::DataModel::itemsChanged, [&] { count += kMessages; });
    QElapsedTimer timer;
    qint64 ns = 0;
    for (int k = 0; k < kAppends; ++k) {
        count = 0;
        const pav::Message next = message(kMessages + k);
        timer.restart();
        source->append(next);
        ns += timer.nsecsElapsed();
        *signalled = std::max(*signalled, count);
    }
    return double(ns) / kAppends;
}

// Nanoseconds per row of building a chat's rows afresh and reading every one.
double readRound(int n) {
    auto source = Messages::create(messages(n));
    QElapsedTimer timer;
    timer.start();
    const pavui::BubbleList::Rows rows = pavui::BubbleList::createRows(source, sources());
    pav::DataModelAdapter<pavui::BubbleElement> model(rows);
    for (int i = 0; i < n; ++i) model.data({i});
    return double(timer.nsecsElapsed()) / n;
}

int fail(const char* message) {
    std::fprintf(stderr, "libpav_bench: %s\n", message);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    iface::Realm::setDefault(QSharedPointer<iface::Realm>(new iface::QApplicationRealm));
    std::vector<double> append, rebuild, small, large;
    int signalled = 0;
    for (int round = 0; round < kRounds; ++round) {
        append.push_back(appendRound(&signalled));
        rebuild.push_back(readRound(kMessages) * kMessages);
        small.push_back(readRound(kSmall));
        large.push_back(readRound(kMessages));
    }
    const double appendNs = median(append);
    const double rebuildNs = median(rebuild);
    const double smallNs = median(small);
    const double largeNs = median(large);
    std::printf("BENCH\tbubble rows: append to %d messages\t%.0f\t%.0f\tappends/s\t%.1f\n", kMessages, 1e9 / appendNs,
                1e9 / rebuildNs, rebuildNs / appendNs);
    std::printf("BENCH\tbubble rows: read every row, %d against %d messages\t%.0f\t%.0f\trows/s\t%.2f\n", kMessages,
                kSmall, 1e9 / largeNs, 1e9 / smallNs, smallNs / largeNs);
    if (signalled > 3) return fail("an append signalled more than three indexes");
    if (appendNs >= 1e6) return fail("an append cost 1 ms or more");
    if (largeNs > 2 * smallNs) return fail("reading every row is not linear");
    return 0;
}
