// Which controls of a form the user has changed, so that a monitor filling the form from a record
// leaves them alone. Changes made by the program inside program() do not count. UI thread only.
#ifndef PAVUI_USEREDITS_H
#define PAVUI_USEREDITS_H

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <functional>

namespace pavui {

class UserEdits : public QObject {
    Q_OBJECT
public:
    explicit UserEdits(QObject* parent = nullptr) : QObject(parent) {}

    // The control counts as edited once it emits the change signal.
    template <class Control, class Signal>
    void watch(Control* control, Signal changeSignal) {
        if (control) connect(control, changeSignal, this, &UserEdits::prv_changed);
    }
    bool isEdited(const QObject* control) const { return m_edited.contains(control); }
    // Runs a change of the form that is not the user's.
    void program(const std::function<void()>& change);
    bool isProgramming() const { return m_programming > 0; }

private slots:
    void prv_changed();

private:
    QSet<const QObject*> m_edited;
    int m_programming = 0;
};

}  // namespace pavui

#endif
