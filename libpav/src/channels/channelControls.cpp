#include "pavui/channels/channelControls.h"

#include "pav/Channel.h"
#include "pav/Location.h"
#include "pavui/channels/ChannelMapLoader.h"
#include "pavui/locationAddressText.h"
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

QObject* childOf(const QObject* page, const char* name) {
    return page ? page->findChild<QObject*>(QLatin1String(name)) : nullptr;
}

void showContactDetails(const QObject* page, const pav::ChannelFields& fields, ChannelMapLoader* map) {
    setText(childOf(page, "title"), fields.displayName.trimmed());
    setText(childOf(page, "description"), fields.description.trimmed());
    setText(childOf(page, "status"), fields.customStatus.trimmed());
    // Each detail under its heading; one the channel lacks shows neither.
    const struct {
        const char* holder;
        const char* text;
        QString value;
    } details[] = {{"pavDetail", "pin", fields.pin.trimmed()},
                   {"phoneDetail", "phoneNumber", fields.phoneNumber.trimmed()},
                   {"emailDetail", "emailAddress", fields.contactEmailAddress.trimmed()},
                   {"websiteDetail", "websiteAddress", fields.webAddress.trimmed()},
                   {"addressDetail", "address", locationAddressText(fields.location)}};
    for (const auto& detail : details) {
        setText(childOf(page, detail.text), detail.value);
        if (auto* holder = qobject_cast<wm::rillwork::Control*>(childOf(page, detail.holder)))
            holder->setVisible(!detail.value.isEmpty());
    }
    if (auto* mapDetail = qobject_cast<wm::rillwork::Control*>(childOf(page, "mapDetail")))
        mapDetail->setVisible(fields.showMap);
    if (map) map->update(fields.location, fields.showMap);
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

void openMap(const pav::Location& location) {
    wm::platform::LocationMapInvoker invoker;
    invoker.setLocationLatitude(location.latitude().toDouble());
    invoker.setLocationLongitude(location.longitude().toDouble());
    invoker.setLocationName(locationAddressText(location));
    invoker.setGeocodeLocationEnabled(true);
    invoker.go();
}

}  // namespace pavui::channelPage
