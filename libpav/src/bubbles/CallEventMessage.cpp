#include "pavui/bubbles/CallEventMessage.h"

#include "iface/ObservableMonitor.h"
#include "pav/CallEvent.h"
#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"

#include <QtCore/QUrl>

namespace pavui {

namespace {

const int st_shortTime = 1;

// The icon of a call; empty for a call type that is neither voice nor video.
QString iconSource(const pav::CallEvent& event) {
    QString kind;
    if (event.callType() == pav::CallType::Video)
        kind = QStringLiteral("video");
    else if (event.callType() == pav::CallType::Voice)
        kind = QStringLiteral("voice");
    else
        return QString();
    QString outcome;
    if (event.eventType() == pav::CallEventType::Ended)
        outcome = event.incoming() ? QStringLiteral("incoming") : QStringLiteral("outgoing");
    else if (event.eventType() == pav::CallEventType::Missed)
        outcome = QStringLiteral("missed");
    else
        outcome = QStringLiteral("attempted");
    return QStringLiteral("asset:///images/%1_%2.png").arg(kind, outcome);
}

}  // namespace

CallEventMessage::CallEventMessage(QSharedPointer<AllServices> services) : BubbleListControl(std::move(services)) {
    auto* root = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        QStringLiteral("asset:///CallEventMessage.qml"));
    if (root) {
        setRoot(root);
        m_icon = root->findChild<wm::rillwork::ImageView*>(QStringLiteral("icon"));
        m_titleLabel = root->findChild<wm::rillwork::Label*>(QStringLiteral("titleLabel"));
        m_timestampLabel = root->findChild<wm::rillwork::Label*>(QStringLiteral("timestampLabel"));
        m_descriptionLabel = root->findChild<wm::rillwork::Label*>(QStringLiteral("descriptionLabel"));
    }
    m_conversationManager = this->services()->pavServices()->conversationManager();
    m_timestampManager = this->services()->uiServices()->timestampManager();
}

CallEventMessage::~CallEventMessage() = default;

void CallEventMessage::setData(const BubbleElement& row) {
    // The new monitor reads before the old one goes, so that the lists they share stay loaded.
    const QSharedPointer<iface::ObservableMonitor> next =
        iface::ObservableMonitor::createShared([this, row] { prv_refresh(row); }, QString(), false);
    next->evaluate();
    m_monitor = next;
}

void CallEventMessage::prv_refresh(const BubbleElement& row) {
    const pav::Message& message = row.message;
    if (m_timestampLabel)
        m_timestampLabel->setText(m_timestampManager->formatRelativeTime(message.timestamp(), st_shortTime));
    const pav::CallEvent event =
        m_conversationManager ? m_conversationManager->callEvent(message.callEventId()) : pav::CallEvent();
    if (m_descriptionLabel) m_descriptionLabel->setText(QString());
    const QString icon = iconSource(event);
    if (m_icon && !icon.isEmpty()) m_icon->setImageSource(QUrl(icon));
    if (m_titleLabel) m_titleLabel->setText(event.message());
}

QString CallEventMessage::callEventText(const pav::CallEvent& event, pav::ContactManager& contacts) {
    const bool video = event.callType() == pav::CallType::Video;
    const bool incoming = event.incoming();
    const QString name = contacts.contact(event.userUri()).name();
    switch (event.eventType()) {
    case pav::CallEventType::Ended: return video ? QObject::tr("Video chat ended") : QObject::tr("Voice chat ended");
    case pav::CallEventType::Disconnected:
        return video ? QObject::tr("Your video chat was disconnected")
                     : QObject::tr("Your voice chat was disconnected");
    case pav::CallEventType::Cancelled:
        if (!incoming)
            return video ? QObject::tr("You canceled the video chat.") : QObject::tr("You canceled the voice chat.");
        [[fallthrough]];
    case pav::CallEventType::Missed:
    case pav::CallEventType::Busy:
    case pav::CallEventType::Unavailable:
        if (incoming)
            return (video ? QObject::tr("You missed a video chat with %1.")
                          : QObject::tr("You missed a voice chat with %1."))
                .arg(name);
        return QObject::tr("%1 is currently unavailable.  Try again later.").arg(name);
    case pav::CallEventType::Declined:
        if (incoming)
            return video ? QObject::tr("You declined the video chat.") : QObject::tr("You declined the voice chat.");
        return (video ? QObject::tr("%1 declined the video chat.") : QObject::tr("%1 declined the voice chat."))
            .arg(name);
    case pav::CallEventType::ConnectionError:
        return video ? QObject::tr("Your video chat connection can't be established.")
                     : QObject::tr("Your voice chat connection can't be established.");
    default:
        PAV_LOG(pav::LogFilter::Warning) << "Unexpected callEventType: " << int(event.eventType());
        return QString();
    }
}

}  // namespace pavui
