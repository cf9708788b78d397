// The UI's application object: the platform application, with the invocation router that picks the
// scene and runs cards, the low-memory watcher and the QML set-up before the first document.
#ifndef PAVUI_INVOKABLEAPPLICATION_H
#define PAVUI_INVOKABLEAPPLICATION_H

#include "platform/rillwork/Application.h"
#include "platform/wm/SystemInfo.h"

#include <QtCore/QSharedPointer>

namespace pavui {

class AllServices;
class InvocationRouter;

class InvokableApplication : public wm::rillwork::Application {
    Q_OBJECT
public:
    // The locale manager and its translation exist once this returns.
    InvokableApplication(int& argc, char** argv);
    ~InvokableApplication() override;

    // Shows the main screen for a launch; false for a viewer start-up or an unknown mode.
    bool start(QSharedPointer<AllServices> services, int argc, char** argv);

    InvocationRouter* router() const { return m_router; }

    // The QML types of the documents' modules (idempotent).
    static void registerQmlTypes();

public slots:
    void shutdown();
    void onLowMemory(wm::LowMemoryWarningLevel::Type level);
    void handleFirstQmlGet();

private:
    InvocationRouter* m_router;
    wm::MemoryInfo* m_memoryInfo;
    QSharedPointer<AllServices> m_services;
};

}  // namespace pavui

#endif
