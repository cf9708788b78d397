// The window states the core is told of, by key name.
#ifndef PAVUI_WINDOWSTATE_H
#define PAVUI_WINDOWSTATE_H

#include <QtCore/QObject>

namespace pavui {

class WindowState : public QObject {
    Q_OBJECT
public:
    enum Type { Visible = 0, Hidden = 1, Closed = 2 };
    Q_ENUM(Type)
};

}  // namespace pavui

#endif
