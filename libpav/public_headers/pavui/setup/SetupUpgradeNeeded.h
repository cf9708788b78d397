// The setup screen for a core that needs a newer application: "Upgrade" opens the store.
#ifndef PAVUI_SETUPUPGRADENEEDED_H
#define PAVUI_SETUPUPGRADENEEDED_H

#include "pavui/setup/SetupScreen.h"

namespace pavui {

class AllServices;

class SetupUpgradeNeeded : public SetupScreen {
    Q_OBJECT
public:
    SetupUpgradeNeeded(const QSharedPointer<AllServices>& services, ExitOperation exitOperation,
                       QObject* parent = nullptr);

public slots:
    void handleUpgradeClicked();
    void handleExitApplication();

private:
    QSharedPointer<AllServices> m_services;
    ExitOperation m_exitOperation;
};

}  // namespace pavui

#endif
