// The setup screen for an account whose PINs do not include this device: "Switch" moves the
// account here.
#ifndef PAVUI_SETUPSWITCHDEVICES_H
#define PAVUI_SETUPSWITCHDEVICES_H

#include "pavui/setup/SetupScreen.h"

namespace pavui {

class AllServices;

class SetupSwitchDevices : public SetupScreen {
    Q_OBJECT
public:
    SetupSwitchDevices(const QSharedPointer<AllServices>& services, ExitOperation exitOperation,
                       QObject* parent = nullptr);

public slots:
    void handleSwitchClicked();
    void handleExitApplication();

private:
    QSharedPointer<AllServices> m_services;
    ExitOperation m_exitOperation;
};

}  // namespace pavui

#endif
