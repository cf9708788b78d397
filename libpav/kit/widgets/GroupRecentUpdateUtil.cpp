#include "pavui/GroupRecentUpdateUtil.h"

#include "pav/AvatarManager.h"
#include "pav/ContactManager.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/GroupAvatarLoader.h"
#include "platform/rillwork/ImageView.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>

namespace pavui {

namespace {

using Element = pav::GroupTimelineUpdateElement;

struct Texts {
    const char* withGroup;
    const char* withoutGroup;
};

// By update type; the placeholders run actor, [item,] [list or event,] group.
const QHash<QString, Texts>& texts() {
    static const QHash<QString, Texts> table{
        {Element::SomebodyNewJoinsTheGroup,
         {QT_TRANSLATE_NOOP("QObject", "<html><b>%1</b> joined group <b>%2</b>.</html>"),
          QT_TRANSLATE_NOOP("QObject", "<html><b>%1</b> joined the group.</html>")}},
        {Element::PicturePost,
         {QT_TRANSLATE_NOOP("QObject", "<html><b>%1</b> added a picture in the group <b>%2</b>.</html>"),
          QT_TRANSLATE_NOOP("QObject", "<html><b>%1</b> added a picture.</html>")}},
        {Element::PictureCommentPost,
         {QT_TRANSLATE_NOOP("QObject", "<html><b>%1</b> commented on a picture in the group <b>%2</b>.</html>"),
          QT_TRANSLATE_NOOP("QObject", "<html><b>%1</b> commented on a picture.</html>")}},
        {Element::PictureCaptionChange,
         {QT_TRANSLATE_NOOP("QObject", "<html><b>%1</b> changed the caption on a picture in group <b>%2</b>.</html>"),
          QT_TRANSLATE_NOOP("QObject", "<html><b>%1</b> changed the caption on a picture.</html>")}},
        {Element::ListItemNew,
         {QT_TRANSLATE_NOOP("QObject",
                            "<html><b>%1</b> added <b>%2</b> to the list <b>%3</b> in the group <b>%4</b>.</html>"),
          QT_TRANSLATE_NOOP("QObject", "<html><b>%1</b> added <b>%2</b> to the list <b>%3</b>.</html>")}},
        {Element::ListItemChange,
         {QT_TRANSLATE_NOOP(
              "QObject",
              "<html><b>%1</b> updated the item <b>%2</b> in the list <b>%3</b> in the group <b>%4</b>.</html>"),
          QT_TRANSLATE_NOOP("QObject", "<html><b>%1</b> updated the item <b>%2</b> in the list <b>%3</b>.</html>")}},
        {Element::ListItemDeleted,
         {QT_TRANSLATE_NOOP("QObject",
                            "<html><b>%1</b> deleted <b>%2</b> from the list <b>%3</b> in the group <b>%4</b>.</html>"),
          QT_TRANSLATE_NOOP("QObject", "<html><b>%1</b> deleted <b>%2</b> from the list <b>%3</b>.</html>")}},
        {Element::ListItemCompleted,
         {QT_TRANSLATE_NOOP(
              "QObject",
              "<html><b>%1</b> completed the item <b>%2</b> in the list <b>%3</b> in the group <b>%4</b>.</html>"),
          QT_TRANSLATE_NOOP("QObject", "<html><b>%1</b> completed the item <b>%2</b> in the list <b>%3</b>.</html>")}},
        {Element::ListCommentPost,
         {QT_TRANSLATE_NOOP("QObject",
                            "<html><b>%1</b> commented on the list <b>%2</b> in the group <b>%3</b>.</html>"),
          QT_TRANSLATE_NOOP("QObject", "<html><b>%1</b> commented on the list <b>%2</b>.</html>")}},
        {Element::CalendarEventNew,
         {QT_TRANSLATE_NOOP("QObject",
                            "<html><b>%1</b> scheduled an event called <b>%2</b> for group <b>%3</b>.</html>"),
          QT_TRANSLATE_NOOP("QObject", "<html><b>%1</b> scheduled an event called <b>%2</b>.</html>")}},
        {Element::CalendarEventChange,
         {QT_TRANSLATE_NOOP("QObject", "<html><b>%1</b> updated event <b>%2</b> for group <b>%3</b>.</html>"),
          QT_TRANSLATE_NOOP("QObject", "<html><b>%1</b> updated event <b>%2</b>.</html>")}},
    };
    return table;
}

}  // namespace

QString GroupRecentUpdateUtil::updateText(const Element& update, const QSharedPointer<pav::GroupManager>& groupManager,
                                          bool withGroup) {
    const QString actor = update.contactName().toHtmlEscaped();
    const auto found = texts().constFind(update.updateType());
    if (found == texts().constEnd()) return actor + QLatin1Char(' ') + update.updateType();
    const QString group =
        withGroup && groupManager ? groupManager->groupForUpdate(update.updateId()).name().toHtmlEscaped() : QString();
    const QString& type = update.updateType();
    const bool event = type.startsWith(QLatin1String("CalendarEvent"));
    // Calendar updates the groups service stored before it named the event in "name" carry the
    // author's name there and the event's in "itemName".
    const QString name = (event && !update.itemName().isEmpty() ? update.itemName() : update.name()).toHtmlEscaped();
    const QString item = update.itemName().toHtmlEscaped();
    const QString text = QCoreApplication::translate("QObject", withGroup ? found->withGroup : found->withoutGroup);
    QStringList values{actor};
    if (type.startsWith(QLatin1String("ListItem")))
        values << item << name;
    else if (type == Element::ListCommentPost || event)
        values << name;
    if (withGroup) values << group;
    // One pass, so a name holding "%2" stays as it is.
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        const int n = i + 1 < text.size() && text.at(i) == QLatin1Char('%') ? text.at(i + 1).digitValue() : -1;
        if (n >= 1 && n <= values.size()) {
            out += values.at(n - 1);
            ++i;
        } else {
            out += text.at(i);
        }
    }
    return out;
}

