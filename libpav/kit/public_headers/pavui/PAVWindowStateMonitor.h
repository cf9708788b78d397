// Tells the core whether the UI is visible, hidden or closed, and asks it to clear its
// notifications when the application comes to the front while visible.
#ifndef PAVUI_PAVWINDOWSTATEMONITOR_H
#define PAVUI_PAVWINDOWSTATEMONITOR_H

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>

namespace pavui {

class AllServices;

class PAVWindowStateMonitor : public QObject {
    Q_OBJECT
public:
    // Starts the three monitors at once: the first run sends the current visibility.
    explicit PAVWindowStateMonitor(const QSharedPointer<AllServices>& services);
    ~PAVWindowStateMonitor() override;

    // "windowState" with the key name of the state ("" for a number outside the enumeration).
    void sendWindowState(int state);

private:
    void onVisibilityChanged();
    void onForegroundChanged();
    void onQuitting();

    QSharedPointer<AllServices> m_services;
};

}  // namespace pavui

#endif
