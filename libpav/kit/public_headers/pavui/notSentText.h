// What the user reads when a service did not keep a text she sent, direct or to a group.
#ifndef PAVUI_NOTSENTTEXT_H
#define PAVUI_NOTSENTTEXT_H

#include <QtCore/QString>

namespace pavui {

// By the service's reason ("StorageFull", "NotFound"; "Cut" when only the text's first `kept`
// characters went); any other is a failing store. A Ping's refusal says so, and gives nothing back.
QString notSentText(const QString& error, bool ping = false, int kept = 0);

}  // namespace pavui

#endif
