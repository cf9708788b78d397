#include "pavui/contacts/updatesFeed.h"

#include "pav/Category.h"
#include "pav/Contact.h"
#include "pav/ContactManager.h"
#include "pav/GlobalsManager.h"
#include "pav/OptionsManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/RecentUpdateType.h"

#include <QtCore/QObject>

namespace pavui {

bool isVisibleRecentUpdate(const pav::RecentUpdate& update, const RecentUpdateFacts& facts) {
    if (facts.isMe(update.userUri()) == pav::GlobalsManager::Me) return false;
    if (facts.blocksUpdates(update.userUri())) return false;
    const RecentUpdateType type = recentUpdateType(update.type());
    if (type == RecentUpdateType::PersonalMessage && update.newData().isEmpty()) return false;
    if (type == RecentUpdateType::NowPlaying) return facts.musicUpdates();
    return true;
}

RecentUpdateFacts recentUpdateFacts(QSharedPointer<pav::PAVServices> registry) {
    RecentUpdateFacts facts;
    facts.isMe = [registry](const QString& uri) { return registry->globalsManager()->isMe(uri); };
    facts.blocksUpdates = [registry](const QString& uri) {
        return registry->contactManager()->contact(uri).blockRecentUpdates();
    };
    facts.musicUpdates = [registry] {
        return registry->optionsManager()->value(QStringLiteral("musicUpdate")).toBool();
    };
    return facts;
}

bool isVisibleRecentUpdate(pav::RecentUpdate update, QSharedPointer<AllServices> services) {
    return isVisibleRecentUpdate(update, recentUpdateFacts(services->pavServices()));
}

bool isNewerUpdate(UpdatesElement a, UpdatesElement b) { return a.time() > b.time(); }

QString updatesSectionKey(UpdatesElement element) {
    const pav::RecentUpdate& update = element.recentUpdate;
    if (update.type() != QLatin1String("NowPlayingMessage")) return QString();
    return update.userUri() + QStringLiteral("NowPlayingMessage");
}

bool isSameUpdatesSection(UpdatesElement element, UpdatesElement last) {
    return element.recentUpdate.userUri() == last.recentUpdate.userUri() &&
           last.recentUpdate.timestamp() - element.recentUpdate.timestamp() < 300;
}

QList<pav::Category> updatesFilterEntries() {
    return {pav::Category(AllUpdates, QObject::tr("All"), true),
            pav::Category(ContactUpdates, QObject::tr("PAV Contacts"), true),
            pav::Category(GroupUpdates, QObject::tr("PAV Groups"), true),
            pav::Category(ChannelUpdates, QObject::tr("Channels"), true)};
}

bool matchesUpdatesFilter(const UpdatesElement& element, int filterId,
                          const boost::function<bool(int, const QString&)>& inCategory) {
    switch (filterId) {
    case AllUpdates: return true;
    case ContactUpdates: return element.kind == recentUpdateKind();
    case GroupUpdates: return element.kind == groupUpdateKind();
    case ChannelUpdates: return element.kind == channelPostKind();
    default: return inCategory(filterId, element.recentUpdate.userUri());
    }
}

}  // namespace pavui
