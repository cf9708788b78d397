// The kind of call of a call event; its names travel in JSON.
#ifndef PAV_CALLTYPE_H
#define PAV_CALLTYPE_H

#include <QtCore/QObject>

namespace pav {

class CallType : public QObject {
    Q_OBJECT
public:
    enum Type { Voice = 0, Video = 1, Unknown = 2 };
    Q_ENUM(Type)
};

}  // namespace pav

#endif
