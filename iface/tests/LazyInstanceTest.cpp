#include "support.h"

#include "iface/LazyInstance.h"

#include <gtest/gtest.h>

namespace iface {
namespace {

using testing::Cell;
using testing::CellRef;

TEST(LazyInstance, MakesAgainOnlyAfterTheLastHandleWent) {
    int made = 0;
    LazyInstance<Cell> holder([&] {
        ++made;
        return CellRef(new Cell(made));
    });
    CellRef first = holder.get();
    CellRef again = holder.get();
    EXPECT_EQ(first, again);
    EXPECT_EQ(made, 1);
    first.reset();
    again.reset();  // the holder keeps nothing alive
    CellRef next = holder.get();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(next->get(), 2);
}

TEST(LazyInstance, WithoutFactoryThrows) {
    LazyInstance<Cell> holder;
    EXPECT_THROW(holder.get(), boost::bad_function_call);
}

}  // namespace
}  // namespace iface
