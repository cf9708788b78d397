#include "platform/rtcservice/QAvailability.h"

#include <QHash>

namespace wm::rtcservice {

namespace {

struct Presence {
    QHash<QString, AvailabilityIconData> icons;
    QStringList calls;
    int policy = QVChatStatus::VChatAllowed;
    QList<QVChatStatus*> statuses;
};

Presence& prv_presence() {
    static Presence st_presence;
    return st_presence;
}

}  // namespace

void registerMetaTypes() {
    static bool const st_done = [] {
        qRegisterMetaType<QAvailability::ContactState>("wm::rtcservice::QAvailability::ContactState");
        qRegisterMetaType<QVChatStatus::VChatPolicy>("QVChatStatus::VChatPolicy");
        return true;
    }();
    Q_UNUSED(st_done);
}

QAvailability::ContactState QAvailability::contactState(QString const& id, int state) {
    registerMetaTypes();
    return ContactState{id.contains(QLatin1Char('@')) ? 0 : 1, id, state};
}

AvailabilityIconData AvailabilityIconData::fromContact(QAvailability::ContactState const& contact) {
    AvailabilityIconData icon = prv_presence().icons.value(contact.id);
    icon.m_id = contact.id;
    return icon;
}

bool AvailabilityIconData::startCall() const {
    if (!m_visible) return false;
    prv_presence().calls.append(m_id);
    return true;
}

void AvailabilityIconData::setIcon(QString const& id, bool visible, int type, QString const& errorMessage) {
    AvailabilityIconData icon;
    icon.m_id = id;
    icon.m_visible = visible;
    icon.m_type = type;
    icon.m_error = errorMessage;
    prv_presence().icons.insert(id, icon);
}

QStringList AvailabilityIconData::startedCalls() { return prv_presence().calls; }

void AvailabilityIconData::reset() {
    prv_presence().icons.clear();
    prv_presence().calls.clear();
}

QVChatStatus::QVChatStatus(QObject* parent) : QObject(parent) {
    registerMetaTypes();
    prv_presence().statuses.append(this);
}

QVChatStatus::~QVChatStatus() { prv_presence().statuses.removeAll(this); }

int QVChatStatus::vchatPolicy() const { return prv_presence().policy; }

void QVChatStatus::setVChatPolicy(int policy) {
    if (policy == prv_presence().policy) return;
    prv_presence().policy = policy;
    for (QVChatStatus* status : QList<QVChatStatus*>(prv_presence().statuses))
        emit status->vchatPolicyChanged(VChatPolicy(policy));
}

}  // namespace wm::rtcservice
