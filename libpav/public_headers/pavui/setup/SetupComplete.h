// The setup screen of a finished setup; "Continue" acknowledges it.
#ifndef PAVUI_SETUPCOMPLETE_H
#define PAVUI_SETUPCOMPLETE_H

#include "pavui/ReceiverSlot.h"
#include "pavui/setup/SetupScreen.h"

namespace pavui {

class AllServices;

class SetupComplete : public SetupScreen {
    Q_OBJECT
public:
    // "Continue" calls the receiver's slot.
    SetupComplete(const QSharedPointer<AllServices>& services, const ReceiverSlot<>& onContinue,
                  QObject* parent = nullptr);

private:
    QSharedPointer<AllServices> m_services;
};

}  // namespace pavui

#endif
