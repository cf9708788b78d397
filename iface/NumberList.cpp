#include "iface/NumberList.h"

#include <algorithm>

namespace iface {

namespace {

class NumberListIndexMapper : public ObservableListBase::IndexMapper {
public:
    NumberListIndexMapper(long long oldFirst, long long oldEnd, long long newFirst, long long newEnd)
        : m_oldFirst(oldFirst), m_oldEnd(oldEnd), m_newFirst(newFirst), m_newEnd(newEnd) {}

    bool map(int& newIndex, int oldIndex) override {
        newIndex = oldIndex - static_cast<int>(m_newFirst - m_oldFirst);
        return newIndex >= 0 && newIndex < m_newEnd - m_newFirst;
    }

private:
    long long m_oldFirst;
    [[maybe_unused]] long long m_oldEnd;
    long long m_newFirst;
    long long m_newEnd;
};

}  // namespace

NumberList::NumberList(const ObservableValue<Range>& source) : m_source(source) {
    const Range r = m_source->get();
    m_first = r.first;
    m_end = r.second;
    m_target = r;
    connect(m_source.data(), &ObservableImpl::observableChanged, this, &NumberList::handleObservableChanged);
}

QString NumberList::className() const { return m_source->className() + QStringLiteral(" -> NumberList"); }

void NumberList::handleObservableChanged() {
    m_target = m_source->get();
    if (m_stepping) return;
    const QExplicitlySharedDataPointer<NumberList> hold(this);
    m_stepping = true;
    prv_step();
    m_stepping = false;
}

namespace {

unsigned long long distance(long long a, long long b) {
    return a < b ? static_cast<unsigned long long>(b) - static_cast<unsigned long long>(a)
                 : static_cast<unsigned long long>(a) - static_cast<unsigned long long>(b);
}

}  // namespace

void NumberList::prv_step() {
    for (;;) {
        const long long first = m_target.first;
        const long long end = m_target.second;
        if (first == m_first && end == m_end) return;
        // The numbers that go and come: at the ends when the ranges share some, else all of both.
        const bool overlap = std::max(first, m_first) < std::min(end, m_end);
        const unsigned long long steps =
            overlap ? distance(first, m_first) + distance(end, m_end) : distance(m_first, m_end) + distance(first, end);
        if (steps > static_cast<unsigned long long>(st_mostSteps)) {
            const long long oldFirst = m_first;
            const long long oldEnd = m_end;
            m_first = first;
            m_end = end;
            notifyItemsChanged(Mapper(new NumberListIndexMapper(oldFirst, oldEnd, m_first, m_end)));
            continue;
        }
        // Those going first, then those coming.
        if (m_first < m_end && m_first < first) {
            ++m_first;
            notifyItemRemoved(0);
        } else if (m_first < m_end && m_end > end) {
            --m_end;
            notifyItemRemoved(static_cast<int>(m_end - m_first));
        } else if (m_first == m_end && m_first != first) {
            // Empty: the numbers come from the new first on.
            m_first = m_end = first;
        } else if (m_first > first) {
            --m_first;
            notifyItemAdded(0);
        } else {
            ++m_end;
            notifyItemAdded(static_cast<int>(m_end - m_first - 1));
        }
    }
}

}  // namespace iface
