// What an ongoing setup is doing; its names travel in JSON.
#ifndef PAV_SETUPSTATEPROGRESSMESSAGE_H
#define PAV_SETUPSTATEPROGRESSMESSAGE_H

#include <QtCore/QObject>

namespace pav {

class SetupStateProgressMessage : public QObject {
    Q_OBJECT
public:
    enum Type { Restoring = 0, Transferring = 1, Completing = 2, NotSet = 3 };
    Q_ENUM(Type)
};

}  // namespace pav

#endif
