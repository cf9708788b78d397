// Test oracle: a copy of an observable list kept only from the list's signals. itemAdded,
// itemUpdated and itemRemoved read the one element they name; itemsChanged keeps what its mapper
// says survived and reads the rest, everything when there is no mapper. After every message the
// copy must equal the list. The signals are noted too: "A1" added, "U0" updated, "R2" removed, "C"
// itemsChanged, "O" an observableChanged of its own.
#ifndef PAV_JSONAPI_TESTS_REPLAYER_H
#define PAV_JSONAPI_TESTS_REPLAYER_H

#include "iface/BaseListImpl.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVector>

#include <functional>

namespace pav::test {

template <class T>
class Replayer {
public:
    // Reads without side effects: a sparse list's own at() asks for pages.
    explicit Replayer(iface::BaseListImpl<T>* list) : m_list(list) {
        m_copy = prv_all();
        QObject::connect(list, &iface::ObservableListBase::itemAdded, &m_context, [this](int i) {
            prv_note(QStringLiteral("A%1").arg(i));
            m_copy.insert(i, prv_read(i));
        });
        QObject::connect(list, &iface::ObservableListBase::itemUpdated, &m_context, [this](int i) {
            prv_note(QStringLiteral("U%1").arg(i));
            m_copy[i] = prv_read(i);
        });
        QObject::connect(list, &iface::ObservableListBase::itemRemoved, &m_context, [this](int i) {
            prv_note(QStringLiteral("R%1").arg(i));
            m_copy.removeAt(i);
        });
        QObject::connect(list, &iface::ObservableListBase::itemsChanged, &m_context,
                         [this](const iface::ObservableListBase::Mapper& mapper) { prv_changed(mapper); });
        QObject::connect(list, &iface::ObservableImpl::observableChanged, &m_context, [this] {
            if (m_owed > 0)
                --m_owed;
            else
                noted << QStringLiteral("O");
        });
    }

    bool matches() const { return m_copy == prv_all(); }
    QString takeSignals() {
        const QString out = noted.join(' ');
        noted.clear();
        return out;
    }

    QStringList noted;

private:
    T prv_read(int i) const { return m_list->iface::template BaseListImpl<T>::at(i); }
    QList<T> prv_all() const {
        QList<T> all;
        for (int i = 0; i < m_list->size(); ++i) all.append(prv_read(i));
        return all;
    }
    void prv_note(const QString& signal) {
        noted << signal;
        ++m_owed;
    }
    void prv_changed(const iface::ObservableListBase::Mapper& mapper) {
        prv_note(QStringLiteral("C"));
        if (!mapper) {
            m_copy = prv_all();
            return;
        }
        const int n = m_list->size();
        QVector<bool> known(n, false);
        QList<T> next;
        for (int i = 0; i < n; ++i) next.append(T());
        for (int old = 0; old < m_copy.size(); ++old) {
            int to = old;
            if (mapper->map(to, old) && to >= 0 && to < n) {
                next[to] = m_copy.at(old);
                known[to] = true;
            }
        }
        for (int i = 0; i < n; ++i)
            if (!known[i]) next[i] = prv_read(i);
        m_copy = next;
    }

    iface::BaseListImpl<T>* m_list;
    QObject m_context;
    QList<T> m_copy;
    int m_owed = 0;
};

}  // namespace pav::test

#endif
