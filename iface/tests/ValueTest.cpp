#include "support.h"

#include "iface/ComputedObservableValue.h"
#include "iface/WritableObservableValue.h"

#include <gtest/gtest.h>

namespace iface {
namespace {

TEST(ObservableValues, WritableSetsOnlyNewValues) {
    auto value = WritableObservableValue<QString>::create("a");
    int notified = 0;
    ObserverFunctorAdapter observer([&] { ++notified; }, nullptr);
    value->addObserver(&observer);
    value->set("a");
    value->set("b");
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(value.get(), "b");
    EXPECT_FALSE(ObservableValue<bool>().get());
    ObservableValue<QString> base = value;  // a handle of the base kind shares the object
    EXPECT_EQ(base.get(), "b");
}

TEST(ObservableValues, ComputedIsLazyAndNotifiesOnce) {
    auto input = WritableObservableValue<int>::create(1);
    int computations = 0;
    auto computed = ComputedObservableValue<int>::create([&] {
        ++computations;
        return input.get() / 2;
    });
    EXPECT_EQ(computations, 0);  // never read, never computed
    int notified = 0;
    ObserverFunctorAdapter observer([&] { ++notified; }, nullptr);
    computed->addObserver(&observer);
    EXPECT_EQ(computed.get(), 0);
    input->set(0);  // same result: nobody told
    EXPECT_EQ(notified, 0);
    input->set(2);
    input->set(4);  // only marks it stale
    EXPECT_EQ(notified, 1);
    const int before = computations;
    input->set(6);
    EXPECT_EQ(computations, before);
    EXPECT_EQ(computed.get(), 3);
    EXPECT_EQ(computations, before + 1);
    EXPECT_EQ(computed->className(), "ComputedObservableValue");
}

TEST(ObservableValues, ReadThroughTheHandleIsTracked) {
    auto value = WritableObservableValue<int>::create(1);
    auto set = ObservableTracker::track([&] { value.get(); });
    EXPECT_EQ(set->size(), 1);
}

TEST(ObservableValues, SetAndSetValueAreOneWrite) {
    auto value = WritableObservableValue<int>::create(1);
    int notified = 0;
    QObject::connect(value.data(), &ObservableImpl::observableChanged, [&] { ++notified; });
    value->setValue(2);
    value->set(2);
    value->set(3);
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(value.get(), 3);
}

}  // namespace
}  // namespace iface
