// A group picture shown among the recently commented pictures: its own row type.
#ifndef PAV_GROUPPICTURECOMMENTED_H
#define PAV_GROUPPICTURECOMMENTED_H

#include "pav/GroupPicture.h"

#include <QtCore/QMetaType>

namespace pav {

struct GroupPictureCommented {
    GroupPicture picture;
    bool operator==(const GroupPictureCommented& other) const { return picture == other.picture; }
    bool operator!=(const GroupPictureCommented& other) const { return !(*this == other); }
};

}  // namespace pav

Q_DECLARE_METATYPE(pav::GroupPictureCommented)

#endif
