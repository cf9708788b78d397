// The core's rules for a contact picker, as its answer to "requestPicker" gives them.
#ifndef PAV_PICKERCRITERIA_H
#define PAV_PICKERCRITERIA_H

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pav {

struct PickerCriteria {
    // The gid of the application the answer names; empty for none.
    QString gid;
    bool invert = false;
    bool multiselect = false;
    bool removeBlockedContacts = false;
    QStringList list;
};

}  // namespace pav

#endif
