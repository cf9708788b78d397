#include "platform/rillwork/Application.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Color.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/OrientationSupport.h"
#include "platform/rillwork/SceneActivity.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/ThemeSupport.h"
#include "platform/rillwork/VirtualKeyboard.h"
#include "platform/rillwork/Window.h"
#include "platform/rillwork/maps/MapImageGenerator.h"
#include "platform/rillwork/multimedia/Camera.h"
#include "platform/rillwork/pickers/ContactPicker.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"
#include "platform/rillwork/trustCertificates.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

namespace wm::rillwork {

namespace {

int st_terminatePipe[2] = {-1, -1};

// Only async-signal-safe calls: the loop reads the byte. A second SIGTERM ends the process.
void prv_onTerminate(int) {
    int const saved = errno;
    char const byte = 1;
    if (::write(st_terminatePipe[1], &byte, 1) < 0) {
    }
    std::signal(SIGTERM, SIG_DFL);
    errno = saved;
}

// No display here: the platform defaults to Qt's windowless one, with the system's fonts (the
// "offscreen" one leaves its screen behind at exit, which the leak checks report).
int& prv_headless(int& argc) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
    return argc;
}

}  // namespace

void registerMetaTypes() {
    static bool const st_done = [] {
        qRegisterMetaType<Color>("wm::rillwork::Color");
        // The callers name the colour type without its namespace.
        qRegisterMetaType<Color>("Color");
        qRegisterMetaType<Image>("wm::rillwork::Image");
        qRegisterMetaType<ImageData>("wm::rillwork::ImageData");
        qRegisterMetaType<UIOrientation::Type>("wm::rillwork::UIOrientation::Type");
        qRegisterMetaType<ResourceState::Type>("wm::rillwork::ResourceState::Type");
        qRegisterMetaType<SidebarState::Type>("wm::rillwork::SidebarState::Type");
        qRegisterMetaType<ContextMenuVisualState::Type>("wm::rillwork::ContextMenuVisualState::Type");
        qRegisterMetaType<DataModelChangeType::Type>("wm::rillwork::DataModelChangeType::Type");
        qRegisterMetaType<QSharedPointer<DataModel::IndexMapper>>(
            "QSharedPointer<wm::rillwork::DataModel::IndexMapper>");
        qRegisterMetaType<AbstractPane*>();
        // A caller connects sceneChanged with the unqualified spelling; the alias makes both match.
        qRegisterMetaType<AbstractPane*>("AbstractPane*");
        qRegisterMetaType<Page*>();
        qRegisterMetaType<Tab*>();
        qRegisterMetaType<Control*>();
        qRegisterMetaType<TouchEvent*>();
        qRegisterMetaType<TapEvent*>();
        qRegisterMetaType<DoubleTapEvent*>();
        qRegisterMetaType<PinchEvent*>();
        qRegisterMetaType<ContextMenuShowingEvent*>();
        qRegisterMetaType<AbstractTextControl*>();
        qRegisterMetaType<Theme const*>("const wm::rillwork::Theme*");
        qRegisterMetaType<pickers::CalendarEventPickerError::Type>();
        qRegisterMetaType<multimedia::BarcodeFormat::Type>();
        qRegisterMetaType<tokenentry::TokenData*>();
        qRegisterMetaType<maps::MapImageGenerator*>();
        return true;
    }();
    Q_UNUSED(st_done);
}

Application::Application(int& argc, char** argv)
    : QGuiApplication(prv_headless(argc), argv), m_window(new Window(this)), m_theme(new ThemeSupport(this)) {
    registerMetaTypes();
    prv_quitOnTerminate();
    trustPlatformCertificates();
}

Application::~Application() {
    if (st_terminatePipe[0] < 0) return;
    std::signal(SIGTERM, SIG_DFL);
    ::close(st_terminatePipe[0]);
    ::close(st_terminatePipe[1]);
    st_terminatePipe[0] = st_terminatePipe[1] = -1;
}

// SIGTERM ends the application as the navigator's exit does: aboutToQuit while the loop still
// runs (what it queues is delivered), then quit.
void Application::prv_quitOnTerminate() {
    if (st_terminatePipe[0] >= 0 || ::pipe2(st_terminatePipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(st_terminatePipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, notifier] {
        char byte;
        while (::read(st_terminatePipe[0], &byte, 1) > 0) {
        }
        notifier->setEnabled(false);
        emitAboutToQuit();
        QMetaObject::invokeMethod(
            this, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    });
    std::signal(SIGTERM, prv_onTerminate);
}

Application* Application::instance() { return qobject_cast<Application*>(QCoreApplication::instance()); }

void Application::setScene(AbstractPane* scene) {
    if (scene == m_scene) return;
    QPointer<AbstractPane> left(m_scene);
    m_scene = scene;
    Control::loseFocusWithin(left);
    Control::screenChanged();
    VirtualKeyboard::sceneChanged();
    SceneActivity::touch();
    emit sceneChanged(scene);
}

AbstractPane* Application::scene() const { return m_scene; }

void Application::setCover(AbstractCover* cover) {
    if (cover) cover->setParent(this);
    m_cover = cover;
}

AbstractCover* Application::cover() const { return m_cover; }

void Application::setMenu(Menu* menu) {
    if (menu) menu->setParent(this);
    m_menu = menu;
}

Menu* Application::menu() const { return m_menu; }

}  // namespace wm::rillwork
