#include "pavui/groups/GroupPictureToDataProviderMap.h"

#include "iface/FilteredList.h"
#include "iface/InvariantTransformedObservableListImpl.h"
#include "iface/SortedList.h"
#include "iface/TruncatedList.h"
#include "iface/WritableList.h"
#include "iface/WritableMap.h"
#include "pav/MetaType.h"
#include "pavui/groups/GroupPictureCommented.h"

namespace pavui {

namespace {

const char* const st_recent = "HeaderRecentlyCommentedPictures";
const char* const st_all = "HeaderAllPictures";

QVariant pictureRow(const pav::GroupPicture& picture) { return pav::variantOf(picture); }

QVariant commentedRow(const pav::GroupPicture& picture) { return pav::variantOf(pav::GroupPictureCommented{picture}); }

bool hasComment(const pav::GroupPicture& picture) { return !picture.lastCommentTimestamp().isEmpty(); }

}  // namespace

bool GroupPictureToDataProviderMap::newerPicture(const pav::GroupPicture& a, const pav::GroupPicture& b) {
    return b.timestamp().toLongLong() < a.timestamp().toLongLong();
}

bool GroupPictureToDataProviderMap::newerComment(const pav::GroupPicture& a, const pav::GroupPicture& b) {
    if (!hasComment(a)) return false;
    if (!hasComment(b)) return true;
    return b.lastCommentTimestamp().toLongLong() < a.lastCommentTimestamp().toLongLong();
}

GroupPictureToDataProviderMap::Pictures GroupPictureToDataProviderMap::sortedByTime(const Pictures& pictures) {
    return iface::sort<pav::GroupPicture>(pictures, &newerPicture);
}

GroupPictureToDataProviderMap::Sections::Items GroupPictureToDataProviderMap::rows(const QString& key,
                                                                                   const Pictures& sortedPictures) {
    if (key == QLatin1String(st_all))
        return iface::transform<pav::GroupPicture, QVariant>(sortedByTime(sortedPictures), &pictureRow);
    if (key == QLatin1String(st_recent)) {
        const Pictures commented = iface::sort<pav::GroupPicture>(
            iface::filter<pav::GroupPicture>(sortedPictures, &hasComment), &newerComment);
        return iface::transform<pav::GroupPicture, QVariant>(
            iface::TruncatedList<pav::GroupPicture>::create(commented, st_recentCount), &commentedRow);
    }
    return Sections::Items(new iface::ObservableListImpl<QVariant>);
}

QStringList GroupPictureToDataProviderMap::keys() { return {QLatin1String(st_recent), QLatin1String(st_all)}; }

GroupPictureToDataProviderMap::Sections* GroupPictureToDataProviderMap::createSections(const Pictures& sortedPictures) {
    auto keys = iface::WritableList<QString>::create();
    auto sections = iface::WritableMap<QString, Sections::Items>::create();
    for (const QString& key : GroupPictureToDataProviderMap::keys()) {
        keys->append(key);
        sections->set(key, rows(key, sortedPictures));
    }
    return Sections::create(keys, sections, true, iface::IdentityMap<QString>::create());
}

}  // namespace pavui
