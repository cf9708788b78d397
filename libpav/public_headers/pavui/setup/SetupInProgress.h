// The setup screen of an ongoing setup: what the core is doing, and a tip when video chat is on.
#ifndef PAVUI_SETUPINPROGRESS_H
#define PAVUI_SETUPINPROGRESS_H

#include "pavui/setup/SetupScreen.h"

namespace pavui {

class AllServices;

class SetupInProgress : public SetupScreen {
    Q_OBJECT
public:
    explicit SetupInProgress(const QSharedPointer<AllServices>& services, QObject* parent = nullptr);

private:
    void prv_update();

    QSharedPointer<AllServices> m_services;
};

}  // namespace pavui

#endif
