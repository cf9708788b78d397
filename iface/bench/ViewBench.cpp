// A filtered and sorted view over 10,000 items: 1,000 single-item changes followed incrementally,
// against building the view afresh after each change, in interleaved rounds with medians. Prints
// one BENCH line on stdout.
#include "iface/FilteredList.h"
#include "iface/SortedList.h"
#include "iface/WritableList.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using List = iface::ObservableList<int, iface::ObservableListImpl<int>>;

constexpr int kItems = 10000;
constexpr int kChanges = 1000;
// Rebuilding is slow; its cost per change is measured on this many changes.
constexpr int kRebuildSamples = 100;

bool even(int v) { return v % 2 == 0; }
bool lessThan(const int& a, const int& b) { return a < b; }

List buildView(const List& source) { return iface::sort<int>(iface::filter<int>(source, even), lessThan); }

QList<int> contents(const List& view) {
    QList<int> out;
    for (int i = 0; i < view->size(); ++i) out.append(view->at(i));
    return out;
}

struct Change {
    int index;
    int value;
};

// Every change keeps an even item even and gives it a new value, so the view has one signal to give.
QList<Change> makeChanges(const QList<int>& items, std::mt19937& rng) {
    QList<Change> changes;
    QList<int> current = items;
    while (changes.size() < kChanges) {
        const int i = static_cast<int>(rng() % kItems);
        if (!even(current[i])) continue;
        int v;
        do v = static_cast<int>(rng() % 1000000) * 2;
        while (v == current[i]);
        current[i] = v;
        changes.append({i, v});
    }
    return changes;
}

int fail(const char* message) {
    std::fprintf(stderr, "iface_bench: %s\n", message);
    return 1;
}

// One round of following every change incrementally; its nanoseconds, or -1 when the view's
// signals or contents are wrong.
qint64 incrementalRound(const QList<int>& items, const QList<Change>& changes) {
    auto source = iface::WritableList<int>::create(items);
    List view = buildView(source);
    int signalCount = 0;
    QObject::connect(view.data(), &iface::ObservableImpl::observableChanged, [&] { ++signalCount; });
    QElapsedTimer timer;
    timer.start();
    for (const Change& c : changes) source->replace(c.index, c.value);
    const qint64 ns = timer.nsecsElapsed();
    if (signalCount != kChanges) return -1;
    QList<int> plain = items;
    for (const Change& c : changes) plain[c.index] = c.value;
    if (contents(buildView(iface::WritableList<int>::create(plain))) != contents(view)) return -1;
    return ns;
}

// One round of rebuilding the view after each of the first changes; its nanoseconds.
qint64 rebuildRound(const QList<int>& items, const QList<Change>& changes) {
    QList<int> plain = items;
    qint64 ns = 0;
    QElapsedTimer timer;
    for (int k = 0; k < kRebuildSamples; ++k) {
        plain[changes[k].index] = changes[k].value;
        timer.restart();
        List fresh = buildView(iface::WritableList<int>::create(plain));
        ns += timer.nsecsElapsed();
    }
    return ns;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::mt19937 rng(42);
    QList<int> items;
    for (int i = 0; i < kItems; ++i) items.append(static_cast<int>(rng() % 2000000));
    const QList<Change> changes = makeChanges(items, rng);

    // Rounds take turns, so that a change of the machine's load hits both alike; medians of the rounds.
    constexpr int kRounds = 7;
    std::vector<double> incremental, rebuild;
    for (int round = 0; round < kRounds; ++round) {
        const qint64 incrementalNs = incrementalRound(items, changes);
        if (incrementalNs < 0) return fail("the incremental view went wrong");
        incremental.push_back(kChanges / (double(incrementalNs) / 1e9));
        rebuild.push_back(kRebuildSamples / (double(rebuildRound(items, changes)) / 1e9));
    }
    const double incrementalPerSecond = median(incremental);
    const double rebuildPerSecond = median(rebuild);
    std::printf("BENCH\tfiltered+sorted view of %d items, %d single-item changes\t%.0f\t%.0f\tchanges/s\t%.1f\n",
                kItems, kChanges, incrementalPerSecond, rebuildPerSecond, incrementalPerSecond / rebuildPerSecond);
    return 0;
}
