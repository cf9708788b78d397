// What a drawn list must not do, found from what its layout recorded: rows its model holds that no
// scroll reaches (the rows stop inside the view before the list's last), a list scrolled to its
// end that does not show its last row (a list that sticks to its end, a chat, opened anywhere but
// at its newest row), a list scrolled to a row that it does not show, a list squeezed: showing
// part of its rows in less than two rows' height, the keyboard's room given back (a user lowers
// it; what heads the list does not go). One line each, naming the list.
#ifndef WM_RILLWORK_DETAIL_LISTFAULTS_H
#define WM_RILLWORK_DETAIL_LISTFAULTS_H

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace wm::rillwork::detail {

// One list as its layout drew it; rows by their number in the list's walking order.
struct ListPicture {
    QString name;
    QRect view;
    int count = 0;
    // Where the list was scrolled to: its end (a list that sticks to its end and was never
    // scrolled is there), a row (its number in target), else its beginning.
    enum Target { Beginning, End, Row };
    Target target = Beginning;
    int targetRow = -1;
    bool sticks = false;
    // The rows drawn in the view, first to last (first > last when none), where the last's bottom
    // went, and the last row the layout placed (drawn or taking no room).
    int firstDrawn = 0;
    int lastDrawn = -1;
    int lastBottom = 0;
    int lastPlaced = -1;
    // Whether it showed all its rows, whether they go across (beside each other, past the view's
    // sides), and the height of the shortest row drawn (0 when none was).
    bool whole = false;
    bool across = false;
    int shortestRow = 0;
};

// A list showing part of its rows needs room for this many of them at least; a row taller than a
// list row of one line (a long bubble) counts as one of that height.
inline constexpr int leastRowsShown = 2;
inline constexpr int listRowHeight = 100;

// keyboard: the height the on-screen keyboard takes from the screen while it is up, else 0.
QStringList listFaults(QList<ListPicture> const& lists, int keyboard = 0);

}  // namespace wm::rillwork::detail

#endif
