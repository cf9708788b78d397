// One entry of the updates feed: a group timeline entry, a contact's update or a channel post. The
// other two records stay default; the kind names the wrapped record by its registered type name,
// or "pav::TpaUpdate" for a contact update that came from an application.
#ifndef PAVUI_UPDATESELEMENT_H
#define PAVUI_UPDATESELEMENT_H

#include "pav/ChannelPost.h"
#include "pav/GroupTimelineUpdateElement.h"
#include "pav/RecentUpdate.h"

#include <QtCore/QMetaType>
#include <QtCore/QString>

#include <cstddef>

class QVariant;

namespace pavui {

struct UpdatesElement {
    pav::GroupTimelineUpdateElement groupUpdate;
    pav::RecentUpdate recentUpdate;
    pav::ChannelPost channelPost;
    QString kind;

    // The records only, recent update first; elements from different lists may be equal.
    bool operator==(const UpdatesElement& other) const;
    bool operator!=(const UpdatesElement& other) const { return !(*this == other); }

    // When it happened, in seconds: the wrapped record's time.
    qint64 time() const;
};

// The kind texts.
QString groupUpdateKind();
QString channelPostKind();
QString recentUpdateKind();
QString tpaUpdateKind();

UpdatesElement toUpdatesElement(const pav::RecentUpdate& update);
UpdatesElement toUpdatesElement(const pav::GroupTimelineUpdateElement& update);
UpdatesElement toUpdatesElement(const pav::ChannelPost& post);
// The element a row holds: alone, or the first of a section of elements.
UpdatesElement updatesElementOf(const QVariant& row);

// Of the wrapped record's id only, so that equal elements hash alike.
std::size_t hash_value(const UpdatesElement& element);

}  // namespace pavui

Q_DECLARE_METATYPE(pavui::UpdatesElement)

#endif
