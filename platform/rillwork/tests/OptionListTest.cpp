#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

Option* option(QString text, QVariant value) {
    auto* o = new Option;
    o->setText(text);
    o->setValue(value);
    return o;
}

TEST(OptionListTest, SelectionIsAnnouncedOnChangeAndFollowsRemovals) {
    DropDown sort;
    sort.add(option("Name", 1));
    Option* date = option("Date", 2);
    sort.add(date);
    Option* status = option("Status", 3);
    sort.add(status);
    QSignalSpy changed(&sort, &DropDown::selectedIndexChanged);
    EXPECT_EQ(sort.selectedIndex(), -1);
    EXPECT_FALSE(sort.selectedValue().isValid());

    sort.setSelectedIndex(2);
    sort.setSelectedIndex(2);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(sort.selectedOption(), status);
    EXPECT_TRUE(status->isSelected());
    EXPECT_EQ(sort.selectedValue(), QVariant(3));

    // An option before the selection moves it down with its option.
    ASSERT_TRUE(sort.remove(date));
    EXPECT_EQ(sort.selectedIndex(), 1);
    EXPECT_EQ(sort.selectedOption(), status);
    delete date;

    // Removing the selected option selects none.
    ASSERT_TRUE(sort.remove(status));
    EXPECT_EQ(sort.selectedIndex(), -1);
    EXPECT_EQ(changed.last()[0].toInt(), -1);
    EXPECT_FALSE(status->isSelected());
    delete status;

    sort.setSelectedIndex(5);
    EXPECT_EQ(sort.selectedIndex(), -1);
}

TEST(OptionListTest, AnOptionSelectedAfterItWasAddedBecomesTheSelection) {
    // A document binds "selected"; the binding takes effect once the option is in its list.
    DropDown layout;
    Option* grid = option("Grid", "grid");
    Option* list = option("List", "list");
    layout.add(grid);
    layout.add(list);
    QSignalSpy changed(&layout, &DropDown::selectedIndexChanged);
    list->setSelected(true);
    EXPECT_EQ(layout.selectedOption(), list);
    grid->setSelected(true);
    EXPECT_EQ(layout.selectedOption(), grid);
    EXPECT_FALSE(list->isSelected());
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed.at(1)[0].toInt(), 0);
    grid->setSelected(false);
    EXPECT_EQ(layout.selectedIndex(), -1);
    ASSERT_TRUE(layout.remove(list));
    list->setSelected(true);
    EXPECT_EQ(layout.selectedIndex(), -1) << "a removed option no longer selects";
    delete list;
}

}  // namespace
