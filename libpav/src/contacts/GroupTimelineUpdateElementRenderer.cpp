#include "pavui/contacts/GroupTimelineUpdateElementRenderer.h"

#include "pav/GroupManager.h"
#include "pavui/AllServices.h"
#include "pavui/GroupRecentUpdateUtil.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/TimestampManager.h"
#include "pavui/UpdatesElement.h"
#include "platform/rillwork/ImageView.h"

namespace pavui {

GroupTimelineUpdateElementRenderer::GroupTimelineUpdateElementRenderer(
    HighlightingListItem* row, QSharedPointer<AllServices> services, QSharedPointer<TimestampManager> timestampManager)
    : UpdateRowRenderer(row), m_services(std::move(services)), m_timestampManager(std::move(timestampManager)) {}

void GroupTimelineUpdateElementRenderer::setData(const QVariant& data) {
    m_update = updatesElementOf(data).groupUpdate;
    pro_redraw();
}

void GroupTimelineUpdateElementRenderer::pro_drawText() {
    const QSharedPointer<pav::GroupManager> groups = m_services->groupManager();
    // The group's record read where it is followed, so a renamed group redraws the row.
    groups->group(groups->groupForUpdate(m_update.updateId()).uri());
    // The service's times are milliseconds.
    pro_setText(GroupRecentUpdateUtil::updateText(m_update, groups, true), m_update.timestamp() / 1000,
                *m_timestampManager);
}

void GroupTimelineUpdateElementRenderer::pro_drawAvatar() {
    GroupRecentUpdateUtil::updateImage(m_services->pavServices(), m_update, m_avatarLoader,
                                       m_row->findChild<wm::rillwork::ImageView*>(QStringLiteral("avatar")));
}

}  // namespace pavui
