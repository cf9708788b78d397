#include "pavui/bubbles/OutboundJoinInvitationMessage.h"

#include "pav/PAVServices.h"
#include "pav/SocialPlatformManager.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/UiServices.h"
#include "pavui/bubbles/joinInvitationExpiry.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/TextControls.h"

namespace pavui {

OutboundJoinInvitationMessage::OutboundJoinInvitationMessage(QSharedPointer<AllServices> services)
    : MonitoredRowControl(std::move(services)) {
    auto* root = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        QStringLiteral("asset:///OutboundTpaJoinInvitationMessage.qml"));
    if (!root) return;
    setRoot(root);
    m_expiry = root->findChild<wm::rillwork::Label*>(QStringLiteral("expiry"));
    m_message = root->findChild<wm::rillwork::TextArea*>(QStringLiteral("message"));
}

void OutboundJoinInvitationMessage::update() {
    const QSharedPointer<pav::SocialPlatformManager> platform = services()->pavServices()->socialPlatformManager();
    const pav::TpaJoinInvitation invitation =
        platform ? platform->tpaJoinInvitation(pro_row().message.tpaJoinInvitationId()) : pav::TpaJoinInvitation();
    if (m_expiry)
        m_expiry->setText(joinInvitation::expiryText(invitation, *services()->uiServices()->timestampManager()));
    if (m_message) m_message->setText(pro_row().message.text());
    LocaleManager::trackLocale();
}

}  // namespace pavui
