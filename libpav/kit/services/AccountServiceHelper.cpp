#include "pavui/AccountServiceHelper.h"

#include "pav/Log.h"
#include "platform/system/InvokeManager.h"

#include <QtCore/QCoreApplication>

#include <exception>

namespace pavui::AccountServiceHelper {

wm::pim::account::Account defaultAccount() {
    try {
        return wm::pim::account::AccountService().defaultAccount(wm::pim::account::Service::Messages);
    } catch (const std::exception& e) {
        PAV_LOG(pav::LogFilter::Warning) << "Default account lookup failed:" << e.what();
    }
    return wm::pim::account::Account();
}

bool hasDefaultAccount() { return defaultAccount().isValid(); }

bool ensureDefaultAccount() {
    if (hasDefaultAccount()) return false;
    PAV_LOG(pav::LogFilter::Info) << "No default Email Account, invoking settings to set up an email";
    wm::system::InvokeRequest request;
    request.setUri(QUrl(QStringLiteral("settings://pim/createAccount")));
    wm::system::InvokeManager manager;
    wm::system::InvokeReply* reply = manager.invoke(request);
    if (reply) {
        // The reply outlives this call; the application frees it if it never finishes.
        reply->setParent(QCoreApplication::instance());
        QObject::connect(reply, &wm::system::InvokeReply::finished, reply, [reply] {
            if (reply->error() != wm::system::InvokeReplyError::None) {
                PAV_LOG(pav::LogFilter::Warning)
                    << "Failed to invoke Settings app, error message: " << QStringLiteral("\"%1\"").arg(reply->error());
            }
            reply->deleteLater();
        });
    }
    return true;
}

}  // namespace pavui::AccountServiceHelper
