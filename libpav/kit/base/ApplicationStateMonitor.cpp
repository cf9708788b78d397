#include "pavui/ApplicationStateMonitor.h"

#include "pav/Log.h"
#include "pav_ccl/PAVCcl.h"
#include "platform/rillwork/Application.h"

namespace pavui {

namespace {

using Writable = iface::WritableObservableValue<bool>;

// The application's signal and the slot it drives.
const struct {
    void (wm::rillwork::Application::*signal)();
    void (ApplicationStateMonitor::*slot)();
} st_connections[] = {
    {&wm::rillwork::Application::thumbnail, &ApplicationStateMonitor::onThumbnail},
    {&wm::rillwork::Application::fullscreen, &ApplicationStateMonitor::onFullscreen},
    {&wm::rillwork::Application::invisible, &ApplicationStateMonitor::onInvisible},
    {&wm::rillwork::Application::swipeDown, &ApplicationStateMonitor::onSwipeDown},
    {&wm::rillwork::Application::asleep, &ApplicationStateMonitor::onAsleep},
    {&wm::rillwork::Application::awake, &ApplicationStateMonitor::onAwake},
};

void prv_logSlot(const char* name, int level = 1) { PAV_LOG(level) << "ApplicationStateMonitor::" << name; }

}  // namespace

ApplicationStateMonitor::ApplicationStateMonitor(QObject* parent)
    : QObject(parent),
      m_visible(Writable::create(false)),
      m_thumbnailed(Writable::create(false)),
      m_fullscreen(Writable::create(false)),
      m_asleep(Writable::create(false)),
      m_aboutToQuit(Writable::create(false)) {
    wm::rillwork::Application* application = wm::rillwork::Application::instance();
    for (const auto& connection : st_connections) connect(application, connection.signal, this, connection.slot);
    connect(application, &QCoreApplication::aboutToQuit, this, &ApplicationStateMonitor::onAboutToQuit);
}

ApplicationStateMonitor::~ApplicationStateMonitor() = default;

void ApplicationStateMonitor::onThumbnail() {
    prv_logSlot("onThumbnail");
    m_visible->set(true);
    m_thumbnailed->set(true);
    m_fullscreen->set(false);
}

void ApplicationStateMonitor::onFullscreen() {
    prv_logSlot("onFullscreen");
    m_visible->set(true);
    m_thumbnailed->set(false);
    m_fullscreen->set(true);
}

void ApplicationStateMonitor::onInvisible() {
    prv_logSlot("onInvisible");
    m_visible->set(false);
    m_fullscreen->set(false);
}

void ApplicationStateMonitor::onAsleep() {
    prv_logSlot("onAsleep");
    m_asleep->set(true);
    pav_ccl::PAVCcl(QString()).logEvent(pav_ccl::PAVCcl::Background);
}

void ApplicationStateMonitor::onAwake() {
    prv_logSlot("onAwake");
    m_asleep->set(false);
    pav_ccl::PAVCcl(QString()).logEvent(pav_ccl::PAVCcl::Foreground);
}

void ApplicationStateMonitor::onAboutToQuit() {
    prv_logSlot("onAboutToQuit");
    m_visible->set(false);
    m_aboutToQuit->set(true);
}

void ApplicationStateMonitor::onSwipeDown() {}

void ApplicationStateMonitor::onLowMemory() { prv_logSlot("onLowMemory", 2); }

void ApplicationStateMonitor::onUrlHandlerInvoked(const QUrl& url) {
    PAV_LOG(1) << "ApplicationStateMonitor::onUrlHandlerInvoked \"" << url.toString() << "\"";
}

}  // namespace pavui
