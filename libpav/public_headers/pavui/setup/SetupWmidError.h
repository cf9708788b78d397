// The setup screen for an identity service that could not be reached or refused the account:
// "settings" opens the platform's identity settings.
#ifndef PAVUI_SETUPWMIDERROR_H
#define PAVUI_SETUPWMIDERROR_H

#include "pavui/setup/SetupScreen.h"

namespace pavui {

class SetupWmidError : public SetupScreen {
    Q_OBJECT
public:
    explicit SetupWmidError(ExitOperation exitOperation, QObject* parent = nullptr);

public slots:
    void handleOpenSettings();
    void handleExitApplication();

private:
    ExitOperation m_exitOperation;
};

}  // namespace pavui

#endif
