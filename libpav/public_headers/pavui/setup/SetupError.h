// The setup screen of an error: a heading, an error line and a description for the error key, a
// "retry" for the two errors the user can mend by choosing another restore source, and "exit".
#ifndef PAVUI_SETUPERROR_H
#define PAVUI_SETUPERROR_H

#include "pavui/setup/SetupScreen.h"

namespace pavui {

class AllServices;

class SetupError : public SetupScreen {
    Q_OBJECT
public:
    SetupError(const QSharedPointer<AllServices>& services, const QString& errorKey, ExitOperation exitOperation,
               QObject* parent = nullptr);

    // Shows the texts of the new key at once.
    void setErrorKey(const QString& errorKey);

public slots:
    void handleExitApplication();
    void handleRetrySetup();

private:
    void prv_update();

    QSharedPointer<AllServices> m_services;
    QString m_errorKey;
    ExitOperation m_exitOperation;
};

}  // namespace pavui

#endif
