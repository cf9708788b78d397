// The full-screen dialog of the first-run setup: creates each setup screen on first use and shows
// the one the setup manager asks for. The application menu is off while it exists. UI thread only.
#ifndef PAVUI_SETUPDIALOG_H
#define PAVUI_SETUPDIALOG_H

#include "platform/rillwork/Dialogs.h"

#include "pavui/ReceiverSlot.h"
#include "pavui/setup/SetupScreen.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

namespace pavui {

class ActivityContext;
class AllServices;
class SetupComplete;
class SetupError;
class SetupInProgress;
class SetupLoading;
class SetupRestoreOptions;
class SetupSwitchDevices;
class SetupUpgradeNeeded;
class SetupWmidError;
class SetupWmidVerificationInProgress;

class SetupDialog : public QObject {
    Q_OBJECT
public:
    // The dialog's closed() reaches the receiver's slot.
    SetupDialog(const QSharedPointer<AllServices>& services, const QSharedPointer<ActivityContext>& context,
                const ReceiverSlot<>& onClosed, ExitOperation exitOperation);
    // Closes the dialog without telling the receiver, and turns the menu on again.
    ~SetupDialog() override;

    void showSetupInProgress();
    void showSetupComplete();
    void showRestoreOptions();
    void showSwitchDevices();
    void showSetupError(const QString& errorKey);
    void showUpgradeNeeded();
    void showWmidVerificationInProgress();
    void showLoading();
    void showWmidError();

    wm::rillwork::Dialog* dialog() const { return m_dialog; }
    // The screen shown now, null before the first.
    SetupScreen* currentScreen() const { return m_current; }

public slots:
    void handleSetupComplete();

private:
    template <class T, class Make>
    void prv_show(QSharedPointer<T>& slot, Make make);

    QSharedPointer<AllServices> m_services;
    QSharedPointer<ActivityContext> m_activityContext;
    QPointer<wm::rillwork::Dialog> m_dialog;
    QSharedPointer<SetupInProgress> m_inProgress;
    QSharedPointer<SetupComplete> m_complete;
    QSharedPointer<SetupRestoreOptions> m_restoreOptions;
    QSharedPointer<SetupSwitchDevices> m_switchDevices;
    QSharedPointer<SetupError> m_error;
    QSharedPointer<SetupUpgradeNeeded> m_upgradeNeeded;
    QSharedPointer<SetupWmidVerificationInProgress> m_wmidVerificationInProgress;
    QSharedPointer<SetupLoading> m_loading;
    QSharedPointer<SetupWmidError> m_wmidError;
    QPointer<SetupScreen> m_current;
    ExitOperation m_exitOperation;
};

}  // namespace pavui

#endif
