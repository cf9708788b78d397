#include "pavui/MessageTexts.h"

#include "pav/FileTransfer.h"
#include "pav/FileTransferManager.h"
#include "pav/Message.h"
#include "pav/PAVServices.h"
#include "pav/PictureTransfer.h"
#include "pavui/AllServices.h"
#include "pavui/FileTransferUtil.h"
#include "pavui/messageStateIcon.h"

#include <QtCore/QCoreApplication>

#include <functional>

namespace pavui {

namespace {

QString prv_tr(const char* text) { return QCoreApplication::translate("QObject", text); }

// The summary text of one message type; keepIcon leaves the caller's icon.
struct SummaryRow {
    pav::MessageType::Type type;
    bool keepIcon;
    std::function<QString(const pav::Message&, pav::FileTransferManager*, const QString&)> text;
};

QString prv_fileTransferText(const pav::Message& message, pav::FileTransferManager* transfers, const QString&) {
    return transfers ? FileTransferUtil::fileTransferStatusText(transfers->fileTransfer(message.fileTransferId()))
                     : QString();
}

QString prv_pictureText(const pav::Message& message, pav::FileTransferManager* transfers, const QString&) {
    return transfers
               ? FileTransferUtil::pictureTransferStatusText(transfers->pictureTransfer(message.pictureTransferId()))
               : QString();
}

QString prv_byDirection(const pav::Message& message, const char* incoming, const char* outgoing) {
    return prv_tr(message.incoming() ? incoming : outgoing);
}

const SummaryRow st_summaries[] = {
    {pav::MessageType::Ping, false, [](auto&, auto*, auto&) { return MessageTexts::pingText(); }},
    {pav::MessageType::FileTransfer, false, prv_fileTransferText},
    {pav::MessageType::PictureTransfer, false, prv_pictureText},
    {pav::MessageType::HighQualityPictureReq, false, prv_pictureText},
    {pav::MessageType::ConfIncomingInviteReq, true, [](auto&, auto*, auto&) { return prv_tr("Request pending"); }},
    {pav::MessageType::ConfOutgoingInviteReq, true, [](auto&, auto*, auto&) { return prv_tr("Request sent"); }},
    {pav::MessageType::ConfOutgoingInviteReqDenied, true, [](auto&, auto*, auto&) { return prv_tr("Request denied"); }},
    {pav::MessageType::Location, false,
     [](const pav::Message& m, auto*, auto&) {
         return prv_byDirection(m, QT_TRANSLATE_NOOP("QObject", "Location Received"),
                                QT_TRANSLATE_NOOP("QObject", "Location Sent"));
     }},
    {pav::MessageType::ContactReInvite, true,
     [](auto&, auto*, const QString& name) {
         return prv_tr("%1 does not have you as a contact. Do you want to re-invite %1?").arg(name);
     }},
    // The call event's own summary comes with the call-event bubble.
    {pav::MessageType::CallEvent, true, [](auto&, auto*, auto&) { return QString(); }},
    {pav::MessageType::ChannelInvitation, false,
     [](const pav::Message& m, auto*, auto&) {
         return prv_byDirection(m, QT_TRANSLATE_NOOP("QObject", "Channel invitation received"),
                                QT_TRANSLATE_NOOP("QObject", "Channel invitation sent"));
     }},
};

}  // namespace

void MessageTexts::messageSummary(QString& text, QUrl& icon, const QSharedPointer<AllServices>& services,
                                  const pav::Message& message, const QString& contactName) {
    QSharedPointer<pav::FileTransferManager> transfers;
    if (services && services->pavServices()) transfers = services->pavServices()->transferManager();
    messageSummary(text, icon, transfers.data(), message, contactName);
}

void MessageTexts::messageSummary(QString& text, QUrl& icon, pav::FileTransferManager* transfers,
                                  const pav::Message& message, const QString& contactName) {
    bool keepIcon = false;
    text = message.text();
    for (const SummaryRow& row : st_summaries)
        if (row.type == message.type()) {
            text = row.text(message, transfers, contactName);
            keepIcon = row.keepIcon;
            break;
        }
    if (!keepIcon) icon = messageStateIcon(message, true);
}

QString MessageTexts::typingText() { return prv_tr("is writing a message..."); }

QString MessageTexts::pingText() { return prv_tr("PING!!!"); }

}  // namespace pavui
