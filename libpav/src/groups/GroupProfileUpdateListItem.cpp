#include "pavui/groups/GroupProfileUpdateListItem.h"

#include "iface/MapUtil.h"
#include "pav/AvatarManager.h"
#include "pav/ContactManager.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupManager.h"
#include "pav/GroupTimelineUpdateElement.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/GroupRecentUpdateUtil.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"

namespace pavui {

namespace {

// formatRelativeTime's kind for update rows.
const int st_timeFormat = 5;

}  // namespace

GroupProfileUpdateListItem::GroupProfileUpdateListItem(const QString&, const QString& groupUri) : m_groupUri(groupUri) {
    setRoot(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        QStringLiteral("asset:///GroupUpdateListItem.qml")));
}

void GroupProfileUpdateListItem::updateContent() {
    if (!root()) return;
    const auto update = iface::MapUtil::variantTo<pav::GroupTimelineUpdateElement>(m_data);
    const QSharedPointer<pav::PAVServices> services = m_allservices->pavServices();
    const QSharedPointer<pav::GroupManager> groups = m_allservices->groupManager();
    const auto members = groups->groupContactManager();
    root()->setProperty("updateText", GroupRecentUpdateUtil::updateText(update, groups, false));
    // The service's milliseconds, shown as seconds.
    root()->setProperty("timeText", m_allservices->uiServices()->timestampManager()->formatRelativeTime(
                                        update.timestamp() / 1000, st_timeFormat));
    // False once the author has left the group.
    root()->setProperty("isAdmin", members->isMemberAdmin(update.contactUri(), m_groupUri));
    if (auto* avatar = root()->findChild<wm::rillwork::ImageView*>(QStringLiteral("avatar"))) {
        // The author's own picture when a contact, else the group avatar.
        const QString pin = members->groupContact(update.contactUri()).pin();
        const QSharedPointer<pav::ContactManager> contacts = services->contactManager();
        const QString userUri = pin.isEmpty() ? QString() : contacts->userForPin(pin.toLower()).get().userUri();
        wm::rillwork::Image image;
        if (!userUri.isEmpty() && !contacts->contact(userUri).uri().isEmpty()) {
            if (const auto picture = services->avatarManager()->getAvatar(userUri)) image = *picture;
        }
        if (image.isNull()) image = m_avatarLoader.load(members, update.contactUri());
        if (!image.isNull()) avatar->setImage(image);
    }
    LocaleManager::trackLocale();
}

}  // namespace pavui
