// What the contact list's rows and headers use of the page that owns the list: its services and
// contexts, its contact list view and its ways to open a profile and the group picker. The page
// outlives its rows.
#ifndef PAVUI_CONTACTLISTPAGE_H
#define PAVUI_CONTACTLISTPAGE_H

#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/ReceiverSlot.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace wm::rillwork {
class ListView;
}

namespace pavui {

class AllServices;
class ViewProfileParams;

class ContactListPage {
public:
    virtual ~ContactListPage() = default;

    virtual QSharedPointer<AllServices> services() const = 0;
    virtual SpActivityContext activityContext() const = 0;
    virtual SpNavigationContext navigationContext() const = 0;
    virtual wm::rillwork::ListView* contactListView() const = 0;
    virtual void openProfile(SpNavigationContext navigationContext, const ViewProfileParams& params) = 0;
    // Opens the picker of groups to invite the contact with the PIN to.
    virtual void openGroupPicker(const QString& contactPin, const ReceiverSlot<QStringList>& onSelected) = 0;
};

}  // namespace pavui

#endif
