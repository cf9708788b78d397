// The list check on pictures of lists as their layout drew them: the faults of a list cut at a
// depth (rows no scroll reaches, a chat opened at its oldest or at the last row placed, a row
// scrolled to and not shown) each found and named; sound pictures pass.
#include "platform/rillwork/driver/detail/ListFaults.h"

#include <gtest/gtest.h>

using wm::rillwork::detail::listFaults;
using wm::rillwork::detail::ListPicture;

namespace {

// A list of count rows in a view 1,000 high, that drew rows first to last, the last ending at
// bottom, and placed rows to placed.
ListPicture picture(int count, ListPicture::Target target, int first, int last, int bottom, int placed,
                    bool sticks = false, int targetRow = -1) {
    ListPicture list;
    list.name = QStringLiteral("ListView \"chat\"");
    list.view = QRect(0, 100, 720, 1000);
    list.count = count;
    list.target = target;
    list.targetRow = targetRow;
    list.sticks = sticks;
    list.firstDrawn = first;
    list.lastDrawn = last;
    list.lastBottom = bottom;
    list.lastPlaced = placed;
    return list;
}

// The picture in a view of that height whose shortest row drawn is that high.
ListPicture squeezed(ListPicture list, int height, int row) {
    list.view.setHeight(height);
    list.shortestRow = row;
    return list;
}

TEST(ListFaultsTest, EachWayALongListIsCutIsNamed) {
    struct Case {
        char const* name;
        ListPicture list;
        QString fault;
    } const cases[] = {
        {"a chat that sticks opened at the last row placed, 120 of 400",
         picture(400, ListPicture::End, 110, 119, 1099, 119, true),
         "ListView \"chat\" opens at row 120 of 400, not at its newest"},
        {"a chat that sticks opened at its oldest", picture(230, ListPicture::End, 0, 9, 1099, 9, true),
         "ListView \"chat\" opens at row 10 of 230, not at its newest"},
        {"a list scrolled to its end, short of it", picture(600, ListPicture::End, 110, 119, 1099, 119),
         "ListView \"chat\" was scrolled to its end but shows row 120 of 600 last"},
        {"a row scrolled to beyond the rows placed, the top shown instead",
         picture(600, ListPicture::Row, 0, 9, 1099, 120, false, 450),
         "ListView \"chat\" was scrolled to row 451 of 600 but does not show it"},
        {"rows that stop inside the view", picture(600, ListPicture::Beginning, 510, 519, 700, 519),
         "ListView \"chat\" ends at row 520 of 600: no scroll reaches the rows after it"},
        {"a list squeezed to a strip of a row and a half",
         squeezed(picture(40, ListPicture::Beginning, 0, 1, 159, 2), 120, 80),
         "ListView \"chat\" is squeezed: 120 px high, under 2 rows of 80 px, with 40 rows"},
    };
    for (Case const& c : cases) EXPECT_EQ(listFaults({c.list}), QStringList{c.fault}) << c.name;
}

TEST(ListFaultsTest, SoundListsPass) {
    struct Case {
        char const* name;
        ListPicture list;
    } const cases[] = {
        {"a chat at its newest", picture(10000, ListPicture::End, 9990, 9999, 1099, 9999, true)},
        {"a list at its top that goes on below", picture(600, ListPicture::Beginning, 0, 9, 1099, 10)},
        {"a list shorter than its view", picture(3, ListPicture::End, 0, 2, 400, 2, true)},
        {"a row scrolled to, shown", picture(600, ListPicture::Row, 441, 450, 1099, 451, false, 450)},
        {"the last rows take no room", picture(20, ListPicture::Beginning, 0, 15, 900, 19)},
        {"an empty list", picture(0, ListPicture::End, 0, -1, 100, -1, true)},
        {"a strip with room for two rows", squeezed(picture(40, ListPicture::Beginning, 0, 2, 339, 3), 160, 80)},
        {"a strip showing all its rows",
         [] {
             ListPicture whole = squeezed(picture(2, ListPicture::Beginning, 0, 1, 259, 1), 160, 80);
             whole.whole = true;
             return whole;
         }()},
        {"a full screen showing a bubble taller than it",
         squeezed(picture(400, ListPicture::End, 399, 399, 1099, 399, true), 1000, 1500)},
        {"a strip of rows across",
         [] {
             ListPicture across = squeezed(picture(30, ListPicture::Beginning, 0, 3, 259, 5), 160, 160);
             across.across = true;
             return across;
         }()},
    };
    for (Case const& c : cases) EXPECT_EQ(listFaults({c.list}), QStringList()) << c.name;
}

// A chat over the keyboard shows a strip of its rows; the room comes back once the keyboard goes down.
TEST(ListFaultsTest, AStripTheKeyboardLeavesIsNotSqueezed) {
    ListPicture const strip = squeezed(picture(40, ListPicture::End, 38, 39, 1099, 39, true), 120, 80);
    EXPECT_EQ(listFaults({strip}, 512), QStringList());
    EXPECT_EQ(listFaults({strip}).size(), 1);
}

}  // namespace
