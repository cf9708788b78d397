// The elements a set change added and removed.
#ifndef IFACE_SETDIFF_H
#define IFACE_SETDIFF_H

#include <QtCore/QExplicitlySharedDataPointer>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QSharedData>

namespace iface {

class DiffContentBase : public QSharedData {
public:
    virtual ~DiffContentBase() = default;
    virtual bool isEmpty() const = 0;
};

template <class T>
class DiffContent : public DiffContentBase {
public:
    DiffContent(const QList<T>& a, const QList<T>& r) : added(a), removed(r) {}
    bool isEmpty() const override { return added.isEmpty() && removed.isEmpty(); }
    QList<T> added;
    QList<T> removed;
};

class SetDiff {
public:
    SetDiff() = default;
    template <class T>
    explicit SetDiff(const QList<T>& added, const QList<T>& removed = QList<T>())
        : m_content(new DiffContent<T>(added, removed)) {}

    bool isEmpty() const { return !m_content || m_content->isEmpty(); }
    // Null when the diff holds elements of another type.
    template <class T>
    const DiffContent<T>* content() const {
        return dynamic_cast<const DiffContent<T>*>(m_content.data());
    }

private:
    QExplicitlySharedDataPointer<const DiffContentBase> m_content;
};

}  // namespace iface

Q_DECLARE_METATYPE(iface::SetDiff)

#endif
