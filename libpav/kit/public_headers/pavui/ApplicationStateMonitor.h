// The application's window states as five observable flags; sleep and wake are also counted as
// background and foreground moves in the usage analytics.
#ifndef PAVUI_APPLICATIONSTATEMONITOR_H
#define PAVUI_APPLICATIONSTATEMONITOR_H

#include "iface/WritableObservableValue.h"

#include <QtCore/QObject>
#include <QtCore/QUrl>

namespace pavui {

class ApplicationStateMonitor : public QObject {
    Q_OBJECT
public:
    // Follows the running application's window signals.
    explicit ApplicationStateMonitor(QObject* parent = nullptr);
    ~ApplicationStateMonitor() override;

    // Each records the read.
    bool isVisible() const { return m_visible.get(); }
    bool isThumbnailed() const { return m_thumbnailed.get(); }
    bool isFullscreen() const { return m_fullscreen.get(); }
    bool isAsleep() const { return m_asleep.get(); }
    bool isAboutToQuit() const { return m_aboutToQuit.get(); }

public slots:
    void onThumbnail();
    void onFullscreen();
    void onInvisible();
    void onAsleep();
    void onAwake();
    void onAboutToQuit();
    void onSwipeDown();
    void onLowMemory();
    void onUrlHandlerInvoked(const QUrl& url);

private:
    using Flag = iface::WritableObservableValue<bool>::Handle;

    Flag m_visible;
    Flag m_thumbnailed;
    Flag m_fullscreen;
    Flag m_asleep;
    Flag m_aboutToQuit;
};

}  // namespace pavui

#endif
