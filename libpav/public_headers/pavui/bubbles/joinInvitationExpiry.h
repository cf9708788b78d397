// What the application join invitation bubbles share.
#ifndef PAVUI_JOININVITATIONEXPIRY_H
#define PAVUI_JOININVITATIONEXPIRY_H

#include <QtCore/QString>

namespace pav {
class TpaJoinInvitation;
}

namespace pavui {

class TimestampManager;

namespace joinInvitation {

// "Expires: " and the relative expiry time; an expiry below 1 (or no number) gives no time.
QString expiryText(const pav::TpaJoinInvitation& invitation, TimestampManager& timestamps);

}  // namespace joinInvitation
}  // namespace pavui

#endif
