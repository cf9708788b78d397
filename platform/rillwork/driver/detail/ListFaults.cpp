#include "platform/rillwork/driver/detail/ListFaults.h"

#include <algorithm>

namespace wm::rillwork::detail {

QStringList listFaults(QList<ListPicture> const& lists, int keyboard) {
    QStringList faults;
    for (ListPicture const& list : lists) {
        if (list.count == 0) continue;
        int const last = list.count - 1;
        if (list.target == ListPicture::End && list.lastPlaced < last) {
            if (list.sticks)
                faults << QStringLiteral("%1 opens at row %2 of %3, not at its newest")
                              .arg(list.name)
                              .arg(list.lastDrawn + 1)
                              .arg(list.count);
            else
                faults << QStringLiteral("%1 was scrolled to its end but shows row %2 of %3 last")
                              .arg(list.name)
                              .arg(list.lastDrawn + 1)
                              .arg(list.count);
            continue;
        }
        if (list.target == ListPicture::Row && list.targetRow >= 0 && list.targetRow <= last &&
            (list.targetRow < list.firstDrawn || list.targetRow > list.lastPlaced)) {
            faults << QStringLiteral("%1 was scrolled to row %2 of %3 but does not show it")
                          .arg(list.name)
                          .arg(list.targetRow + 1)
                          .arg(list.count);
            continue;
        }
        // A list with more rows than it shows, in a strip under a few rows high once the keyboard
        // is down: what heads it took its room.
        int const row = std::min(list.shortestRow, listRowHeight);
        if (!list.whole && !list.across && row > 0 && list.view.height() + keyboard < leastRowsShown * row) {
            faults << QStringLiteral("%1 is squeezed: %2 px high, under %3 rows of %4 px, with %5 rows")
                          .arg(list.name)
                          .arg(list.view.height())
                          .arg(leastRowsShown)
                          .arg(row)
                          .arg(list.count);
            continue;
        }
        // Rows that stop inside the view while the model holds more: no scroll brings those.
        if (list.lastDrawn >= 0 && list.lastBottom < list.view.bottom() && list.lastPlaced < last)
            faults << QStringLiteral("%1 ends at row %2 of %3: no scroll reaches the rows after it")
                          .arg(list.name)
                          .arg(list.lastPlaced + 1)
                          .arg(list.count);
    }
    return faults;
}

}  // namespace wm::rillwork::detail
