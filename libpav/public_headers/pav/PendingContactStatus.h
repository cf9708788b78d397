// Where a contact invitation stands; its names travel in JSON.
#ifndef PAV_PENDINGCONTACTSTATUS_H
#define PAV_PENDINGCONTACTSTATUS_H

#include <QtCore/QObject>

namespace pav {

class PendingContactStatus : public QObject {
    Q_OBJECT
public:
    enum Type { New = 0, Accepted = 1, BadPassword = 2, Rejected = 3 };
    Q_ENUM(Type)
};

}  // namespace pav

#endif
