// The setup screen shown while the core's globals or the identity service are not ready.
#ifndef PAVUI_SETUPLOADING_H
#define PAVUI_SETUPLOADING_H

#include "pavui/setup/SetupScreen.h"

namespace pavui {

class AllServices;

class SetupLoading : public SetupScreen {
    Q_OBJECT
public:
    explicit SetupLoading(const QSharedPointer<AllServices>& services, QObject* parent = nullptr);

private:
    QSharedPointer<AllServices> m_services;
};

}  // namespace pavui

#endif
