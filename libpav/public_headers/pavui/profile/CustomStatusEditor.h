// The sheet of the user's own status messages: lists the editable entries of the core's status
// list, adds one (busy or not), edits an entry's text in place, switches its busy flag and deletes
// it with an "Undo" toast. Only requests go out; the list shows what the core answers.
#ifndef PAVUI_CUSTOMSTATUSEDITOR_H
#define PAVUI_CUSTOMSTATUSEDITOR_H

#include "iface/ObservableListImpl.h"
#include "pav/StatusManager.h"
#include "pav/StatusType.h"
#include "platform/rillwork/Dialogs.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

namespace wm::rillwork {
class Sheet;
}

namespace pavui {

class ActivityContext;
class AllServices;
class NavigationContext;
class SmartTextField;

// The editor hands its rows none.
struct CustomStatusEditorCallbacks {};

class CustomStatusEditor : public QObject {
    Q_OBJECT
public:
    CustomStatusEditor(QSharedPointer<AllServices> services, QSharedPointer<NavigationContext> navigationContext,
                       QSharedPointer<ActivityContext> activityContext, QObject* parent = nullptr);
    ~CustomStatusEditor() override;

    wm::rillwork::Sheet* sheet() const { return m_sheet; }
    SmartTextField* newStatusField() const { return m_field; }
    // A positive id that no entry of the list holds.
    static int unusedStatusId(const pav::StatusManager::List& statuses);

public slots:
    void onStatusAdded(QString text);
    void onAddStatusClicked();

private:
    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::Sheet> m_sheet;
    SmartTextField* m_field = nullptr;
    pav::StatusManager::List::Handle m_statuses;
    iface::ObservableList<pav::StatusType> m_editable;
};

}  // namespace pavui

#endif
