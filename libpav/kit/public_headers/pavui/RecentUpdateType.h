// The kinds of contact update, each recognised under its two spellings ("PersonalMessage" and
// "PERSONAL_MESSAGE").
#ifndef PAVUI_RECENTUPDATETYPE_H
#define PAVUI_RECENTUPDATETYPE_H

#include <QtCore/QString>

namespace pavui {

enum class RecentUpdateType { DisplayPicture, DisplayName, NewContact, PersonalMessage, NowPlaying, Other };

RecentUpdateType recentUpdateType(const QString& type);

}  // namespace pavui

#endif
