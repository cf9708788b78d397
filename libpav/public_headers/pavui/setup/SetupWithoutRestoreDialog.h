// The confirmation of a setup without restore: "Continue" skips the restore and takes the identity
// account's first and last name as the display name. Deletes itself (later) when its dialog closes.
#ifndef PAVUI_SETUPWITHOUTRESTOREDIALOG_H
#define PAVUI_SETUPWITHOUTRESTOREDIALOG_H

#include "pavui/ReceiverSlot.h"
#include "platform/rillwork/Dialogs.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pavui {

class AllServices;

class SetupWithoutRestoreDialog : public QObject {
    Q_OBJECT
public:
    // The dialog's closed() reaches the receiver's slot.
    SetupWithoutRestoreDialog(const QSharedPointer<AllServices>& services, const ReceiverSlot<>& onClosed);
    ~SetupWithoutRestoreDialog() override;

    wm::rillwork::Dialog* dialog() const { return m_dialog; }
    // "first last", or the one that is not empty, each trimmed; empty when both are.
    static QString displayName(const QString& first, const QString& last);

public slots:
    void onContinue();
    void onCancel();

private:
    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::Dialog> m_dialog;
};

}  // namespace pavui

#endif
