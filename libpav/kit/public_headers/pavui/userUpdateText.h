// The rich text of a contact's update ("<html><b>Ann</b> said "hi"</html>"), shared by the updates
// feed, profile timelines and the cover. Names and data are escaped.
#ifndef PAVUI_USERUPDATETEXT_H
#define PAVUI_USERUPDATETEXT_H

#include <QtCore/QString>

namespace pav {
class RecentUpdate;
}

namespace pavui {

// isSelf: the update is about the local user ("You"); withName: the actor is put into the text.
QString userUpdateText(const pav::RecentUpdate& update, const QString& name, bool isSelf, bool withName);

}  // namespace pavui

#endif
