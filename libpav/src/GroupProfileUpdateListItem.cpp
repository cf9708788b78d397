#include "pavui/GroupProfileUpdateListItem.h"

#include "iface/MapUtil.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupManager.h"
#include "pav/GroupTimelineUpdateElement.h"
#include "pavui/AllServices.h"
#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/Container.h"

namespace pavui {

GroupProfileUpdateListItem::GroupProfileUpdateListItem(const QString&, const QString& groupUri) : m_groupUri(groupUri) {
    setRoot(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        QStringLiteral("asset:///GroupUpdateListItem.qml")));
}

// Whether the author administers the group; false once the author has left it.
void GroupProfileUpdateListItem::updateContent() {
    if (!root()) return;
    const auto update = iface::MapUtil::variantTo<pav::GroupTimelineUpdateElement>(m_data);
    const auto contacts = m_allservices->groupManager()->groupContactManager();
    root()->setProperty("isAdmin", contacts->isMemberAdmin(update.contactUri(), m_groupUri));
}

}  // namespace pavui
