#include "pavui/setup/setupInvoke.h"

#include "platform/system/InvokeManager.h"

namespace pavui {

void setupInvoke(const char* target, const char* action, const char* mimeType, const char* uri) {
    wm::system::InvokeRequest request;
    request.setTarget(QString::fromLatin1(target));
    request.setAction(QString::fromLatin1(action));
    if (mimeType) request.setMimeType(QString::fromLatin1(mimeType));
    if (uri) request.setUri(QUrl(QString::fromLatin1(uri)));
    wm::system::InvokeManager invokeManager;
    if (wm::system::InvokeReply* reply = invokeManager.invoke(request)) {
        reply->setParent(nullptr);
        QObject::connect(reply, &wm::system::InvokeReply::finished, reply, &QObject::deleteLater);
    }
}

}  // namespace pavui
