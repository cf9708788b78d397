// Shared by the tests: the application object, the event loop turns and a small observable cell.
#ifndef IFACE_TESTS_SUPPORT_H
#define IFACE_TESTS_SUPPORT_H

#include "iface/ObservableImpl.h"
#include "iface/ObservableTracker.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

#include <ostream>

// Readable failures for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace iface::testing {

// Runs the event loop until nothing is posted any more.
void turnLoop();

// Captures the Qt debug lines written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    // How many lines hold the piece.
    int count(const QString& piece) const;
    bool has(const QString& piece) const { return count(piece) > 0; }
    QStringList lines;
};

// An int observable: reads are recorded, a new value notifies.
class Cell : public ObservableImpl {
public:
    explicit Cell(int v = 0) : m_value(v) {}
    int get() {
        ObservableTracker::noteRead(this);
        return m_value;
    }
    void set(int v) {
        if (v == m_value) return;
        m_value = v;
        notifyObservers();
    }

private:
    int m_value;
};

using CellRef = QExplicitlySharedDataPointer<Cell>;
inline CellRef makeCell(int v = 0) { return CellRef(new Cell(v)); }

}  // namespace iface::testing

#endif
