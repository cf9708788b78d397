// Small steps shared by the channel pages and rows: wiring their controls, showing texts as plain
// text, row highlights and opening the platform's map at a channel's location.
#ifndef PAVUI_CHANNELCONTROLS_H
#define PAVUI_CHANNELCONTROLS_H

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/Gestures.h"

#include <QtCore/QObject>
#include <QtCore/QString>

namespace pav {
class Location;
}

namespace pavui::channelPage {

// Gives the control a new tap handler; null when it is no control.
wm::rillwork::TapHandler* addTapHandler(QObject* control);

// Gives the control a tap handler whose tapped(wm::rillwork::TapEvent*) goes to the slot.
template <class Receiver, class Slot>
void tapTo(QObject* control, const Receiver* receiver, Slot slot) {
    if (auto* handler = addTapHandler(control))
        QObject::connect(handler, &wm::rillwork::TapHandler::tapped, receiver, slot);
}

// Connects an action item's triggered() to the slot.
template <class Receiver, class Slot>
void triggerTo(QObject* action, const Receiver* receiver, Slot slot) {
    if (auto* item = qobject_cast<wm::rillwork::AbstractActionItem*>(action))
        QObject::connect(item, &wm::rillwork::AbstractActionItem::triggered, receiver, slot);
}
// Sets the text control's text, never read as markup.
void setText(QObject* control, const QString& text);
// A row's highlight shows while its context menu is compact and goes when the menu hides.
void followContextMenu(QObject* highlight, wm::rillwork::ContextMenuVisualState::Type state);
// Opens the platform's map at the location's coordinates (texts that are not numbers give 0).
void openMap(const pav::Location& location, const QString& name);

}  // namespace pavui::channelPage

#endif
