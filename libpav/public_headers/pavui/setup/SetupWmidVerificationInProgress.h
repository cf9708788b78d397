// The setup screen while the core verifies the identity account; a tip when video chat is on.
#ifndef PAVUI_SETUPWMIDVERIFICATIONINPROGRESS_H
#define PAVUI_SETUPWMIDVERIFICATIONINPROGRESS_H

#include "pavui/setup/SetupScreen.h"

namespace pavui {

class AllServices;

class SetupWmidVerificationInProgress : public SetupScreen {
    Q_OBJECT
public:
    explicit SetupWmidVerificationInProgress(const QSharedPointer<AllServices>& services, QObject* parent = nullptr);

private:
    QSharedPointer<AllServices> m_services;
};

}  // namespace pavui

#endif
