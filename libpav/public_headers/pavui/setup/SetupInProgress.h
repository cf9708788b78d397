// The setup screen of an ongoing setup: what the core is doing, a tip when video chat is on, and
// "Exit", the way out of a restore or transfer the server never finishes.
#ifndef PAVUI_SETUPINPROGRESS_H
#define PAVUI_SETUPINPROGRESS_H

#include "pavui/setup/SetupScreen.h"

namespace pavui {

class AllServices;

class SetupInProgress : public SetupScreen {
    Q_OBJECT
public:
    SetupInProgress(const QSharedPointer<AllServices>& services, ExitOperation exitOperation,
                    QObject* parent = nullptr);

public slots:
    void handleExitApplication();

private:
    void prv_update();

    QSharedPointer<AllServices> m_services;
    ExitOperation m_exitOperation;
};

}  // namespace pavui

#endif
