#include "support.h"

#include "iface/FilteredList.h"
#include "iface/LazyLoader.h"
#include "iface/ObserverFunctorAdapter.h"
#include "iface/WritableList.h"

#include <gtest/gtest.h>

namespace iface {
namespace {

using testing::turnLoop;
using Loader = LazyLoader<QString, QString>;
using Value = LazyLoaderValue<QString, QString>;

struct Fixture {
    Fixture()
        : loader(new Loader(QStringLiteral("?"), Realm::getDefault(), [this](QList<QString> keys) {
              requests << keys;
              return accept;
          })) {}
    QList<QList<QString>> requests;
    bool accept = true;
    QExplicitlySharedDataPointer<Loader> loader;
};

TEST(LazyLoader, BatchesLookupsOfOneTurn) {
    Fixture f;
    f.loader->setBatchSize(2);
    auto a = f.loader->get("a");
    auto again = f.loader->get("a");
    auto b = f.loader->get("b");
    auto c = f.loader->get("c");
    EXPECT_EQ(a, again);
    EXPECT_EQ(a.get(), "?");
    EXPECT_EQ(a->state(), Value::Pending);
    turnLoop();
    ASSERT_EQ(f.requests, QList<QList<QString>>({{"a", "b"}}));  // one outstanding batch at a time
    f.loader->set("a", "A");
    f.loader->settle();
    EXPECT_EQ(a.get(), "A");
    EXPECT_EQ(a->state(), Value::Loaded);
    EXPECT_EQ(b->state(), Value::NotFound);
    turnLoop();
    EXPECT_EQ(f.requests.last(), QList<QString>({"c"}));
}

TEST(LazyLoader, RefusedBatchWaitsAndRequeueAndReload) {
    Fixture f;
    f.accept = false;
    auto a = f.loader->get("a");
    turnLoop();
    EXPECT_EQ(f.requests.size(), 1);
    f.accept = true;
    f.loader->scheduleFlush();
    turnLoop();
    EXPECT_EQ(f.requests.size(), 2);
    f.loader->requeue();
    f.loader->scheduleFlush();
    turnLoop();
    EXPECT_EQ(f.requests.size(), 3);
    f.loader->set("a", "A");
    f.loader->settle();
    int notified = 0;
    ObserverFunctorAdapter observer([&] { ++notified; }, nullptr);
    a->addObserver(&observer);
    f.loader->reload("a");
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(a->state(), Value::Pending);
}

TEST(LazyLoader, HoldsValuesWeakly) {
    Fixture f;
    {
        auto a = f.loader->get("a");
        EXPECT_EQ(f.loader->keys(), QList<QString>({"a"}));
    }
    EXPECT_TRUE(f.loader->keys().isEmpty());
    turnLoop();
    EXPECT_TRUE(f.requests.isEmpty());  // nobody wants it any more
}

// Only the filter holds the value it read: its answer must survive the re-evaluation it causes.
TEST(LazyLoader, AFilterKeepsTheLookupItReadAcrossItsReevaluation) {
    Fixture f;
    const auto keys = WritableList<QString>::create({"a"});
    const auto loader = f.loader;
    const auto notFound =
        filter<QString>(keys, [loader](const QString& key) { return loader->get(key)->state() == Value::NotFound; });
    EXPECT_EQ(notFound.size(), 0);
    turnLoop();
    ASSERT_EQ(f.requests.size(), 1);
    f.loader->settle();
    EXPECT_EQ(notFound.size(), 1);
    turnLoop();
    EXPECT_EQ(f.requests.size(), 1);
}

}  // namespace
}  // namespace iface
