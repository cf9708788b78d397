// The functions the updates feed is composed with: which contact updates it shows, its order, its
// sections (a contact's now-playing updates close in time fold under the newest) and its filters.
#ifndef PAVUI_UPDATESFEED_H
#define PAVUI_UPDATESFEED_H

#include "pavui/UpdatesElement.h"

#include <QtCore/QList>
#include <QtCore/QSharedPointer>

#include <boost/function.hpp>

namespace pav {
class Category;
class PAVServices;
}  // namespace pav

namespace pavui {

class AllServices;

// What the visibility of a contact update depends on; each is asked only when the rule needs it.
struct RecentUpdateFacts {
    // pav::GlobalsManager::isMe's answer for a user URI.
    boost::function<int(const QString&)> isMe;
    // Whether the user has the contact's updates blocked.
    boost::function<bool(const QString&)> blocksUpdates;
    // The option "musicUpdate".
    boost::function<bool()> musicUpdates;
};

// Hides updates of the local user and of blocked contacts, empty personal messages, and
// now-playing updates unless the option allows them.
bool isVisibleRecentUpdate(const pav::RecentUpdate& update, const RecentUpdateFacts& facts);
// The facts as the registry's managers tell them, read under the caller's tracking.
RecentUpdateFacts recentUpdateFacts(QSharedPointer<pav::PAVServices> registry);
bool isVisibleRecentUpdate(pav::RecentUpdate update, QSharedPointer<AllServices> services);

// Newest first.
bool isNewerUpdate(UpdatesElement a, UpdatesElement b);
// A now-playing update's user URI and "NowPlayingMessage"; empty (a section of its own) otherwise.
QString updatesSectionKey(UpdatesElement element);
// Same user, and less than 300 seconds older than the section's last element.
bool isSameUpdatesSection(UpdatesElement element, UpdatesElement last);

// The filter ids of the fixed entries.
enum UpdatesFilter { AllUpdates = -1, ContactUpdates = -2, GroupUpdates = -3, ChannelUpdates = -4 };
// The fixed filter entries, translated: "All", "PAV Contacts", "PAV Groups", "Channels".
QList<pav::Category> updatesFilterEntries();
// The fixed filters by kind; any other id is a contact category, asked of inCategory(id, user URI).
bool matchesUpdatesFilter(const UpdatesElement& element, int filterId,
                          const boost::function<bool(int, const QString&)>& inCategory);

}  // namespace pavui

#endif
