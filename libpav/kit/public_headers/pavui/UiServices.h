// The UI-side managers every page reaches through the services bundle. The application state
// monitor is made with the holder; the others on the first call of their getter, once per holder.
// None has a Qt parent: each lives as long as the last shared pointer to it. UI thread only.
#ifndef PAVUI_UISERVICES_H
#define PAVUI_UISERVICES_H

#include "pavui/LocaleManager.h"

#include <QtCore/QSharedPointer>

namespace pav {
class FileSystemManager;
}

namespace pavui {

class ApplicationStateMonitor;
class CoreStartWatch;
class NetworkManager;
class TimestampManager;
class UILayoutManager;
class UIStyleManager;
class VideoChatManager;
class VkbManager;
class WMIDManager;

class UiServices {
public:
    static QSharedPointer<UiServices> create();

    UiServices();
    // Releases the managers in reverse order of the fields: layout first, identity last.
    ~UiServices();
    UiServices(const UiServices&) = delete;
    UiServices& operator=(const UiServices&) = delete;

    QSharedPointer<ApplicationStateMonitor> applicationStateMonitor() const { return m_applicationStateMonitor; }
    // The process-wide locale manager; not held here.
    LocaleManager::Handle localeManager() const;
    QSharedPointer<pav::FileSystemManager> fileSystemManager();
    QSharedPointer<NetworkManager> networkManager();
    QSharedPointer<CoreStartWatch> coreStartWatch();
    QSharedPointer<VkbManager> vkbManager();
    // Follows the locale manager's handler of the system locale and clock format.
    QSharedPointer<TimestampManager> timestampManager();
    QSharedPointer<UIStyleManager> uiStyleManager();
    QSharedPointer<UILayoutManager> uiLayoutManager();
    QSharedPointer<VideoChatManager> videoChatManager();
    // With the application state monitor and the group of the application's main window.
    QSharedPointer<WMIDManager> wmidManager();

private:
    template <class T, class Make>
    static QSharedPointer<T> prv_lazy(QSharedPointer<T>& field, Make make);

    QSharedPointer<WMIDManager> m_wmidManager;
    QSharedPointer<ApplicationStateMonitor> m_applicationStateMonitor;
    QSharedPointer<VideoChatManager> m_videoChatManager;
    QSharedPointer<pav::FileSystemManager> m_fileSystemManager;
    QSharedPointer<NetworkManager> m_networkManager;
    QSharedPointer<CoreStartWatch> m_coreStartWatch;
    QSharedPointer<VkbManager> m_vkbManager;
    QSharedPointer<TimestampManager> m_timestampManager;
    QSharedPointer<UIStyleManager> m_uiStyleManager;
    QSharedPointer<UILayoutManager> m_uiLayoutManager;
};

}  // namespace pavui

#endif
