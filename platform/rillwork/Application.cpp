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
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/ThemeSupport.h"
#include "platform/rillwork/Window.h"
#include "platform/rillwork/maps/MapImageGenerator.h"
#include "platform/rillwork/multimedia/Camera.h"
#include "platform/rillwork/pickers/ContactPicker.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"

namespace wm::rillwork {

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
    : QCoreApplication(argc, argv), m_window(new Window(this)), m_theme(new ThemeSupport(this)) {
    registerMetaTypes();
}

Application::~Application() = default;

Application* Application::instance() { return qobject_cast<Application*>(QCoreApplication::instance()); }

void Application::setScene(AbstractPane* scene) {
    if (scene == m_scene) return;
    m_scene = scene;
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
