// The rows of the move-to-category layer: one per category, in the categories' order, each a map
// {"category": the category, "currentId": the id all moved contacts share, or -1}. Each column
// keeps the values of the 150 categories read most recently; rows past the end are empty.
#ifndef PAVUI_MOVETOCATEGORYROWS_H
#define PAVUI_MOVETOCATEGORYROWS_H

#include "iface/ObservableListImpl.h"
#include "iface/TableDataProvider.h"
#include "pav/Category.h"

#include <QtCore/QList>
#include <QtCore/QVariant>

namespace wm::rillwork {
class Control;
}

namespace pavui {

using CategoryRows = iface::TableDataProvider<pav::Category>::Handle;

// The id the contacts share; -1 when two differ or there are none.
int sharedCategoryId(const QList<int>& categoryIds);
CategoryRows moveToCategoryRows(const iface::ObservableList<pav::Category>& categories, int currentId);

// A control that prefers, and grows no larger than, a square of the size.
void setMaxAndPreferredSize(wm::rillwork::Control* control, int size);

}  // namespace pavui

#endif
