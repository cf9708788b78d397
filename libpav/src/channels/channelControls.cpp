#include "pavui/channelControls.h"

#include "pav/Location.h"
#include "platform/platform/LocationMapInvoker.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"

#include <QtCore/QVariant>

namespace pavui::channelPage {

wm::rillwork::TapHandler* addTapHandler(QObject* control) {
    auto* target = qobject_cast<wm::rillwork::Control*>(control);
    if (!target) return nullptr;
    auto* handler = new wm::rillwork::TapHandler(target);
    target->addGestureHandler(handler);
    return handler;
}

void setText(QObject* control, const QString& text) {
    if (!control) return;
    if (control->property("textFormat").isValid())
        control->setProperty("textFormat", int(wm::rillwork::TextFormat::Plain));
    control->setProperty("text", text);
}

void followContextMenu(QObject* highlight, wm::rillwork::ContextMenuVisualState::Type state) {
    auto* control = qobject_cast<wm::rillwork::Control*>(highlight);
    if (!control) return;
    if (state == wm::rillwork::ContextMenuVisualState::Hidden)
        control->setVisible(false);
    else if (state == wm::rillwork::ContextMenuVisualState::VisibleCompact)
        control->setVisible(true);
}

void openMap(const pav::Location& location, const QString& name) {
    wm::platform::LocationMapInvoker invoker;
    invoker.setLocationLatitude(location.latitude().toDouble());
    invoker.setLocationLongitude(location.longitude().toDouble());
    invoker.setLocationName(name);
    invoker.setGeocodeLocationEnabled(true);
    invoker.go();
}

}  // namespace pavui::channelPage
