// A filtered and sorted view over 10,000 items: 1,000 single-item changes followed incrementally,
// against building the view afresh after each change. Prints one BENCH line on stdout.
#include "iface/FilteredList.h"
#include "iface/SortedList.h"
#include "iface/WritableList.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <cstdio>
#include <random>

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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::mt19937 rng(42);
    QList<int> items;
    for (int i = 0; i < kItems; ++i) items.append(static_cast<int>(rng() % 2000000));
    const QList<Change> changes = makeChanges(items, rng);

    // Incremental: the view follows each change of the source.
    auto source = iface::WritableList<int>::create(items);
    List view = buildView(source);
    int signalCount = 0;
    QObject::connect(view.data(), &iface::ObservableImpl::observableChanged, [&] { ++signalCount; });
    QElapsedTimer timer;
    timer.start();
    for (const Change& c : changes) source->replace(c.index, c.value);
    const qint64 incrementalNs = timer.nsecsElapsed();
    if (signalCount != kChanges) return fail("a change did not give exactly one signal");

    // Rebuild each time: the same changes on a plain list, the view built afresh after each.
    QList<int> plain = items;
    qint64 rebuildNs = 0;
    QList<int> rebuilt;
    for (int k = 0; k < kChanges; ++k) {
        plain[changes[k].index] = changes[k].value;
        if (k < kRebuildSamples) {
            timer.restart();
            List fresh = buildView(iface::WritableList<int>::create(plain));
            rebuildNs += timer.nsecsElapsed();
        }
    }
    rebuilt = contents(buildView(iface::WritableList<int>::create(plain)));
    if (rebuilt != contents(view)) return fail("the incremental view differs from the rebuilt one");

    const double incrementalPerSecond = kChanges / (incrementalNs / 1e9);
    const double rebuildPerSecond = kRebuildSamples / (rebuildNs / 1e9);
    std::printf("BENCH\tfiltered+sorted view of %d items, %d single-item changes\t%.0f\t%.0f\tchanges/s\t%.1f\n",
                kItems, kChanges, incrementalPerSecond, rebuildPerSecond, incrementalPerSecond / rebuildPerSecond);
    return 0;
}
