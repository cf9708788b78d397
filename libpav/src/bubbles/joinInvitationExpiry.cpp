#include "pavui/bubbles/joinInvitationExpiry.h"

#include "pav/TpaJoinInvitation.h"
#include "pavui/TimestampManager.h"

#include <QtCore/QObject>

namespace pavui::joinInvitation {

namespace {
const int st_expiryTime = 4;
}

QString expiryText(const pav::TpaJoinInvitation& invitation, TimestampManager& timestamps) {
    const qulonglong expiry = invitation.expiryTime().toULongLong();
    const QString time = expiry < 1 ? QString() : timestamps.formatRelativeTime(qint64(expiry), st_expiryTime);
    return QObject::tr("Expires: %1").arg(time);
}

}  // namespace pavui::joinInvitation
