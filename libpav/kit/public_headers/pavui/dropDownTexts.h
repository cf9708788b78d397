// The texts drop-downs show for statuses and categories.
#ifndef PAVUI_DROPDOWNTEXTS_H
#define PAVUI_DROPDOWNTEXTS_H

#include <QtCore/QString>

namespace pav {
class Category;
}
namespace wm::rillwork {
class DropDown;
}

namespace pavui {

// "Available" and "Busy" translated, any other text unchanged.
QString statusDisplayText(const QString& text);
// "Contacts" translated for the default category, else its name.
QString categoryDisplayName(const pav::Category& category, int defaultCategoryId);
// An option with the display name and the category's id as value.
void addCategoryOption(const pav::Category& category, wm::rillwork::DropDown* dropDown, int defaultCategoryId);

}  // namespace pavui

#endif
