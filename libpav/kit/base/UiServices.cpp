#include "pavui/UiServices.h"

#include "pav/FileSystemManager.h"
#include "pavui/ApplicationStateMonitor.h"
#include "pavui/CoreStartWatch.h"
#include "pavui/NetworkManager.h"
#include "pavui/TimestampManager.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UIStyleManager.h"
#include "pavui/VideoChatManager.h"
#include "pavui/VkbManager.h"
#include "pavui/WMIDManager.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Window.h"

namespace pavui {

QSharedPointer<UiServices> UiServices::create() { return QSharedPointer<UiServices>(new UiServices); }

UiServices::UiServices() : m_applicationStateMonitor(new ApplicationStateMonitor) {}

UiServices::~UiServices() {
    m_uiLayoutManager.reset();
    m_uiStyleManager.reset();
    m_timestampManager.reset();
    m_vkbManager.reset();
    m_networkManager.reset();
    m_fileSystemManager.reset();
    m_videoChatManager.reset();
    m_applicationStateMonitor.reset();
    m_wmidManager.reset();
}

template <class T, class Make>
QSharedPointer<T> UiServices::prv_lazy(QSharedPointer<T>& field, Make make) {
    if (!field) field = QSharedPointer<T>(make());
    return field;
}

LocaleManager::Handle UiServices::localeManager() const { return LocaleManager::instance(); }

QSharedPointer<pav::FileSystemManager> UiServices::fileSystemManager() {
    return prv_lazy(m_fileSystemManager, [] { return new pav::FileSystemManager; });
}

QSharedPointer<NetworkManager> UiServices::networkManager() {
    return prv_lazy(m_networkManager, [] { return new NetworkManager; });
}

QSharedPointer<CoreStartWatch> UiServices::coreStartWatch() {
    return prv_lazy(m_coreStartWatch, [] { return new CoreStartWatch; });
}

QSharedPointer<VkbManager> UiServices::vkbManager() {
    return prv_lazy(m_vkbManager, [] { return new VkbManager; });
}

QSharedPointer<TimestampManager> UiServices::timestampManager() {
    return prv_lazy(m_timestampManager,
                    [] { return new TimestampManager(LocaleManager::instance()->localeHandler()); });
}

QSharedPointer<UIStyleManager> UiServices::uiStyleManager() {
    return prv_lazy(m_uiStyleManager, [] { return new UIStyleManager; });
}

QSharedPointer<UILayoutManager> UiServices::uiLayoutManager() {
    return prv_lazy(m_uiLayoutManager, [] { return new UILayoutManager; });
}

QSharedPointer<VideoChatManager> UiServices::videoChatManager() {
    return prv_lazy(m_videoChatManager, [] { return new VideoChatManager; });
}

QSharedPointer<WMIDManager> UiServices::wmidManager() {
    return prv_lazy(m_wmidManager, [this] {
        wm::rillwork::Application* application = wm::rillwork::Application::instance();
        const QString groupId =
            application && application->mainWindow() ? application->mainWindow()->groupId() : QString();
        return new WMIDManager(m_applicationStateMonitor, groupId);
    });
}

}  // namespace pavui
