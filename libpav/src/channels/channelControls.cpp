#include "pavui/channels/channelControls.h"

#include "pav/Channel.h"
#include "pav/Location.h"
#include "pavui/CopyUtil.h"
#include "pavui/SmartTextArea.h"
#include "pavui/channels/ChannelMapLoader.h"
#include "pavui/locationAddressText.h"
#include "pavui/textBounds.h"
#include "platform/platform/LocationMapInvoker.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>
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

void offerRemoval(wm::rillwork::Page* page, wm::rillwork::AbstractActionItem* action, const pav::Channel& channel) {
    if (!page || !action) return;
    if (!channel.fields().isOwner || channel.status() == pav::ChannelCreationStatus::Failed) {
        page->addAction(action);
    } else {
        page->removeAction(action);
        action->setParent(nullptr);
    }
}

void dropRemoval(wm::rillwork::AbstractActionItem* action) {
    if (action && !action->parent()) delete action;
}

namespace {

// Each detail of the contact block: the container under its heading, its text, its copy action and
// what the copy says.
struct DetailControls {
    Detail detail;
    const char* holder;
    const char* text;
    const char* copyAction;
    const char* copied;
};
const DetailControls st_details[] = {
    {Detail::Pin, "pavDetail", "pin", "copyPavPinAction", QT_TRANSLATE_NOOP("pavui::channelPage", "PIN Copied")},
    {Detail::PhoneNumber, "phoneDetail", "phoneNumber", "copyPhoneNumberAction",
     QT_TRANSLATE_NOOP("pavui::channelPage", "Phone Number Copied")},
    {Detail::Email, "emailDetail", "emailAddress", "copyEmailAction",
     QT_TRANSLATE_NOOP("pavui::channelPage", "Email Copied")},
    {Detail::Website, "websiteDetail", "websiteAddress", "copyWebsiteAction",
     QT_TRANSLATE_NOOP("pavui::channelPage", "Website Copied")},
    {Detail::Location, "addressDetail", "address", "copyLocationAction",
     QT_TRANSLATE_NOOP("pavui::channelPage", "Location Copied")},
};

// The detail as the channel stores it.
QString prv_value(const pav::ChannelFields& fields, Detail detail) {
    switch (detail) {
    case Detail::Pin: return fields.pin;
    case Detail::PhoneNumber: return fields.phoneNumber;
    case Detail::Email: return fields.contactEmailAddress;
    case Detail::Website: return fields.webAddress;
    case Detail::Location: return locationAddressText(fields.location);
    }
    return QString();
}

// The copy actions, which close the page's actions, for the details the channel has alone.
void prv_offerCopyActions(QObject* holder, const pav::ChannelFields& fields) {
    auto* page = qobject_cast<wm::rillwork::Page*>(holder);
    if (!page) return;
    for (const DetailControls& detail : st_details)
        if (auto* action = qobject_cast<wm::rillwork::AbstractActionItem*>(childOf(page, detail.copyAction))) {
            // Kept by the page, to come back once the channel has the detail.
            page->removeAction(action);
            action->setParent(page);
        }
    for (const DetailControls& detail : st_details)
        if (!prv_value(fields, detail.detail).trimmed().isEmpty())
            page->addAction(qobject_cast<wm::rillwork::AbstractActionItem*>(childOf(page, detail.copyAction)));
}

}  // namespace

void showContactDetails(QObject* page, const pav::ChannelFields& fields, ChannelMapLoader* map) {
    setText(childOf(page, "title"), fields.displayName.trimmed());
    setText(childOf(page, "description"), fields.description.trimmed());
    setText(childOf(page, "status"), fields.customStatus.trimmed());
    // Each detail under its heading; one the channel lacks shows neither.
    for (const DetailControls& detail : st_details) {
        const QString value = prv_value(fields, detail.detail).trimmed();
        setText(childOf(page, detail.text), value);
        if (auto* holder = qobject_cast<wm::rillwork::Control*>(childOf(page, detail.holder)))
            holder->setVisible(!value.isEmpty());
    }
    prv_offerCopyActions(page, fields);
    if (auto* mapDetail = qobject_cast<wm::rillwork::Control*>(childOf(page, "mapDetail")))
        mapDetail->setVisible(fields.showMap);
    if (map) map->update(fields.location, fields.showMap);
}

void copyDetail(const pav::ChannelFields& fields, Detail detail) {
    for (const DetailControls& each : st_details)
        if (each.detail == detail)
            CopyUtil::copyAndSay(prv_value(fields, detail),
                                 QCoreApplication::translate("pavui::channelPage", each.copied));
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

void setUpDescription(SmartTextArea* field) {
    if (!field) return;
    field->setMax(textBounds::channelDescription);
    field->textArea()->setTextFormat(wm::rillwork::TextFormat::Plain);
    field->textArea()->setMaxHeight(0);
}

QString descriptionStart(const QString& description) {
    const int maxCharacters = 150;
    const int maxLines = 3;
    int cut = -1;
    for (int i = 0, lines = 1; i < description.size() && cut < 0; ++i)
        if (description.at(i) == QLatin1Char('\n') && ++lines > maxLines) cut = i;
    if (cut < 0 && description.size() > maxCharacters) {
        cut = maxCharacters;
        // At a word, unless the word is most of the start.
        const int blank = description.lastIndexOf(QRegularExpression(QStringLiteral("\\s")), maxCharacters);
        if (blank > maxCharacters / 2) cut = blank;
        if (description.at(cut - 1).isHighSurrogate()) --cut;
    }
    if (cut < 0) return QString();
    return description.left(cut).trimmed() + QChar(0x2026);
}

}  // namespace pavui::channelPage