void GroupRecentUpdateUtil::updateImage(const QSharedPointer<pav::PAVServices>& services, const Element& update,
                                        GroupAvatarLoader& avatarContext, wm::rillwork::ImageView* imageView) {
    if (!imageView || !services) return;
    const QSharedPointer<pav::GroupManager> groups = services->groupManager();
    if (update.updateType() == Element::SomebodyNewJoinsTheGroup) {
        const QSharedPointer<pav::GroupContactManager> members = groups->groupContactManager();
        const QString pin = members->groupContact(update.contactUri()).pin();
        const QSharedPointer<pav::ContactManager> contacts = services->contactManager();
        const QString userUri = pin.isEmpty() ? QString() : contacts->userForPin(pin).get().userUri();
        wm::rillwork::Image image;
        if (!userUri.isEmpty() && !contacts->contact(userUri).uri().isEmpty()) {
            if (const auto avatar = services->avatarManager()->getAvatar(userUri)) image = *avatar;
        }
        if (image.isNull()) image = avatarContext.load(members, update.contactUri());
        if (!image.isNull()) imageView->setImage(image);
        return;
    }
    const pav::Group group = groups->groupForUpdate(update.updateId());
    // An update no group holds has no picture (not the first table icon).
    const QString path = group.uri().isEmpty() ? QString() : pav::GroupManager::groupIconPath(group);
    const wm::rillwork::Image image(path.isEmpty()         ? QUrl()
                                    : path.startsWith('/') ? QUrl::fromLocalFile(path)
                                                           : QUrl(path));
    if (image.isNull()) {
        PAV_LOG(pav::LogFilter::Warning) << "Error getting group avatar";
        imageView->resetImage();
        imageView->setImageSource(QUrl());
    } else {
        imageView->setImage(image);
    }
}

}  // namespace pavui
