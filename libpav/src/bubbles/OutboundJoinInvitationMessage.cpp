#include "pavui/OutboundJoinInvitationMessage.h"

#include "iface/ObservableMonitor.h"
#include "pav/PAVServices.h"
#include "pav/SocialPlatformManager.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/UiServices.h"
#include "pavui/joinInvitationParts.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/TextControls.h"

namespace pavui {

OutboundJoinInvitationMessage::OutboundJoinInvitationMessage(QSharedPointer<AllServices> services)
    : BubbleListControl(std::move(services)),
      m_monitor(iface::ObservableMonitor::create([this] { update(); }, this, QString(), false)) {
    auto* root = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        QStringLiteral("asset:///OutboundTpaJoinInvitationMessage.qml"));
    if (!root) return;
    setRoot(root);
    m_expiry = root->findChild<wm::rillwork::Label*>(QStringLiteral("expiry"));
    m_message = root->findChild<wm::rillwork::TextArea*>(QStringLiteral("message"));
}

void OutboundJoinInvitationMessage::setData(const BubbleElement& row) {
    m_row = row;
    m_monitor->evaluate();
}

void OutboundJoinInvitationMessage::update() {
    const QSharedPointer<pav::SocialPlatformManager> platform = services()->pavServices()->socialPlatformManager();
    const pav::TpaJoinInvitation invitation =
        platform ? platform->tpaJoinInvitation(m_row.message.tpaJoinInvitationId()) : pav::TpaJoinInvitation();
    if (m_expiry)
        m_expiry->setText(joinInvitation::expiryText(invitation, *services()->uiServices()->timestampManager()));
    if (m_message) m_message->setText(m_row.message.text());
    LocaleManager::trackLocale();
}

}  // namespace pavui
