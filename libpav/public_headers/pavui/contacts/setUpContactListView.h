// Puts the contact list view into stacked or grid form with the matching rows: category headers
// (renderer and menu) and contact rows or cells (renderer and menu). The first filter (all contacts)
// keeps the headers sticky. The list's previous layout and provider are replaced.
#ifndef PAVUI_SETUPCONTACTLISTVIEW_H
#define PAVUI_SETUPCONTACTLISTVIEW_H

#include <QtCore/QSharedPointer>

namespace wm::rillwork {
class ListView;
}

namespace pavui {

class AllServices;
class ContactListPage;

void setUpContactListView(wm::rillwork::ListView* listView, QSharedPointer<AllServices> services, ContactListPage* page,
                          bool grid, int filterIndex);

}  // namespace pavui

#endif
