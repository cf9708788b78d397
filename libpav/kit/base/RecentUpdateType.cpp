#include "pavui/RecentUpdateType.h"

namespace pavui {

RecentUpdateType recentUpdateType(const QString& type) {
    static const struct {
        const char* camel;
        const char* upper;
        RecentUpdateType kind;
    } st_kinds[] = {
        {"Avatar", "AVATAR", RecentUpdateType::DisplayPicture},
        {"DisplayName", "DISPLAY_NAME", RecentUpdateType::DisplayName},
        {"NewContact", "NEW_CONTACT", RecentUpdateType::NewContact},
        {"PersonalMessage", "PERSONAL_MESSAGE", RecentUpdateType::PersonalMessage},
        {"NowPlayingMessage", "NOW_PLAYING_MESSAGE", RecentUpdateType::NowPlaying},
    };
    for (const auto& k : st_kinds)
        if (type == QLatin1String(k.camel) || type == QLatin1String(k.upper)) return k.kind;
    return RecentUpdateType::Other;
}

}  // namespace pavui
