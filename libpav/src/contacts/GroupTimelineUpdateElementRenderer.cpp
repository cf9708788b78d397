#include "pavui/GroupTimelineUpdateElementRenderer.h"

#include "iface/ObservableMonitor.h"
#include "pav/GroupManager.h"
#include "pavui/AllServices.h"
#include "pavui/GroupRecentUpdateUtil.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/TimestampManager.h"
#include "pavui/UpdatesElement.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"

namespace pavui {
namespace {

const int st_titleSize = 90;
const int st_descriptionSize = 80;
const int st_timeFormat = 5;

}  // namespace

GroupTimelineUpdateElementRenderer::GroupTimelineUpdateElementRenderer(
    HighlightingListItem* row, QSharedPointer<AllServices> services, QSharedPointer<TimestampManager> timestampManager)
    : RowRenderer(row),
      m_row(row),
      m_services(std::move(services)),
      m_timestampManager(std::move(timestampManager)),
      m_textMonitor(pro_monitor([this] { prv_updateText(); })),
      m_avatarMonitor(pro_monitor([this] { prv_updateAvatar(); })) {
    m_row->setTitleMultiline(true);
    // The update's text is markup with the names escaped.
    m_row->setTitleFormat(wm::rillwork::TextFormat::Html);
    m_row->setFontSizes(st_titleSize, st_descriptionSize);
}

void GroupTimelineUpdateElementRenderer::setData(const QVariant& data) {
    m_update = updatesElementOf(data).groupUpdate;
    m_textMonitor->evaluate();
    m_avatarMonitor->evaluate();
}

void GroupTimelineUpdateElementRenderer::prv_updateText() {
    const QSharedPointer<pav::GroupManager> groups = m_services->groupManager();
    // The group's record read where it is followed, so a renamed group redraws the row.
    groups->group(groups->groupForUpdate(m_update.updateId()).uri());
    m_row->setTitle(GroupRecentUpdateUtil::updateText(m_update, groups, true));
    // The service's times are milliseconds.
    m_row->setDescription(m_timestampManager->formatRelativeTime(m_update.timestamp() / 1000, st_timeFormat), false);
}

void GroupTimelineUpdateElementRenderer::prv_updateAvatar() {
    GroupRecentUpdateUtil::updateImage(m_services->pavServices(), m_update, m_avatarLoader,
                                       m_row->findChild<wm::rillwork::ImageView*>(QStringLiteral("avatar")));
}

}  // namespace pavui
