// The core types of module "wm.rillwork" 1.0. The application registers its own modules itself.
#include "platform/rillwork/QmlDocument.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Animations.h"
#include "platform/rillwork/ArrayDataModel.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListItemComponent.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/rillwork/XmlDataModel.h"

#include <QQmlEngine>

namespace wm::rillwork {

namespace {

char const st_module[] = "wm.rillwork";

}  // namespace

void registerQmlTypes() {
    static bool const st_done = [] {
    // One row per type: QML name, class.
#define RW_QML(T) qmlRegisterType<T>(st_module, 1, 0, #T)
        RW_QML(Page);
        RW_QML(Sheet);
        RW_QML(Dialog);
        RW_QML(Container);
        RW_QML(CustomControl);
        RW_QML(Label);
        RW_QML(ImageView);
        RW_QML(Button);
        RW_QML(ImageButton);
        RW_QML(ToggleButton);
        RW_QML(ImageToggleButton);
        RW_QML(CheckBox);
        RW_QML(TextField);
        RW_QML(TextArea);
        RW_QML(DropDown);
        RW_QML(Option);
        RW_QML(SegmentedControl);
        RW_QML(RadioGroup);
        RW_QML(DateTimePicker);
        RW_QML(ActivityIndicator);
        RW_QML(ProgressIndicator);
        RW_QML(Slider);
        RW_QML(ScrollView);
        RW_QML(ListView);
        RW_QML(ArrayDataModel);
        RW_QML(XmlDataModel);
        RW_QML(Header);
        RW_QML(StandardListItem);
        RW_QML(ListItemComponent);
        RW_QML(Divider);
        RW_QML(ActionItem);
        RW_QML(DeleteActionItem);
        RW_QML(MultiSelectActionItem);
        RW_QML(InvokeActionItem);
        RW_QML(InvokeQuery);
        RW_QML(ActionSet);
        RW_QML(TitleBar);
        RW_QML(Tab);
        RW_QML(TabbedPane);
        RW_QML(NavigationPane);
        RW_QML(TapHandler);
        RW_QML(DoubleTapHandler);
        RW_QML(PinchHandler);
        RW_QML(LayoutUpdateHandler);
        RW_QML(ContextMenuHandler);
        RW_QML(ListScrollStateHandler);
        RW_QML(StackLayout);
        RW_QML(DockLayout);
        RW_QML(StackLayoutProperties);
        RW_QML(StackListLayout);
        RW_QML(GridListLayout);
        RW_QML(FlowListLayout);
        RW_QML(FadeTransition);
        RW_QML(TranslateTransition);
        RW_QML(ParallelAnimation);
        RW_QML(Shortcut);
        RW_QML(SystemShortcut);
        RW_QML(SceneCover);
#undef RW_QML
        // Types QML meets as property values but never creates.
        qmlRegisterAnonymousType<Control>(st_module, 1);
        qmlRegisterAnonymousType<VisualNode>(st_module, 1);
        qmlRegisterAnonymousType<AbstractPane>(st_module, 1);
        qmlRegisterAnonymousType<AbstractActionItem>(st_module, 1);
        qmlRegisterAnonymousType<AbstractAnimation>(st_module, 1);
        qmlRegisterAnonymousType<GestureHandler>(st_module, 1);
        qmlRegisterAnonymousType<Layout>(st_module, 1);
        qmlRegisterAnonymousType<LayoutProperties>(st_module, 1);
        qmlRegisterAnonymousType<ListLayout>(st_module, 1);
        qmlRegisterAnonymousType<ListItemProvider>(st_module, 1);
        qmlRegisterAnonymousType<DataModel>(st_module, 1);
        qmlRegisterAnonymousType<MultiSelectHandler>(st_module, 1);
        qmlRegisterAnonymousType<TextStyle>(st_module, 1);
        qmlRegisterAnonymousType<TextContentProperties>(st_module, 1);
        qmlRegisterAnonymousType<TextInputProperties>(st_module, 1);
        qmlRegisterAnonymousType<TextEditor>(st_module, 1);
        qmlRegisterAnonymousType<OptionList>(st_module, 1);
        return true;
    }();
    Q_UNUSED(st_done);
}

}  // namespace wm::rillwork
