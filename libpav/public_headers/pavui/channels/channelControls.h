// Small steps shared by the channel pages and rows: wiring their controls, showing texts as plain
// text, the contact block of a channel's profile and preview, row highlights and opening the
// platform's map at a channel's location.
#ifndef PAVUI_CHANNELCONTROLS_H
#define PAVUI_CHANNELCONTROLS_H

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/Gestures.h"

#include <QtCore/QObject>
#include <QtCore/QString>

namespace pav {
class Channel;
class Location;
struct ChannelFields;
}  // namespace pav
namespace wm::rillwork {
class Page;
}

namespace pavui {
class ChannelMapLoader;
class SmartTextArea;
}  // namespace pavui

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
// Offers the page's removal action (an owner's Delete, a follower's leave) only where it can be
// carried out: the service keeps an own channel once made, or while it is made, so for an own
// channel only when its creation failed. One not offered belongs to nothing meanwhile, so that the
// page shows nothing of it: the caller deletes it then (dropRemoval) when it goes.
void offerRemoval(wm::rillwork::Page* page, wm::rillwork::AbstractActionItem* action, const pav::Channel& channel);
// Deletes the removal action when no page holds it.
void dropRemoval(wm::rillwork::AbstractActionItem* action);
// The page's child of that object name; null without a page.
QObject* childOf(const QObject* page, const char* name);

// Connects the contact block's detail and map taps and its copy actions to the receiver's slots
// of the same names.
template <class Receiver>
void contactActionsTo(const QObject* page, const Receiver* receiver) {
    tapTo(childOf(page, "pavDetail"), receiver, &Receiver::handlePavDetailClicked);
    tapTo(childOf(page, "mapImage"), receiver, &Receiver::handleMapImageTapped);
    triggerTo(childOf(page, "copyPavPinAction"), receiver, &Receiver::handleCopyPavPin);
    triggerTo(childOf(page, "copyPhoneNumberAction"), receiver, &Receiver::handleCopyPhoneNumber);
    triggerTo(childOf(page, "copyEmailAction"), receiver, &Receiver::handleCopyEmail);
    triggerTo(childOf(page, "copyWebsiteAction"), receiver, &Receiver::handleCopyWebsite);
    triggerTo(childOf(page, "copyLocationAction"), receiver, &Receiver::handleCopyLocation);
}
// Shows the contact block: name, description, status, PIN, phone, e-mail, web address, address
// and map; a detail the channel lacks is hidden with its heading, and the page (a
// wm::rillwork::Page) offers a copy action only for each detail the channel has.
void showContactDetails(QObject* page, const pav::ChannelFields& fields, ChannelMapLoader* map);
// The details of the contact block that its copy actions copy.
enum class Detail { Pin, PhoneNumber, Email, Website, Location };
// Puts the channel's detail, as stored, on the clipboard and says so in a toast.
void copyDetail(const pav::ChannelFields& fields, Detail detail);
// Sets the text control's text, never read as markup.
void setText(QObject* control, const QString& text);
// A row's highlight shows while its context menu is compact and goes when the menu hides.
void followContextMenu(QObject* highlight, wm::rillwork::ContextMenuVisualState::Type state);
// Opens the platform's map at the location's coordinates (texts that are not numbers give 0), named
// by its address.
void openMap(const pav::Location& location);
// A channel form's description field: bound at textBounds::channelDescription, plain text, as high as its text (the
// forms scroll).
void setUpDescription(SmartTextArea* field);
// The first lines of a description longer than a page's head shows at first (three lines, about 150
// characters), ended at a word with an ellipsis; empty for one that shows whole.
QString descriptionStart(const QString& description);

}  // namespace pavui::channelPage

#endif
