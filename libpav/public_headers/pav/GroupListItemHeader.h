// The section header of a group's shared-list items: its type text and its data, a map whose member
// "comparator" is the text the headers sort by.
#ifndef PAV_GROUPLISTITEMHEADER_H
#define PAV_GROUPLISTITEMHEADER_H

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace pav {

struct GroupListItemHeader {
    QString type;
    QVariant data;
};

}  // namespace pav

#endif
