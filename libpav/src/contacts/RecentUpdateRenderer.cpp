#include "pavui/contacts/RecentUpdateRenderer.h"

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

namespace pavui {

RecentUpdateRenderer::RecentUpdateRenderer(HighlightingListItem* row, QSharedPointer<AllServices> services)
    : UpdateRowRenderer(row), m_services(std::move(services)) {}

void RecentUpdateRenderer::setData(const QVariant& element) {
    m_update = updatesElementOf(element).recentUpdate;
    pro_redraw();
}

void RecentUpdateRenderer::pro_drawText() {
    const pav::Contact contact = m_services->pavServices()->contactManager()->contact(m_update.userUri());
    pro_setText(userUpdateText(m_update, contact.name(), false, true, contact.pins()), m_update.timestamp(),
                *m_services->uiServices()->timestampManager());
}

void RecentUpdateRenderer::pro_drawAvatar() {
    const auto image = m_services->pavServices()->avatarManager()->getAvatar(m_update.userUri());
    if (image && !image->isNull()) m_row->setImage(*image);
}

}  // namespace pavui
