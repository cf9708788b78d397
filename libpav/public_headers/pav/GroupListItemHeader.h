// The section header of a group's shared-list items: its type text and its data, a map whose member
// "comparator" is the text the headers sort by.
#ifndef PAV_GROUPLISTITEMHEADER_H
#define PAV_GROUPLISTITEMHEADER_H

#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <cstddef>

namespace pav {

struct GroupListItemHeader {
    QString type;
    QVariant data;

    // Same type text and, for map data, the same "comparator" text (the "item" is not compared);
    // other data compares as variants.
    bool operator==(const GroupListItemHeader& other) const;
    bool operator!=(const GroupListItemHeader& other) const { return !(*this == other); }
};

// Consistent with equality: a map header hashes its type and "comparator" texts, any other its
// data as text.
std::size_t hash_value(const GroupListItemHeader& header);
inline uint qHash(const GroupListItemHeader& header, uint seed = 0) { return uint(hash_value(header)) ^ seed; }

}  // namespace pav

Q_DECLARE_METATYPE(pav::GroupListItemHeader)

#endif
