#include "pavui/chats/ChatHistory.h"

#include "pav/ContactManager.h"
#include "pav/Conversation.h"
#include "pav/ConversationManager.h"
#include "pav/FileTransferManager.h"
#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/Message.h"
#include "pav/PAVServices.h"
#include "pav/UserUri.h"
#include "pavui/CopyUtil.h"
#include "pavui/MessageTexts.h"
#include "platform/system/InvokeManager.h"
#include "platform/utility/i18n/CustomDateFormatter.h"
#include "platform/wm/PpsObject.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <memory>

namespace pavui {

namespace {

QString prv_tr(const char* text) { return QCoreApplication::translate("pavui::ConversationPane", text); }

const int st_loggedCount = 400;
using LoadState = iface::LazyLoaderValue<pav::MessageId, pav::Message>;

// The name of the file or picture the message carries; empty for any other message.
QString prv_transferName(const pav::Message& message, pav::FileTransferManager& transfers) {
    if (!message.fileTransferId().isEmpty()) {
        const pav::FileTransfer file = transfers.fileTransfer(message.fileTransferId());
        return file.incoming() ? file.suggestedFilename() : file.path().section(QLatin1Char('/'), -1);
    }
    if (message.pictureTransferId().isEmpty()) return QString();
    const pav::PictureTransfer picture = transfers.pictureTransfer(message.pictureTransferId());
    if (!picture.suggestedFilename().isEmpty()) return picture.suggestedFilename();
    return QFileInfo(picture.largestPicturePath().isEmpty() ? picture.smallestPicturePath()
                                                            : picture.largestPicturePath())
        .fileName();
}

// What a message says in the history: its text; for a message without one (a file, a picture, a
// location) what the chat list says of it, after the name of the file it carries.
QString prv_lineText(const pav::Message& message, pav::FileTransferManager& transfers, const QString& sender) {
    QString text = CopyUtil::messageText(message);
    if (!text.isEmpty()) return text;
    QUrl icon;
    MessageTexts::messageSummary(text, icon, &transfers, message, sender);
    const QString name = prv_transferName(message, transfers);
    if (name.isEmpty()) return text;
    return text.isEmpty() ? name : prv_tr("%1 – %2").arg(name, text);
}

// Whether the record of the file or picture the message carries is still on its way.
bool prv_transferLoading(const pav::Message& message, pav::FileTransferManager& transfers) {
    if (!message.fileTransferId().isEmpty()) return transfers.fileTransferPresence(message.fileTransferId()) == 2;
    if (!message.pictureTransferId().isEmpty())
        return transfers.pictureTransferPresence(message.pictureTransferId()) == 2;
    return false;
}

}  // namespace

ChatHistory::ChatHistory(QSharedPointer<pav::PAVServices> services, const QString& conversationUri)
    : m_services(std::move(services)), m_conversationUri(conversationUri) {}

bool ChatHistory::build(QString& out) {
    QElapsedTimer timer;
    timer.start();
    pav::ConversationManager& conversations = *m_services->conversationManager();
    // The chat's messages are known once the conversation list is.
    if (conversations.conversationPresence(m_conversationUri) == 2) return true;
    const pav::ConversationManager::Range range = conversations.messageIdRange(m_conversationUri);
    const qint64 first = qMax(range.first, range.second - st_maxLines);
    const QString conversationId = pav::UserUri::conversationIdFromUri(m_conversationUri);
    std::map<qint64, Held> held;
    for (qint64 number = first; number < range.second; ++number) {
        const auto found = m_held.find(number);
        held.emplace(number, found != m_held.end()
                                 ? found->second
                                 : conversations.messageStore()->loaderValue(
                                       pav::ConversationManager::messageIdFor(conversationId, number)));
    }
    m_held.swap(held);
    pav::ContactManager& contacts = *m_services->contactManager();
    const pav::Contact own = m_services->globalsManager()->profile();
    const QString ownUri = own.uri();

    timer.restart();
    QList<pav::Message> messages;
    messages.reserve(int(range.second - first));
    for (qint64 number = first; number < range.second; ++number) {
        const Held& value = m_held.at(number);
        const int state = value->state();
        if (state == LoadState::Pending) return true;
        if (state == LoadState::NotFound) continue;
        const pav::Message message = value.get();
        // Own messages wait for the own profile; they carry its name.
        if (!message.incoming() && ownUri.isEmpty()) return true;
        messages << message;
    }
    timer.restart();
    pav::FileTransferManager& transfers = *m_services->transferManager();
    for (const pav::Message& message : messages) {
        // A file is written with its name and how it went.
        if (prv_transferLoading(message, transfers)) return true;
        const QString& sender = message.senderUri();
        if (sender.isEmpty() || sender == ownUri) continue;
        // A sender the core does not know is not waited for.
        if (contacts.contact(sender).isPlaceholder() && contacts.contactLoadState(sender) != 1) return true;
    }
    timer.restart();
    QStringList lines;
    lines.reserve(messages.size());
    for (const pav::Message& message : messages) {
        const QString name = message.senderUri() == ownUri ? own.name() : contacts.contact(message.senderUri()).name();
        lines << prv_tr("%1: %2\n").arg(name, prv_lineText(message, transfers, name));
    }
    out = lines.join(QString());
    PAV_LOG(pav::LogFilter::Info) << "total elapsed time for string concatenation (" << st_loggedCount
                                  << " elements) is " << timer.elapsed();
    return false;
}

QString ChatHistory::emailSubject(const pav::Conversation& conversation, pav::ContactManager& contacts,
                                  const QLocale& locale) {
    const QStringList participants = conversation.participants();
    if (participants.isEmpty()) return QString();
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(conversation.messageTimestamp() * 1000);
    const QString date = locale.toString(when, wm::utility::i18n::dateFormat(locale, 3));
    const QString firstName = contacts.contact(participants.at(0)).name();
    if (participants.size() == 1) return prv_tr("Chat with %1 on %2").arg(firstName, date);
    const QString secondName = contacts.contact(participants.at(1)).name();
    if (participants.size() == 2) return prv_tr("Chat with %1 and %2 on %3").arg(firstName, secondName, date);
    return prv_tr("Chat with %1, %2 and others on %3").arg(firstName, secondName, date);
}

bool ChatHistory::compose(const QString& subject, const QString& body) {
    QVariantMap data;
    data.insert(QStringLiteral("subject"), subject);
    data.insert(QStringLiteral("body"), body);
    QVariantMap outer;
    outer.insert(QStringLiteral("data"), data);
    bool ok = false;
    const QByteArray encoded = wm::PpsObject::encode(outer, &ok);
    if (!ok) {
        PAV_LOG(pav::LogFilter::Warning) << "failed to encode data";
        return false;
    }
    wm::system::InvokeRequest request;
    request.setTarget(QStringLiteral("sys.pim.uib.email.hybridcomposer"));
    request.setAction(QStringLiteral("wm.action.COMPOSE"));
    request.setData(encoded);
    wm::system::InvokeManager manager;
    // Nobody waits for the reply.
    std::unique_ptr<wm::system::InvokeReply> reply(manager.invoke(request));
    return true;
}

}  // namespace pavui
