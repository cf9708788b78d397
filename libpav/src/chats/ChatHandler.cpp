#include "pavui/chats/ChatHandler.h"

#include "iface/RunUntilTrue.h"
#include "pav/ContactManager.h"
#include "pav/Conversation.h"
#include "pav/ConversationManager.h"
#include "pav/GroupConversationManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav/SocialPlatformManager.h"
#include "pavui/AllServices.h"
#include "pavui/NavigationCard.h"
#include "pavui/chats/CardCallbacks.h"
#include "pavui/chats/ConversationPane.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/wm/PpsObject.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QUrlQuery>

namespace pavui {
namespace {

const char* const st_actions[] = {"wm.action.PAVCHAT", "wm.action.VIEW", "wm.action.OPEN", "wm.action.CHAT"};

bool prv_isChatAction(const QString& action) {
    for (const char* name : st_actions)
        if (action == QLatin1String(name)) return true;
    return false;
}

}  // namespace

ChatHandler::ChatHandler(QSharedPointer<AllServices> services, NavigationCard* card,
                         QSharedPointer<CardCallbacks> callbacks)
    : QObject(card), m_services(std::move(services)), m_card(card), m_callbacks(std::move(callbacks)) {}

ChatHandler::~ChatHandler() = default;

QString ChatHandler::decodeUriText(const QString& text) {
    QString spaced = text;
    spaced.replace(QLatin1Char('+'), QLatin1String("%20"));
    return QUrl::fromPercentEncoding(spaced.toUtf8());
}

bool ChatHandler::invoke(const wm::system::InvokeRequest& request) {
    const QString scheme = request.uri().scheme().toLower();
    if (scheme == QLatin1String("uib") || scheme == QLatin1String("pim")) return prv_invokeUib(request);
    if (request.mimeType().startsWith(QLatin1String("vnd.wm.pav"))) {
        if (scheme == QLatin1String("pavpim") && request.uri().host().startsWith(QLatin1String("user"))) {
            openChatWithContact(request.uri().toString(), false);
            return true;
        }
        return prv_invokeItemData(request);
    }
    if (!prv_isChatAction(request.action())) return false;
    const QString mime = request.mimeType();
    if (mime == QLatin1String("application/vnd.socialplatform.data") || mime == QLatin1String("pav/sp")) {
        new iface::RunUntilTrue([this, request] { return prv_checkPlatformApplication(request); }, this);
        return true;
    }
    return prv_lookUpPin(request);
}

bool ChatHandler::prv_invokeUib(const wm::system::InvokeRequest& request) {
    const QString text = request.uri().toString();
    const QString syncId = text.section(QLatin1Char(':'), 4);
    const QString kind = text.section(QLatin1Char(':'), 1, 1);
    PAV_LOG(pav::LogFilter::Info) << "uib invoke with URI:" << request.uri() << " syncid:" << syncId;
    if (!kind.startsWith(QLatin1String("vnd.wm.pav"))) {
        PAV_LOG(pav::LogFilter::Warning) << "invalid mime type";
        return false;
    }
    const QString chat = syncId.startsWith(QLatin1String("pav-chat%3A")) ? decodeUriText(syncId) : syncId;
    return handleChatUri(QUrl(chat));
}

bool ChatHandler::prv_invokeItemData(const wm::system::InvokeRequest& request) {
    PAV_LOG(pav::LogFilter::Info) << "uib invoke case";
    bool ok = false;
    const QVariantMap decoded = wm::PpsObject::decode(request.data(), &ok);
    if (!ok || decoded.isEmpty()) {
        PAV_LOG(pav::LogFilter::Warning) << "invalid variant map for UIB invoke";
        return false;
    }
    const QVariantMap data = decoded.value(QStringLiteral("data")).toMap();
    QString url = decodeUriText(data.value(QStringLiteral("syncId")).toString());
    if (url.isEmpty()) {
        PAV_LOG(pav::LogFilter::Warning) << "empty syncId for invoke";
        url = decodeUriText(data.value(QStringLiteral("sourceId")).toString());
    }
    PAV_LOG(pav::LogFilter::Info) << "uib invoked with uri:" << url;
    if (url.isEmpty()) {
        PAV_LOG(pav::LogFilter::Warning) << "empty URI for invoke";
        return false;
    }
    return handleChatUri(QUrl(url));
}

bool ChatHandler::prv_lookUpPin(const wm::system::InvokeRequest& request) {
    if (request.uri().scheme().toLower() == QLatin1String("pin"))
        m_pin = request.uri().path().toLower();
    else if (request.mimeType() == QLatin1String("application/vnd.pav.pin"))
        m_pin = QString::fromLatin1(request.data()).toLower();
    else
        return false;
    if (m_pin.isEmpty()) {
        // Nothing to look up: the card fails rather than asking the core for an empty PIN.
        PAV_LOG(pav::LogFilter::Warning) << "invalid PIN";
        return false;
    }
    const bool video = request.source().installId().startsWith(QLatin1String("sys.videochat"));
    m_pinRequest = RequestElementsForMap<QString, pav::PinToUser>::create(
        m_services->pavServices()->listApiMultiplexer(), pav::PinToUser::jsonAdapter(), QStringLiteral("pinToUser"),
        QString());
    m_pinRequest->request(m_pin, this, [this, video] { prv_onPinResolved(video); });
    return true;
}

void ChatHandler::prv_onPinResolved(bool video) {
    const QString userUri = (*m_pinRequest)[m_pin.toLower()].userUri();
    PAV_LOG(pav::LogFilter::Info) << "chatting with " << userUri;
    if (!userUri.isEmpty()) {
        openChatWithContact(userUri, video);
    } else if (m_callbacks->composeInvitePage) {
        QPointer<ChatHandler> self(this);
        m_card->navigationContext()->push(
            m_callbacks->composeInvitePage(
                PageContext{m_card->navigationContext(), m_card->activityContext(), m_services},
                {[self] {
                     if (self) self->handleInviteClosed();
                 },
                 m_pin, QString()}),
            true);
    }
    // Released on the next turn: the request is still dispatching the answer that called this.
    QTimer::singleShot(0, this, [request = std::move(m_pinRequest)] {});
}

bool ChatHandler::handleChatUri(const QUrl& url) {
    if (url.scheme().toLower() != QLatin1String("pav-chat")) {
        PAV_LOG(pav::LogFilter::Warning) << "uri is not pav-chat";
        return false;
    }
    const QString host = url.host();
    const bool core = host.startsWith(QLatin1String("pav"));
    if (!core && !host.startsWith(QLatin1String("tuq"))) return false;
    const QStringList ids = QUrlQuery(url).allQueryItemValues(QStringLiteral("convID"), QUrl::FullyEncoded);
    if (ids.isEmpty()) {
        PAV_LOG(pav::LogFilter::Warning) << "no conversation id to invoke pav/tuq chat with";
        return false;
    }
    const QString id = decodeUriText(ids.first());
    PAV_LOG(pav::LogFilter::Info) << "going to invoke chat with pav/tuq conversation id:" << id;
    const SpNavigationContext navigation = m_card->navigationContext();
    if (core) {
        navigation->push(
            ConversationPane::create(PageContext{navigation, m_card->activityContext(), m_services},
                                     m_callbacks->viewProfile, m_callbacks->paneOpeners(), id, false, false),
            true, false);
        return true;
    }
    if (!m_callbacks->groupConversationPage) return false;
    const QString groupUri = pav::GroupConversationManager::groupUriFromConversationUri(id);
    ProfileBannerForGroup* banner =
        m_callbacks->createGroupProfileBanner ? m_callbacks->createGroupProfileBanner(navigation, groupUri) : nullptr;
    navigation->push(m_callbacks->groupConversationPage(PageContext{navigation, m_card->activityContext(), m_services},
                                                        {id, banner, m_callbacks->viewProfile}),
                     true, false);
    return true;
}

void ChatHandler::openChatWithContact(const QString& contactUri, bool video) {
    const pav::Conversation conversation =
        m_services->pavServices()->conversationManager()->conversationWithContact(contactUri);
    const SpNavigationContext navigation = m_card->navigationContext();
    navigation->push(ConversationPane::create(PageContext{navigation, m_card->activityContext(), m_services},
                                              m_callbacks->viewProfile, m_callbacks->paneOpeners(),
                                              conversation.conversationUri(), false, video),
                     true, false);
}

void ChatHandler::handleInviteClosed() { m_card->sendClosed(); }

bool ChatHandler::prv_checkPlatformApplication(const wm::system::InvokeRequest& request) {
    const QSharedPointer<pav::SocialPlatformManager> platform = m_services->pavServices()->socialPlatformManager();
    if (platform->isTpaListLoading()) return false;
    const QString groupId = QString::number(request.source().groupId());
    if (platform->isInternalTpa(groupId)) {
        QPointer<ChatHandler> self(this);
        platform->invokeContactChat(QString::fromUtf8(request.data()), [self](QString accountId) {
            if (self) self->prv_onPlatformReply(accountId);
        });
    } else {
        // Nothing to show for an application that is not ours: the card ends rather than
        // leaving an empty page behind.
        PAV_LOG(pav::LogFilter::Warning) << "no internal application for group id " << groupId;
        m_card->sendClosed();
    }
    return true;
}

void ChatHandler::prv_onPlatformReply(const QString& accountId) {
    new iface::RunUntilTrue([this, accountId] { return prv_openChatForAccountId(accountId); }, this);
}

bool ChatHandler::prv_openChatForAccountId(const QString& accountId) {
    const QSharedPointer<pav::ContactManager> contacts = m_services->pavServices()->contactManager();
    const int presence = contacts->ecoIdPresence(accountId);
    if (presence == 2) return false;
    const QString userUri = presence == 0 ? contacts->userUriForEcoId(accountId) : QString();
    if (userUri.isEmpty())
        prv_pushEmptyPage();
    else
        openChatWithContact(userUri, false);
    return true;
}

void ChatHandler::prv_pushEmptyPage() { m_card->navigationContext()->navigationPane()->push(new wm::rillwork::Page); }

}  // namespace pavui
