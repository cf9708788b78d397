// The setup screen of a finished setup; "Continue" acknowledges it.
#ifndef PAVUI_SETUPCOMPLETE_H
#define PAVUI_SETUPCOMPLETE_H

#include "pavui/SetupScreen.h"

namespace pavui {

class AllServices;

class SetupComplete : public SetupScreen {
    Q_OBJECT
public:
    // "Continue" calls the receiver's slot (a SLOT() text).
    SetupComplete(const QSharedPointer<AllServices>& services, const QObject* receiver, const char* slot,
                  QObject* parent = nullptr);

private:
    QSharedPointer<AllServices> m_services;
};

}  // namespace pavui

#endif
