// Confirms the deletion of contacts, optionally putting them on the ignore list (the toggle
// "ignore", unchecked at first: its description says which the user chose), sends one
// "contactRemove" per contact and reports the count in a toast. Open once constructed; deletes
// itself when the dialog closes.
#ifndef PAVUI_DELETECONTACTDIALOG_H
#define PAVUI_DELETECONTACTDIALOG_H

#include "platform/rillwork/Dialogs.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>

namespace wm::rillwork {
class AbstractToggleButton;
}

namespace pavui {

class ActivityContext;
class AllServices;

class DeleteContactDialog : public QObject {
    Q_OBJECT
public:
    DeleteContactDialog(QSharedPointer<ActivityContext> activityContext, QSharedPointer<AllServices> services,
                        const QStringList& userUris, QObject* parent = nullptr);

    wm::rillwork::Dialog* dialog() const { return m_dialog; }

private slots:
    void onDelete();

private:
    void prv_updateTexts();
    wm::rillwork::AbstractToggleButton* prv_ignoreToggle() const;

    QSharedPointer<ActivityContext> m_activityContext;
    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::Dialog> m_dialog;
    QStringList m_userUris;
};

}  // namespace pavui

#endif
