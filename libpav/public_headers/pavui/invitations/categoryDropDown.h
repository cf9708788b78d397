// Fills a category drop-down (CategoryUtil::selectedCategoryId reads it back).
#ifndef PAVUI_CATEGORYDROPDOWN_H
#define PAVUI_CATEGORYDROPDOWN_H

#include "pavui/CategoryUtil.h"

namespace pavui {

// Replaces the options with one per category in list order (the default category reads
// "Contacts"), then selects the first one.
void fillCategoryDropDown(const CategoryUtil::Categories& categories, wm::rillwork::DropDown* dropDown,
                          const QSharedPointer<AllServices>& services);

}  // namespace pavui

#endif
