// Base of the renderers of a list row: a child of the row, it draws the row's data into the row
// through monitors, each redrawing its part of the row whenever an observable it read changes.
// UI thread only.
#ifndef PAVUI_ROWRENDERER_H
#define PAVUI_ROWRENDERER_H

#include <QtCore/QObject>

#include <functional>

namespace iface {
class ObservableMonitor;
}

namespace pavui {

class RowRenderer : public QObject {
    Q_OBJECT
protected:
    explicit RowRenderer(QObject* row) : QObject(row) {}

    // A monitor, child of the renderer, that runs draw at each evaluate() and again whenever an
    // observable its last run read changes; nothing runs before the first evaluate().
    iface::ObservableMonitor* pro_monitor(std::function<void()> draw);
};

}  // namespace pavui

#endif
