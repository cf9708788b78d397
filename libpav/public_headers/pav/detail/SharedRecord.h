// The shared data block of an implicitly shared record: copies share it until one is written.
#ifndef PAV_DETAIL_SHAREDRECORD_H
#define PAV_DETAIL_SHAREDRECORD_H

#include <QtCore/QSharedDataPointer>

namespace pav::detail {

template <class Fields>
class SharedRecord {
public:
    const Fields& fields() const { return *m_d; }
    // Detaches from the copies first.
    Fields& editFields() { return *m_d; }

protected:
    SharedRecord() : m_d(new Fields) {}
    bool sharesData(const SharedRecord& other) const { return m_d == other.m_d; }

    QSharedDataPointer<Fields> m_d;
};

}  // namespace pav::detail

#endif
