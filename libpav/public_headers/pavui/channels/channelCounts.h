// A channel's and a post's counters in words ("1 comment", "2 hypes"), with the plural forms of the
// installed translation and the digits of the language's locale.
#ifndef PAVUI_CHANNELCOUNTS_H
#define PAVUI_CHANNELCOUNTS_H

#include <QtCore/QString>

namespace pavui::channelCounts {

QString comments(int count);
QString hypes(int count);
QString reads(int count);
QString posts(int count);
// "2 pending posts"; "1 of 3 posts failed." when some failed.
QString pendingPosts(int count, int failed);

}  // namespace pavui::channelCounts

#endif
