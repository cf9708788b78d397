#include "pavui/CardInvokerUtil.h"

#include "pavui/FileTransferUtil.h"
#include "platform/system/InvokeManager.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QUrl>

namespace pavui {

CardInvokerUtil::CardInvokerUtil() = default;

CardInvokerUtil::~CardInvokerUtil() {
    m_toast.reset();
    m_reply.reset();
}

void CardInvokerUtil::invokeFile(const QString& path) {
    wm::system::InvokeRequest request;
    request.setUri(QUrl::fromLocalFile(path));
    const FileTransferUtil::FileType type = FileTransferUtil::fileType(path);
    if (type == FileTransferUtil::Audio || type == FileTransferUtil::Video)
        request.setTarget(QStringLiteral("sys.mediaplayer.previewer"));
    wm::system::InvokeManager manager;
    wm::system::InvokeReply* reply = manager.invoke(request);
    m_reply.reset();
    if (!reply) return;
    reply->setParent(nullptr);
    m_reply.reset(reply);
    connect(reply, &wm::system::InvokeReply::finished, this, &CardInvokerUtil::verifyInvokeFileCardReply);
}

void CardInvokerUtil::verifyInvokeFileCardReply() {
    auto* reply = qobject_cast<wm::system::InvokeReply*>(sender());
    if (!reply) return;
    disconnect(reply, &wm::system::InvokeReply::finished, this, &CardInvokerUtil::verifyInvokeFileCardReply);
    if (reply->error() == 0) return;
    m_toast.reset(new wm::system::SystemToast);
    m_toast->setBody(tr("Unsupported file format"));
    m_toast->show();
}

}  // namespace pavui
