#include "pavui/contacts/updatesFilters.h"

#include "pav/ContactManager.h"
#include "pav/PAVServices.h"
#include "pavui/contacts/updatesFeed.h"

namespace pavui {

boost::function<bool(pav::RecentUpdate)> recentUpdateVisibility(QSharedPointer<pav::PAVServices> registry) {
    const RecentUpdateFacts facts = recentUpdateFacts(std::move(registry));
    return [facts](const pav::RecentUpdate& update) { return isVisibleRecentUpdate(update, facts); };
}

boost::function<bool(UpdatesElement)> updatesOptionFilter(int id, QSharedPointer<pav::ContactManager> contacts) {
    // The fixed entries take -1 to -4; any other id is a category's, negative ones too.
    const bool category = id >= 0 || id < ChannelUpdates;
    const pav::ContactManager::UriList::Handle members =
        category ? contacts->categoryContents(id) : pav::ContactManager::UriList::Handle();
    return [id, members](const UpdatesElement& element) {
        return matchesUpdatesFilter(element, id, [&element, members](int, const QString& userUri) {
            if (!members || element.kind != recentUpdateKind()) return false;
            // Read through the handle, so that the filter runs again when the members change.
            const pav::ContactManager::Uris uris(members.data());
            for (int i = 0, n = uris.size(); i < n; ++i)
                if (uris.at(i) == userUri) return true;
            return false;
        });
    };
}

}  // namespace pavui
