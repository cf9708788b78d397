#include "pavui/contacts/RecentUpdateTpaRenderer.h"

#include "iface/ObservableMonitor.h"
#include "pav/Contact.h"
#include "pav/GlobalsManager.h"
#include "pav/PAVServices.h"
#include "pav/SocialPlatformManager.h"
#include "pav/Tpa.h"
#include "pavui/AllServices.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/UpdatesElement.h"
#include "pavui/contacts/RecentUpdateRenderer.h"
#include "platform/rillwork/ListView.h"

namespace pavui {

RecentUpdateTpaRenderer::RecentUpdateTpaRenderer(HighlightingListItem* item, QSharedPointer<AllServices> services,
                                                 wm::rillwork::ListView* listView)
    : RowRenderer(item),
      m_item(item),
      m_renderer(new RecentUpdateRenderer(item, services)),
      m_services(std::move(services)),
      m_listView(listView),
      m_labelMonitor(pro_monitor([this] { prv_updateLabel(); })) {
    connect(item, &HighlightingListItem::bottomRightTextTapped, this, &RecentUpdateTpaRenderer::handleTpaLabelClicked);
}

void RecentUpdateTpaRenderer::setData(const QVariant& data) {
    m_tpaUri = updatesElementOf(data).recentUpdate.tpaUri();
    m_renderer->setData(data);
    m_labelMonitor->evaluate();
}

bool RecentUpdateTpaRenderer::prv_isLive() const {
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    if (pav->globalsManager()->profile().installedApps().contains(m_tpaUri)) return true;
    return !pav->socialPlatformManager()->tpa(m_tpaUri).bazaarlyId().isEmpty();
}

void RecentUpdateTpaRenderer::prv_updateLabel() {
    const pav::Tpa tpa = m_services->pavServices()->socialPlatformManager()->tpa(m_tpaUri);
    m_item->setBottomRightText(tpa.appName(), prv_isLive());
}

void RecentUpdateTpaRenderer::handleTpaLabelClicked() {
    if (!prv_isLive()) return;
    if (m_listView) m_listView->setProperty("innerTap", true);
    m_services->pavServices()->socialPlatformManager()->tagClicked(m_tpaUri);
}

}  // namespace pavui
