// The first-run setup on the UI side: runs the setup decision whenever one of its inputs changes
// and shows the matching screen in the setup dialog; emits setupComplete() once the user has
// acknowledged a finished setup. A "goAway" from the core (the account moved to another device)
// holds until the core's pipe is opened again. UI thread only.
#ifndef PAVUI_SETUPMANAGER_H
#define PAVUI_SETUPMANAGER_H

#include "pavui/setup/SetupProcedure.h"
#include "pavui/setup/SetupScreen.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace iface {
class ObservableMonitor;
}

namespace pavui {

class ActivityContext;
class AllServices;
class SetupDialog;

class SetupManager : public QObject {
    Q_OBJECT
public:
    SetupManager(const QSharedPointer<AllServices>& services, const QSharedPointer<ActivityContext>& context,
                 ExitOperation exitOperation);
    ~SetupManager() override;

    // The dialog shown now; null before the first screen and after an acknowledged setup.
    SetupDialog* dialog() const { return m_dialog.data(); }

signals:
    void setupComplete();

public slots:
    void handleSetupComplete();

private:
    class Inputs;

    void prv_run();
    void prv_apply(const SetupProcedure::Outcome& outcome);
    void prv_sendCredentials();
    SetupDialog* prv_dialog();

    QSharedPointer<AllServices> m_services;
    QSharedPointer<ActivityContext> m_activityContext;
    QSharedPointer<iface::ObservableMonitor> m_monitor;
    QSharedPointer<SetupDialog> m_dialog;
    ExitOperation m_exitOperation;
    // One "onError" event per loss of a pipe.
    bool m_pipeErrorReported = false;
    // The user acknowledged the completed setup.
    bool m_acknowledged = false;
    // The credentials sent to the core since its pipe last opened.
    QString m_sentCredentials;
};

}  // namespace pavui

#endif
