#include "pavui/messageStateIcon.h"

#include "pav/Message.h"

namespace pavui {
namespace {

using pav::MessageStatus;
using pav::MessageType;

const int st_any = -1;

enum Needs { Always, Incoming, IncomingOrNoReceipts, Receipts };

struct Rule {
    int type;
    int status;
    Needs needs;
    const char* file;
};

// The first rule that matches wins.
const Rule st_rules[] = {
    {MessageType::Ping, st_any, Incoming, "ping.png"},
    {MessageType::Broadcast, MessageStatus::Read, Always, "broadcast_read.png"},
    {MessageType::Broadcast, st_any, Always, "broadcast_unread.png"},
    {MessageType::FileTransfer, st_any, Always, "file.png"},
    {MessageType::PictureTransfer, st_any, Always, "file.png"},
    {st_any, MessageStatus::Pending, Always, "clock.png"},
    {st_any, MessageStatus::Sending, Always, "sending.png"},
    {st_any, MessageStatus::Sent, Always, "sent.png"},
    {st_any, MessageStatus::Delivered, IncomingOrNoReceipts, "yellow_pellet.png"},
    {st_any, MessageStatus::Delivered, Always, "delivered.png"},
    {st_any, MessageStatus::Read, IncomingOrNoReceipts, "grey_pellet.png"},
    {st_any, MessageStatus::Read, Always, "read.png"},
    {st_any, MessageStatus::Failed, Receipts, "failed.png"},
};

bool prv_needsMet(Needs needs, bool incoming, bool showReceipts) {
    switch (needs) {
    case Incoming: return incoming;
    case IncomingOrNoReceipts: return incoming || !showReceipts;
    case Receipts: return showReceipts;
    case Always: break;
    }
    return true;
}

}  // namespace

QUrl messageStateIcon(int type, int status, bool incoming, bool showReceipts) {
    for (const Rule& rule : st_rules) {
        if (rule.type != st_any && rule.type != type) continue;
        if (rule.status != st_any && rule.status != status) continue;
        if (!prv_needsMet(rule.needs, incoming, showReceipts)) continue;
        return QUrl(QStringLiteral("asset:///images/message_states/") + QLatin1String(rule.file));
    }
    return QUrl();
}

QUrl messageStateIcon(const pav::Message& message, bool showReceipts) {
    return messageStateIcon(message.type(), message.status(), message.incoming(), showReceipts);
}

}  // namespace pavui
