#include "pavui/RecentUpdateRenderer.h"

#include "iface/ObservableMonitor.h"
#include "pav/AvatarManager.h"
#include "pav/Contact.h"
#include "pav/ContactManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/UpdatesElement.h"
#include "pavui/userUpdateText.h"
#include "platform/rillwork/Label.h"

namespace pavui {
namespace {

const int st_titleSize = 90;
const int st_descriptionSize = 80;
const int st_timeFormat = 5;

}  // namespace

RecentUpdateRenderer::RecentUpdateRenderer(HighlightingListItem* row, QSharedPointer<AllServices> services)
    : RowRenderer(row),
      m_row(row),
      m_services(std::move(services)),
      m_avatarMonitor(pro_monitor([this] { updateAvatar(); })),
      m_textMonitor(pro_monitor([this] { updateText(); })) {
    m_row->setTitleMultiline(true);
    // The update's text is markup with the names escaped.
    m_row->setTitleFormat(wm::rillwork::TextFormat::Html);
    m_row->setFontSizes(st_titleSize, st_descriptionSize);
}

void RecentUpdateRenderer::setData(const QVariant& element) {
    m_update = updatesElementOf(element).recentUpdate;
    m_textMonitor->evaluate();
    m_avatarMonitor->evaluate();
}

void RecentUpdateRenderer::updateText() {
    const QString name = m_services->pavServices()->contactManager()->contact(m_update.userUri()).name();
    m_row->setTitle(userUpdateText(m_update, name, false, true));
    m_row->setDescription(
        m_services->uiServices()->timestampManager()->formatRelativeTime(m_update.timestamp(), st_timeFormat), false);
}

void RecentUpdateRenderer::updateAvatar() {
    const auto image = m_services->pavServices()->avatarManager()->getAvatar(m_update.userUri());
    if (image && !image->isNull()) m_row->setImage(*image);
}

}  // namespace pavui
