#include "iface/NumberList.h"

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
    connect(m_source.data(), &ObservableImpl::observableChanged, this, &NumberList::handleObservableChanged);
}

QString NumberList::className() const { return m_source->className() + QStringLiteral(" -> NumberList"); }

void NumberList::handleObservableChanged() {
    const long long oldFirst = m_first;
    const long long oldEnd = m_end;
    const Range r = m_source->get();
    m_first = r.first;
    m_end = r.second;
    const auto mapper = [&] { return Mapper(new NumberListIndexMapper(oldFirst, oldEnd, m_first, m_end)); };
    if (m_first != oldFirst) return notifyItemsChanged(mapper());
    if (m_end == oldEnd) return;
    if (m_end == oldEnd + 1) return notifyItemAdded(static_cast<int>(oldEnd - oldFirst));
    if (m_end == oldEnd - 1) return notifyItemRemoved(static_cast<int>(m_end - m_first));
    notifyItemsChanged(mapper());
}

}  // namespace iface
