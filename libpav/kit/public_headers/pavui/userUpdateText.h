// The rich text of a contact's update ("<html><b>Ann</b> said "hi"</html>"), shared by the updates
// feed, profile timelines and the cover. Names and data are escaped.
#ifndef PAVUI_USERUPDATETEXT_H
#define PAVUI_USERUPDATETEXT_H

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pav {
class RecentUpdate;
}

namespace pavui {

// isSelf: the update is about the local user ("You"); withName: the actor is put into the text.
// pins: the contact's PINs; an old display name that is one of them was no name, and reads as the
// PIN does everywhere, in upper case.
QString userUpdateText(const pav::RecentUpdate& update, const QString& name, bool isSelf, bool withName,
                       const QStringList& pins = QStringList());

}  // namespace pavui

#endif
