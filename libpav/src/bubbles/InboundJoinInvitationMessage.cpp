#include "pavui/bubbles/InboundJoinInvitationMessage.h"

#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav/SocialPlatformManager.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/UiServices.h"
#include "pavui/bubbles/joinInvitationExpiry.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/TextControls.h"

namespace pavui {

InboundJoinInvitationMessage::InboundJoinInvitationMessage(QSharedPointer<AllServices> services)
    : MonitoredRowControl(std::move(services)) {
    auto* root = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        QStringLiteral("asset:///InboundTpaJoinInvitationMessage.qml"));
    if (!root) return;
    setRoot(root);
    const struct {
        const char* name;
        void (InboundJoinInvitationMessage::*slot)();
    } buttons[] = {{"acceptButton", &InboundJoinInvitationMessage::onAcceptButtonClicked},
                   {"declineButton", &InboundJoinInvitationMessage::onDeclineButtonClicked},
                   {"ignoreButton", &InboundJoinInvitationMessage::onIgnoredButtonClicked}};
    for (const auto& b : buttons)
        if (auto* button = root->findChild<wm::rillwork::Button*>(QLatin1String(b.name)))
            connect(button, &wm::rillwork::Button::clicked, this, b.slot);
    m_expiry = root->findChild<wm::rillwork::Label*>(QStringLiteral("expiry"));
    m_name = root->findChild<wm::rillwork::Label*>(QStringLiteral("name"));
    m_message = root->findChild<wm::rillwork::TextArea*>(QStringLiteral("message"));
    m_outsideText = root->findChild<wm::rillwork::TextArea*>(QStringLiteral("outsideText"));
}

void InboundJoinInvitationMessage::update() {
    const QSharedPointer<pav::SocialPlatformManager> platform = services()->pavServices()->socialPlatformManager();
    const pav::TpaJoinInvitation invitation =
        platform ? platform->tpaJoinInvitation(pro_row().message.tpaJoinInvitationId()) : pav::TpaJoinInvitation();
    if (m_expiry)
        m_expiry->setText(joinInvitation::expiryText(invitation, *services()->uiServices()->timestampManager()));
    if (m_name) m_name->setText(pro_row().senderName);
    if (m_message) {
        const QString appName = platform ? platform->tpa(invitation.tpaUri()).appName() : QString();
        m_message->setText(tr("I would like to invite you to launch %1").arg(appName));
    }
    if (m_outsideText) m_outsideText->setText(pro_row().message.text());
    LocaleManager::trackLocale();
}

void InboundJoinInvitationMessage::onAcceptButtonClicked() {
    PAV_USER_EVENT("acceptButtonClicked");
    if (const QSharedPointer<pav::SocialPlatformManager> platform = services()->pavServices()->socialPlatformManager())
        platform->respondToJoinInvitation(pro_row().message.tpaJoinInvitationId(),
                                          pav::SocialPlatformManager::JoinAccept);
}

void InboundJoinInvitationMessage::onDeclineButtonClicked() {
    PAV_USER_EVENT("declineButtonClicked");
    if (const QSharedPointer<pav::SocialPlatformManager> platform = services()->pavServices()->socialPlatformManager())
        platform->respondToJoinInvitation(pro_row().message.tpaJoinInvitationId(),
                                          pav::SocialPlatformManager::JoinDecline);
}

void InboundJoinInvitationMessage::onIgnoredButtonClicked() { PAV_USER_EVENT("ignoreButtonClicked"); }

}  // namespace pavui
