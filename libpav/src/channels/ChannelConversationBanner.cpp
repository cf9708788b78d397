#include "pavui/channels/ChannelConversationBanner.h"

#include "iface/ObservableMonitor.h"
#include "iface/RunUntilTrue.h"
#include "pav/ChannelManager.h"
#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/ProfileBanner.h"
#include "pavui/channels/ChannelProfileBanner.h"
#include "pavui/formatStatusLine.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"

#include <QtCore/QCoreApplication>

namespace pavui {

namespace {

// Presence of a listed conversation.
const int st_present = 0;

}  // namespace

ChannelConversationBanner::ChannelConversationBanner(const QString& conversationUri, const PageContext& context,
                                                     QObject* parent)
    : wm::rillwork::CustomControl(parent),
      m_services(context.services),
      m_navigationContext(context.navigation),
      m_activityContext(context.activity),
      m_conversationUri(conversationUri) {
    m_root = new wm::rillwork::Container;
    m_root->setLayout(new wm::rillwork::DockLayout);
    m_root->setHorizontalAlignment(wm::rillwork::HorizontalAlignment::Fill);
    m_root->setVerticalAlignment(wm::rillwork::VerticalAlignment::Fill);
    setRoot(m_root);
    auto* tap = new wm::rillwork::TapHandler(this);
    connect(tap, &wm::rillwork::TapHandler::tapped, this, &ChannelConversationBanner::handleTapped);
    addGestureHandler(tap);
    new iface::RunUntilTrue([this] { return prv_createInnerBanner(); }, this,
                            QStringLiteral("ChannelConversationBanner::innerBanner"));
    m_statusMonitor = new iface::ObservableMonitor([this] { prv_updateStatus(); }, this,
                                                   QStringLiteral("ChannelConversationBanner::status"));
}

ChannelConversationBanner::~ChannelConversationBanner() = default;

QString ChannelConversationBanner::prv_subscriber() const {
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    const QStringList participants = pav->conversationManager()->conversation(m_conversationUri).participants();
    const QString me = pav->globalsManager()->profile().uri();
    for (const QString& uri : participants)
        if (!uri.isEmpty() && uri != me) return uri;
    return QString();
}

bool ChannelConversationBanner::prv_createInnerBanner() {
    if (!m_services || !m_services->pavServices()) return true;
    const QSharedPointer<pav::ConversationManager> conversations = m_services->pavServices()->conversationManager();
    if (conversations->conversationPresence(m_conversationUri) != st_present) return false;
    const pav::Conversation conversation = conversations->conversation(m_conversationUri);
    if (conversation.isChannelOwner()) {
        m_innerBanner = new ProfileBanner(m_services, m_navigationContext, m_activityContext, prv_subscriber(), false);
        m_innerBanner->setObjectName(QStringLiteral("channelChatBannerForOwner"));
    } else {
        m_innerBanner = new ChannelProfileBanner(PageContext{m_navigationContext, m_activityContext, m_services},
                                                 conversation.channelUri());
        m_innerBanner->setObjectName(QStringLiteral("channelChatBannerForSubscriber"));
    }
    m_root->add(m_innerBanner);
    // A status run that found no banner read nothing and would never run again.
    QMetaObject::invokeMethod(m_statusMonitor, &iface::ObservableMonitor::evaluate, Qt::QueuedConnection);
    return true;
}

void ChannelConversationBanner::prv_updateStatus() {
    if (!m_innerBanner) return;
    auto* description = m_innerBanner->findChild<wm::rillwork::Label*>(QStringLiteral("description"));
    if (!description) return;
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    if (pav->conversationManager()->typingUsers(m_conversationUri).size() > 0) {
        description->setText(QCoreApplication::translate("QObject", "is writing a message..."));
        LocaleManager::trackLocale();
        return;
    }
    const pav::Conversation conversation = pav->conversationManager()->conversation(m_conversationUri);
    if (!conversation.isChannelOwner()) {
        description->setText(pav->channelManager()->channel(conversation.channelUri()).fields().description);
        return;
    }
    const pav::Contact contact = pav->contactManager()->contact(prv_subscriber());
    description->setText(formatStatusLine(contact.personalMessage(), contact.currentStatus(),
                                          contact.nowPlayingMessage(), contact.showBusy()));
}

void ChannelConversationBanner::handleTapped(wm::rillwork::TapEvent*) { PAV_USER_EVENT("handleTapped"); }

}  // namespace pavui
