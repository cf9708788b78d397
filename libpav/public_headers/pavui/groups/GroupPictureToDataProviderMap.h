// The group album's sections: "HeaderRecentlyCommentedPictures" (at most three pictures, newest
// comment first, as "pav::GroupPictureCommented" rows) and "HeaderAllPictures" (every picture, newest
// first, as "pav::GroupPicture" rows). Times compare as numbers.
#ifndef PAVUI_GROUPPICTURETODATAPROVIDERMAP_H
#define PAVUI_GROUPPICTURETODATAPROVIDERMAP_H

#include "iface/ObservableListImpl.h"
#include "pav/GroupPicture.h"
#include "pavui/SectionList.h"

#include <QtCore/QVariant>

namespace pavui {

class GroupPictureToDataProviderMap {
public:
    using Pictures = iface::ObservableList<pav::GroupPicture>;
    using Sections = pav::SectionList<QString, QVariant>;
    static const int st_recentCount = 3;

    // Newest first by time.
    static bool newerPicture(const pav::GroupPicture& a, const pav::GroupPicture& b);
    // Newest comment first; pictures without comments last.
    static bool newerComment(const pav::GroupPicture& a, const pav::GroupPicture& b);
    static Pictures sortedByTime(const Pictures& pictures);
    // The rows of a section key; an unknown key has none.
    static Sections::Items rows(const QString& key, const Pictures& sortedPictures);
    // The two keys in order.
    static QStringList keys();
    // A new model without parent; empty sections are hidden.
    static Sections* createSections(const Pictures& sortedPictures);
};

}  // namespace pavui

#endif
