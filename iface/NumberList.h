// The live range of numbers [first, end) of an observable pair. A range that moves by a few numbers
// at its ends (a number added at the end while the first goes, as a chat at its cap takes a text) is
// told as those numbers going and coming, one signal each, the list's state stepping with them; a
// larger change is one itemsChanged whose mapper follows the numbers kept.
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

    // The most numbers a change of the range tells one by one.
    static constexpr long long st_mostSteps = 32;

private slots:
    void handleObservableChanged();

private:
    // Steps the range towards the source's, re-reading it after each signal: a receiver may change
    // the source meanwhile.
    void prv_step();

    ObservableValue<Range> m_source;
    long long m_first;
    long long m_end;
    Range m_target;
    bool m_stepping = false;
};

}  // namespace iface

#endif
