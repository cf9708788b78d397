// The UI application: builds its process-wide pieces in a fixed order, then runs the event loop.
#include "iface/QApplicationRealm.h"
#include "iface/Realm.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/PAVWindowStateMonitor.h"
#include "pavui/app/InvokableApplication.h"
#include "pavui/systemLogMessageHandler.h"
#include "platform/calendar/CalendarCard.h"
#include "platform/rillwork/driver/SceneWindow.h"
#include "platform/rillwork/driver/UiDriver.h"

#include <QtCore/QDir>
#include <QtCore/QSharedPointer>

#include <memory>

int main(int argc, char** argv) {
    // The platform application, the invocation manager and the locale (translations before any page).
    auto application = std::make_unique<pavui::InvokableApplication>(argc, argv);
    // Headless runs are driven through zeld; the driver goes with the application.
    if (qEnvironmentVariableIsSet("PAV_UI_DRIVER")) new wm::rillwork::UiDriver(application.get());
    // The phone's calendar, whose event card the group pages open: another application, played
    // here in the application's own scene.
    new wm::calendar::CalendarCard(nullptr, application.get());
    // With $PAV_UI_WINDOW the scene shows in a window on the display $QT_QPA_PLATFORM names (xcb,
    // vnc) and takes clicks and keys; it goes before the pages it draws.
    std::unique_ptr<wm::rillwork::SceneWindow> window;
    if (qEnvironmentVariableIsSet("PAV_UI_WINDOW")) {
        window = std::make_unique<wm::rillwork::SceneWindow>();
        window->show();
    }
    pavui::installSystemLogMessageHandler();
    // No seeding: Qt 5's random generators seed themselves, and cookies come from the secure one.
    QSharedPointer<iface::Realm> realm(new iface::QApplicationRealm);
    iface::Realm::setDefault(realm);
    // What the user sent that waits to be written outlives the application, in its own folder.
    pav::PAVServices::setKeptFolder(QDir::homePath() + QStringLiteral("/pav"));
    QSharedPointer<pavui::AllServices> services = pavui::AllServices::create();
    application->start(services, argc, argv);
    auto stateMonitor = std::make_unique<pavui::PAVWindowStateMonitor>(services);
    const int result = QCoreApplication::exec();
    window.reset();
    // What quitting queued (the monitors' last runs, "Closed" among them) is delivered before they go.
    QCoreApplication::sendPostedEvents();
    stateMonitor.reset();
    services.reset();
    application.reset();
    iface::Realm::setDefault(QSharedPointer<iface::Realm>());
    return result;
}
