#include "pavui/bubbles/ToastElement.h"

#include "iface/ObservableMonitor.h"
#include "pav/AvatarManager.h"
#include "pav/ContactManager.h"
#include "pav/Conversation.h"
#include "pav/ConversationManager.h"
#include "pav/Message.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/MessageTexts.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/messageStateIcon.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/ImageView.h"

#include <QtCore/QTimer>

namespace pavui {

ToastElement::ToastElement(QSharedPointer<AllServices> services, const QString& conversationUri)
    : m_conversationUri(conversationUri), m_services(std::move(services)), m_timer(new QTimer(this)) {
    setRoot(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        QStringLiteral("asset:///ToastListItem.qml")));
    auto* closeButton = findChild<wm::rillwork::ImageButton*>(QStringLiteral("closeButton"));
    auto* tap = new wm::rillwork::TapHandler(this);
    addGestureHandler(tap);
    connect(tap, &wm::rillwork::TapHandler::tapped, this, &ToastElement::onTapped);
    if (closeButton) {
        auto* closeTap = new wm::rillwork::TapHandler(closeButton);
        closeButton->addGestureHandler(closeTap);
        connect(closeTap, &wm::rillwork::TapHandler::tapped, this, &ToastElement::onDismissed);
    }
    connect(m_timer, &QTimer::timeout, this, &ToastElement::onTimeout);
    m_timer->start(st_lifetimeMs);
    prv_monitor();
}

ToastElement::~ToastElement() = default;

void ToastElement::setConversation(const QString& conversationUri) {
    m_conversationUri = conversationUri;
    m_timer->start(st_lifetimeMs);
    prv_monitor();
}

void ToastElement::onTapped(wm::rillwork::TapEvent*) { emit triggered(m_conversationUri); }

void ToastElement::onDismissed(wm::rillwork::TapEvent*) { emit dismissed(m_conversationUri); }

void ToastElement::onTimeout() { emit dismissed(m_conversationUri); }

void ToastElement::prv_monitor() {
    m_monitor = iface::ObservableMonitor::createShared([this] { prv_refresh(); }, QString(), true);
}

void ToastElement::prv_refresh() {
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    wm::rillwork::Control* rootControl = root();
    if (!pav || !rootControl) return;
    const QSharedPointer<pav::ConversationManager> conversations = pav->conversationManager();
    const pav::Conversation conversation = conversations->conversation(m_conversationUri);
    const QString other = conversation.firstParticipantOtherThan(QString());
    const QString name = pav->contactManager()->contact(other).name();
    rootControl->setProperty("name", name);
    if (auto* avatar = rootControl->findChild<wm::rillwork::ImageView*>(QStringLiteral("avatar"))) {
        const pav::AvatarManager::ImagePtr image = pav->avatarManager()->getAvatar(other);
        avatar->setImage(image ? *image : wm::rillwork::Image());
    }
    const pav::ConversationManager::Messages messages = conversations->messages(m_conversationUri);
    const int count = messages.size();
    const pav::Message last = count > 0 ? messages.at(count - 1) : pav::Message();
    if (auto* status = rootControl->findChild<wm::rillwork::ImageView*>(QStringLiteral("messageStatus")))
        status->setImageSource(messageStateIcon(last, !conversation.isConference()));
    QString description;
    QUrl summaryIcon;
    MessageTexts::messageSummary(description, summaryIcon, m_services, last, name);
    rootControl->setProperty("description", description);
}

}  // namespace pavui
