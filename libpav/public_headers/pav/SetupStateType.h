// How far the core's first-run setup is; its names travel in JSON.
#ifndef PAV_SETUPSTATETYPE_H
#define PAV_SETUPSTATETYPE_H

#include <QtCore/QObject>

namespace pav {

class SetupStateType : public QObject {
    Q_OBJECT
public:
    enum Type { NotRequested = 0, Ongoing = 1, Success = 2, Disabled = 3, NotSet = 4 };
    Q_ENUM(Type)
};

}  // namespace pav

#endif
