#include "pavui/WMIDService.h"

#include "iface/RunUntilTrue.h"
#include "pav/Log.h"
#include "pavui/ApplicationStateMonitor.h"
#include "platform/wmid/wmid.h"

#include <QtCore/QSocketNotifier>

namespace pavui {

namespace {

const char* const st_propertyNames[] = {"urn:wmid:ecoid", "urn:wmid:username", "urn:wmid:firstname",
                                        "urn:wmid:lastname"};
// The answer's values by position, as the names above.
void (WMIDService::*const st_propertySignals[])(QString) = {&WMIDService::handleEcoID, &WMIDService::handleUsername,
                                                            &WMIDService::handleFirstName,
                                                            &WMIDService::handleLastName};
const int st_propertyCount = int(sizeof st_propertyNames / sizeof *st_propertyNames);

void prv_failed(int error, void* user) {
    PAV_LOG(pav::LogFilter::Warning) << "wmid request failed, error:" << error;
    emit static_cast<WMIDService*>(user)->authenticationFailed();
}

void prv_token(const char* token, int count, const wmid_token_param_t* params, void* user) {
    QString secret;
    for (int i = 0; params && i < count; ++i) {
        if (!params[i].name || !params[i].value || qstrcmp(params[i].name, "TOKEN_SECRET") != 0) continue;
        secret = QString::fromUtf8(params[i].value);
        break;
    }
    if (secret.isEmpty()) {
        PAV_LOG(pav::LogFilter::Warning) << "token secret was missing";
    }
    emit static_cast<WMIDService*>(user)->handleToken(QString::fromUtf8(token), secret);
}

void prv_properties(int count, const wmid_token_param_t* properties, void* user) {
    if (count != st_propertyCount || !properties) return;
    auto* service = static_cast<WMIDService*>(user);
    for (int i = 0; i < st_propertyCount; ++i)
        emit(service->*st_propertySignals[i])(QString::fromUtf8(properties[i].value));
}

}  // namespace

WMIDService::WMIDService(const QSharedPointer<ApplicationStateMonitor>& applicationStateMonitor, const QString& groupId,
                         QObject* parent)
    : QObject(parent), m_context(this), m_applicationStateMonitor(applicationStateMonitor) {
    wmid_profile_set_option(1, groupId.toLatin1().constData());
    wmid_profile_set_option(0, "true");
}

WMIDService::~WMIDService() {
    m_notifier.reset();
    if (m_fd != -1) wmid_profile_close_fd();
}

void WMIDService::connectToService() {
    m_fd = wmid_profile_get_fd();
    if (m_fd == -1) {
        emit connectFailed();
        return;
    }
    m_notifier.reset(new QSocketNotifier(m_fd, QSocketNotifier::Read));
    connect(m_notifier.data(), SIGNAL(activated(int)), this, SLOT(dataReceived()));
    QSharedPointer<ApplicationStateMonitor> monitor = m_applicationStateMonitor;
    new iface::RunUntilTrue(
        [this, monitor] {
            if (!monitor || !monitor->isFullscreen()) return false;
            emit connected();
            return true;
        },
        this);
}

void WMIDService::dataReceived() { wmid_profile_handle_fd_change(); }

void WMIDService::asyncGetToken() {
    PAV_LOG(pav::LogFilter::Info) << "asyncGetToken";
    wmid_profile_get_token("WMIDAuthN_1", "urn:wmid:v1:pav", prv_token, prv_failed, m_context);
}

void WMIDService::asyncGetUserProperties() {
    PAV_LOG(pav::LogFilter::Info) << "asyncGetUserProperties";
    wmid_profile_get_user_properties(st_propertyCount, st_propertyNames, prv_properties, prv_failed, m_context);
}

}  // namespace pavui
