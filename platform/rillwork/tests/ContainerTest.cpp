#include "platform/rillwork/Container.h"
#include "platform/rillwork/Label.h"

#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

TEST(ContainerTest, RemoveHandsBackAndRemoveAllDeletes) {
    Container row;
    auto* kept = new Label;
    QPointer<Label> dropped = new Label;
    row.add(kept);
    row.add(dropped);
    EXPECT_EQ(kept->parent(), &row);

    ASSERT_TRUE(row.remove(kept));
    EXPECT_EQ(kept->parent(), nullptr);
    EXPECT_FALSE(row.remove(kept));
    EXPECT_EQ(row.count(), 1);

    // Guarded pointers of a caller rely on removeAll deleting.
    row.removeAll();
    EXPECT_TRUE(dropped.isNull());
    EXPECT_EQ(row.count(), 0);
    delete kept;
}

TEST(ContainerTest, InsertPlacesOrAppendsAndReplaceReports) {
    Container row;
    auto* a = new Label(&row);
    auto* b = new Label;
    auto* c = new Label;
    row.add(a);
    row.insert(0, b);
    row.insert(-1, c);
    row.insert(99, new Label);
    EXPECT_EQ(row.at(0), b);
    EXPECT_EQ(row.at(1), a);
    EXPECT_EQ(row.indexOf(c), 2);
    EXPECT_EQ(row.count(), 4);

    QSignalSpy replaced(&row, &Container::controlReplaced);
    auto* d = new Label;
    row.replace(1, d);
    ASSERT_EQ(replaced.size(), 1);
    EXPECT_EQ(replaced[0][0].value<Control*>(), d);
    EXPECT_EQ(replaced[0][1].value<Control*>(), a);
    EXPECT_EQ(a->parent(), nullptr);
    delete a;

    // A child deleted by someone else leaves the list.
    delete c;
    EXPECT_EQ(row.count(), 3);
}

TEST(ContainerTest, CustomControlOwnsOneRoot) {
    CustomControl bubble;
    QPointer<Container> first = new Container;
    bubble.setRoot(first);
    EXPECT_EQ(first->parent(), &bubble);
    bubble.setRoot(new Container);
    EXPECT_TRUE(first.isNull());
    EXPECT_NE(bubble.root(), nullptr);
}

}  // namespace
