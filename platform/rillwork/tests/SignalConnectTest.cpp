// The UI connects with SIGNAL()/SLOT() strings spelled with fully qualified types; every
// signal and slot the pages use must connect with exactly that spelling.
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Animations.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/ArrayDataModel.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/OrientationSupport.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/ThemeSupport.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/rillwork/Window.h"
#include "platform/rillwork/tests/support.h"

#include <QDateTime>
#include <QRectF>

#include <gtest/gtest.h>

namespace {

using wm::rillwork::AbstractPane;

class Receiver : public QObject {
    Q_OBJECT
public:
    int calls = 0;
    wm::rillwork::UIOrientation::Type orientation = wm::rillwork::UIOrientation::Portrait;

public slots:
    void onVoid() { ++calls; }
    void onBool(bool) { ++calls; }
    void onInt(int) { ++calls; }
    void onFloat(float) { ++calls; }
    void onString(QString) { ++calls; }
    void onDateTime(QDateTime) { ++calls; }
    void onRect(QRectF) { ++calls; }
    void onPath(QVariantList) { ++calls; }
    void onPathBool(QVariantList, bool) { ++calls; }
    void onPane(wm::rillwork::AbstractPane*) { ++calls; }
    void onShortPane(AbstractPane*) { ++calls; }
    void onPage(wm::rillwork::Page*) { ++calls; }
    void onTab(wm::rillwork::Tab*) { ++calls; }
    void onTheme(const wm::rillwork::Theme*) { ++calls; }
    void onOrientation(wm::rillwork::UIOrientation::Type type) {
        orientation = type;
        ++calls;
    }
    void onTouch(wm::rillwork::TouchEvent*) { ++calls; }
    void onTap(wm::rillwork::TapEvent*) { ++calls; }
    void onDoubleTap(wm::rillwork::DoubleTapEvent*) { ++calls; }
    void onPinch(wm::rillwork::PinchEvent*) { ++calls; }
    void onMenuShowing(wm::rillwork::ContextMenuShowingEvent*) { ++calls; }
    void onMenuState(wm::rillwork::ContextMenuVisualState::Type) { ++calls; }
    void onControls(wm::rillwork::Control*, wm::rillwork::Control*) { ++calls; }
    void onSidebar(wm::rillwork::SidebarState::Type) { ++calls; }
    void onResource(wm::rillwork::ResourceState::Type) { ++calls; }
    void onSubmitted(wm::rillwork::AbstractTextControl*) { ++calls; }
    void onItemsChanged(wm::rillwork::DataModelChangeType::Type, QSharedPointer<wm::rillwork::DataModel::IndexMapper>) {
        ++calls;
    }
    void onItemsChangedType(wm::rillwork::DataModelChangeType::Type) { ++calls; }

signals:
    void fire();
};

struct Connection {
    char const* sender;
    char const* signal;
    char const* slot;
};

TEST(SignalConnectTest, EverySignalAndSlotConnectsByItsString) {
    using namespace wm::rillwork;
    Application* app = Application::instance();
    ASSERT_NE(app, nullptr);
    QObject owner;
    QMap<QString, QObject*> senders{
        {"app", app},
        {"window", app->mainWindow()},
        {"theme", app->themeSupport()},
        {"orientation", OrientationSupport::instance()},
        {"node", new VisualNode(&owner)},
        {"control", new Control(&owner)},
        {"container", new Container(&owner)},
        {"tracker", new ImageTracker(QUrl("asset:///none.png"), &owner)},
        {"button", new Button(&owner)},
        {"imageButton", new ImageButton(&owner)},
        {"toggle", new ToggleButton(&owner)},
        {"checkBox", new CheckBox(&owner)},
        {"imageToggle", new ImageToggleButton(&owner)},
        {"dropDown", new DropDown(&owner)},
        {"segmented", new SegmentedControl(&owner)},
        {"radio", new RadioGroup(&owner)},
        {"option", new Option(&owner)},
        {"dateTime", new DateTimePicker(&owner)},
        {"slider", new Slider(&owner)},
        {"indicator", new ActivityIndicator(&owner)},
        {"textField", new TextField(&owner)},
        {"textArea", new TextArea(&owner)},
        {"input", (new TextField(&owner))->input()},
        {"navigation", new NavigationPane(&owner)},
        {"tabbed", new TabbedPane(&owner)},
        {"sheet", new Sheet(&owner)},
        {"dialog", new Dialog(&owner)},
        {"action", new ActionItem(&owner)},
        {"deleteAction", new DeleteActionItem(&owner)},
        {"invokeAction", new InvokeActionItem(&owner)},
        {"shortcut", new Shortcut(&owner)},
        {"systemShortcut", new SystemShortcut(0xF221, &owner)},
        {"tap", new TapHandler(&owner)},
        {"doubleTap", new DoubleTapHandler(&owner)},
        {"pinch", new PinchHandler(&owner)},
        {"layoutUpdate", new LayoutUpdateHandler(&owner)},
        {"contextMenu", new ContextMenuHandler(&owner)},
        {"fade", new FadeTransition(&owner)},
        {"parallel", new ParallelAnimation(&owner)},
        {"model", new ArrayDataModel(&owner)},
        {"list", new ListView(&owner)},
        {"scroll", new ListScrollStateHandler(&owner)},
        {"multiSelect", new MultiSelectHandler(&owner)},
    };
    Connection const table[] = {
        {"app", SIGNAL(thumbnail()), SLOT(onVoid())},
        {"app", SIGNAL(fullscreen()), SLOT(onVoid())},
        {"app", SIGNAL(invisible()), SLOT(onVoid())},
        {"app", SIGNAL(swipeDown()), SLOT(onVoid())},
        {"app", SIGNAL(asleep()), SLOT(onVoid())},
        {"app", SIGNAL(awake()), SLOT(onVoid())},
        {"app", SIGNAL(aboutToQuit()), SLOT(onVoid())},
        {"app", SIGNAL(sceneChanged(wm::rillwork::AbstractPane*)), SLOT(onPane(wm::rillwork::AbstractPane*))},
        {"app", SIGNAL(sceneChanged(AbstractPane*)), SLOT(onPane(wm::rillwork::AbstractPane*))},
        {"app", SIGNAL(sceneChanged(wm::rillwork::AbstractPane*)), SLOT(onShortPane(AbstractPane*))},
        {"window", SIGNAL(posted()), SLOT(onVoid())},
        {"theme", SIGNAL(themeChanged(const wm::rillwork::Theme*)), SLOT(onTheme(const wm::rillwork::Theme*))},
        {"orientation", SIGNAL(orientationAboutToChange(wm::rillwork::UIOrientation::Type)),
         SLOT(onOrientation(wm::rillwork::UIOrientation::Type))},
        {"orientation", SIGNAL(orientationChanged(wm::rillwork::UIOrientation::Type)),
         SLOT(onOrientation(wm::rillwork::UIOrientation::Type))},
        {"orientation", SIGNAL(uiOrientationChanged(wm::rillwork::UIOrientation::Type)),
         SLOT(onOrientation(wm::rillwork::UIOrientation::Type))},
        {"node", SIGNAL(visibleChanged(bool)), SLOT(onBool(bool))},
        {"node", SIGNAL(touch(wm::rillwork::TouchEvent*)), SLOT(onTouch(wm::rillwork::TouchEvent*))},
        {"control", SIGNAL(touch(wm::rillwork::TouchEvent*)), SLOT(onTouch(wm::rillwork::TouchEvent*))},
        {"container", SIGNAL(controlReplaced(wm::rillwork::Control*, wm::rillwork::Control*)),
         SLOT(onControls(wm::rillwork::Control*, wm::rillwork::Control*))},
        {"tracker", SIGNAL(stateChanged(wm::rillwork::ResourceState::Type)),
         SLOT(onResource(wm::rillwork::ResourceState::Type))},
        {"button", SIGNAL(clicked()), SLOT(onVoid())},
        {"imageButton", SIGNAL(clicked()), SLOT(onVoid())},
        {"toggle", SIGNAL(checkedChanged(bool)), SLOT(onBool(bool))},
        {"checkBox", SIGNAL(checkedChanged(bool)), SLOT(onBool(bool))},
        {"imageToggle", SIGNAL(checkedChanged(bool)), SLOT(onBool(bool))},
        {"dropDown", SIGNAL(selectedIndexChanged(int)), SLOT(onInt(int))},
        {"segmented", SIGNAL(selectedIndexChanged(int)), SLOT(onInt(int))},
        {"radio", SIGNAL(selectedIndexChanged(int)), SLOT(onInt(int))},
        {"option", SIGNAL(selectedChanged(bool)), SLOT(onBool(bool))},
        {"dateTime", SIGNAL(valueChanged(QDateTime)), SLOT(onDateTime(QDateTime))},
        {"slider", SIGNAL(valueChanged(float)), SLOT(onFloat(float))},
        {"textField", SIGNAL(textChanging(QString)), SLOT(onString(QString))},
        {"textField", SIGNAL(textChanged(QString)), SLOT(onString(QString))},
        {"textField", SIGNAL(focusedChanged(bool)), SLOT(onBool(bool))},
        {"textArea", SIGNAL(textChanging(const QString&)), SLOT(onString(QString))},
        {"input", SIGNAL(submitted(wm::rillwork::AbstractTextControl*)),
         SLOT(onSubmitted(wm::rillwork::AbstractTextControl*))},
        {"navigation", SIGNAL(pushTransitionEnded(wm::rillwork::Page*)), SLOT(onPage(wm::rillwork::Page*))},
        {"navigation", SIGNAL(popTransitionEnded(wm::rillwork::Page*)), SLOT(onPage(wm::rillwork::Page*))},
        {"tabbed", SIGNAL(activeTabChanged(wm::rillwork::Tab*)), SLOT(onTab(wm::rillwork::Tab*))},
        {"tabbed", SIGNAL(sidebarStateChanged(wm::rillwork::SidebarState::Type)),
         SLOT(onSidebar(wm::rillwork::SidebarState::Type))},
        {"sheet", SIGNAL(opened()), SLOT(onVoid())},
        {"sheet", SIGNAL(closed()), SLOT(onVoid())},
        {"dialog", SIGNAL(closed()), SLOT(onVoid())},
        {"action", SIGNAL(triggered()), SLOT(onVoid())},
        {"deleteAction", SIGNAL(triggered()), SLOT(onVoid())},
        {"invokeAction", SIGNAL(triggered()), SLOT(onVoid())},
        {"shortcut", SIGNAL(triggered()), SLOT(onVoid())},
        {"systemShortcut", SIGNAL(triggered()), SLOT(onVoid())},
        {"tap", SIGNAL(tapped(wm::rillwork::TapEvent*)), SLOT(onTap(wm::rillwork::TapEvent*))},
        {"doubleTap", SIGNAL(doubleTapped(wm::rillwork::DoubleTapEvent*)),
         SLOT(onDoubleTap(wm::rillwork::DoubleTapEvent*))},
        {"pinch", SIGNAL(pinchEnded(wm::rillwork::PinchEvent*)), SLOT(onPinch(wm::rillwork::PinchEvent*))},
        {"layoutUpdate", SIGNAL(layoutFrameChanged(QRectF)), SLOT(onRect(QRectF))},
        {"contextMenu", SIGNAL(populating(wm::rillwork::ContextMenuShowingEvent*)),
         SLOT(onMenuShowing(wm::rillwork::ContextMenuShowingEvent*))},
        {"contextMenu", SIGNAL(visualStateChanged(wm::rillwork::ContextMenuVisualState::Type)),
         SLOT(onMenuState(wm::rillwork::ContextMenuVisualState::Type))},
        {"fade", SIGNAL(ended()), SLOT(onVoid())},
        {"parallel", SIGNAL(ended()), SLOT(onVoid())},
        {"model", SIGNAL(itemAdded(QVariantList)), SLOT(onPath(QVariantList))},
        {"model", SIGNAL(itemUpdated(QVariantList)), SLOT(onPath(QVariantList))},
        {"model", SIGNAL(itemRemoved(QVariantList)), SLOT(onPath(QVariantList))},
        {"model",
         SIGNAL(itemsChanged(wm::rillwork::DataModelChangeType::Type,
                             QSharedPointer<wm::rillwork::DataModel::IndexMapper>)),
         SLOT(onItemsChanged(wm::rillwork::DataModelChangeType::Type,
                             QSharedPointer<wm::rillwork::DataModel::IndexMapper>))},
        {"model", SIGNAL(itemsChanged(wm::rillwork::DataModelChangeType::Type)),
         SLOT(onItemsChangedType(wm::rillwork::DataModelChangeType::Type))},
        {"list", SIGNAL(triggered(QVariantList)), SLOT(onPath(QVariantList))},
        {"list", SIGNAL(selectionChanged(QVariantList, bool)), SLOT(onPathBool(QVariantList, bool))},
        {"list", SIGNAL(activationChanged(QVariantList, bool)), SLOT(onPathBool(QVariantList, bool))},
        {"list", SIGNAL(touch(wm::rillwork::TouchEvent*)), SLOT(onTouch(wm::rillwork::TouchEvent*))},
        {"scroll", SIGNAL(atBeginningChanged(bool)), SLOT(onBool(bool))},
        {"scroll", SIGNAL(atEndChanged(bool)), SLOT(onBool(bool))},
        {"scroll", SIGNAL(scrollingChanged(bool)), SLOT(onBool(bool))},
        {"scroll", SIGNAL(firstVisibleItemChanged(QVariantList)), SLOT(onPath(QVariantList))},
        {"multiSelect", SIGNAL(activeChanged(bool)), SLOT(onBool(bool))},
    };
    Receiver receiver;
    for (Connection const& row : table) {
        QObject* sender = senders.value(row.sender);
        ASSERT_NE(sender, nullptr) << row.sender;
        EXPECT_TRUE(QObject::connect(sender, row.signal, &receiver, row.slot))
            << row.sender << " " << row.signal << " -> " << row.slot;
    }

    // The stand-in's own slots, reached from a caller's signal.
    Connection const ownSlots[] = {
        {"sheet", SIGNAL(fire()), SLOT(open())},     {"sheet", SIGNAL(fire()), SLOT(close())},
        {"dialog", SIGNAL(fire()), SLOT(open())},    {"fade", SIGNAL(fire()), SLOT(play())},
        {"fade", SIGNAL(fire()), SLOT(stop())},      {"indicator", SIGNAL(fire()), SLOT(start())},
        {"indicator", SIGNAL(fire()), SLOT(stop())}, {"app", SIGNAL(fire()), SLOT(quit())},
    };
    for (Connection const& row : ownSlots)
        EXPECT_TRUE(QObject::connect(&receiver, row.signal, senders.value(row.sender), row.slot))
            << row.sender << " " << row.slot;
    QObject::disconnect(&receiver, SIGNAL(fire()), app, SLOT(quit()));
}

TEST(SignalConnectTest, EnumArgumentsCrossQueuedConnections) {
    using namespace wm::rillwork;
    Receiver receiver;
    OrientationSupport* orientation = OrientationSupport::instance();
    ASSERT_TRUE(QObject::connect(orientation, SIGNAL(orientationChanged(wm::rillwork::UIOrientation::Type)), &receiver,
                                 SLOT(onOrientation(wm::rillwork::UIOrientation::Type)), Qt::QueuedConnection));
    orientation->setOrientation(UIOrientation::Landscape);
    EXPECT_EQ(receiver.calls, 0);
    wm::rillwork::tests::nextTurn();
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_EQ(receiver.orientation, UIOrientation::Landscape);
    orientation->setOrientation(UIOrientation::Portrait);
}

}  // namespace

#include "SignalConnectTest.moc"
