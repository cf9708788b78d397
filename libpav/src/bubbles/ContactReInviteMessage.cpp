#include "pavui/bubbles/ContactReInviteMessage.h"

#include "pav/Contact.h"
#include "pav/ContactManager.h"
#include "pav/InvitationProperties.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav/RequestManager.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Label.h"

namespace pavui {

namespace {
const int st_pinInvitation = 0;
const int st_noCategory = -1;
}  // namespace

ContactReInviteMessage::ContactReInviteMessage(QSharedPointer<AllServices> services)
    : MonitoredRowControl(std::move(services)) {
    m_root = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        QStringLiteral("asset:///ContactReInviteMessage.qml"));
    if (!m_root) return;
    setRoot(m_root);
    if (auto* reinvite = m_root->findChild<wm::rillwork::Button*>(QStringLiteral("reinvite")))
        connect(reinvite, &wm::rillwork::Button::clicked, this, &ContactReInviteMessage::onReInvite);
    if (auto* remove = m_root->findChild<wm::rillwork::Button*>(QStringLiteral("deleteContact")))
        connect(remove, &wm::rillwork::Button::clicked, this, &ContactReInviteMessage::onDeleteContact);
}

void ContactReInviteMessage::update() {
    if (auto* label = m_root ? m_root->findChild<wm::rillwork::Label*>(QStringLiteral("inviteMessage")) : nullptr)
        label->setText(tr("%1 does not have you as a contact. Do you want to re-invite %1?").arg(pro_row().senderName));
    LocaleManager::trackLocale();
}

void ContactReInviteMessage::onReInvite() {
    PAV_USER_EVENT("onReInvite");
    const QSharedPointer<pav::PAVServices> pav = services()->pavServices();
    const QSharedPointer<pav::RequestManager> requests = pav->requestManager();
    const QSharedPointer<pav::ContactManager> contacts = pav->contactManager();
    if (!requests || !contacts) return;
    const QString uri = pro_row().message.senderUri();
    const QString pin = contacts->contact(uri).pin();
    if (pin.isEmpty()) {
        PAV_LOG(pav::LogFilter::Warning) << "No PIN to re-invite " << uri << ": the contact is kept";
        return;
    }
    contacts->removeContact(uri, false);
    requests->sendContactInvitation(pav::InvitationProperties(
        st_pinInvitation, pin, tr("I'd like to invite you to chat over Wintermoss Vazozizur."), QString(), QString(),
        QString(), st_noCategory));
}

void ContactReInviteMessage::onDeleteContact() {
    PAV_USER_EVENT("onDeleteContact");
    if (const QSharedPointer<pav::ContactManager> contacts = services()->pavServices()->contactManager())
        contacts->removeContact(pro_row().message.senderUri(), false);
}

}  // namespace pavui
