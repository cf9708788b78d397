// The live range of numbers [first, end) of an observable pair.
#ifndef IFACE_NUMBERLIST_H
#define IFACE_NUMBERLIST_H

#include "iface/ObservableListImpl.h"
#include "iface/ObservableValue.h"

#include <QtCore/QPair>

namespace iface {

class NumberList : public ObservableListImpl<long long> {
    Q_OBJECT
public:
    using Range = QPair<long long, long long>;

    explicit NumberList(const ObservableValue<Range>& source);

    int size() const override { return static_cast<int>(m_end - m_first); }
    long long at(int index) const override { return m_first + index; }
    QString className() const override;

private slots:
    void handleObservableChanged();

private:
    ObservableValue<Range> m_source;
    long long m_first;
    long long m_end;
};

}  // namespace iface

#endif
