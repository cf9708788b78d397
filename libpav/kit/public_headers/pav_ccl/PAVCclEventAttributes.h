// The key/value attributes of one custom analytics event; owns the library's keys handle.
#ifndef PAV_CCL_PAVCCLEVENTATTRIBUTES_H
#define PAV_CCL_PAVCCLEVENTATTRIBUTES_H

#include <QtCore/QString>

struct ccl_event_keys;

namespace pav_ccl {

class PAVCclEventAttributes {
public:
    PAVCclEventAttributes();
    virtual ~PAVCclEventAttributes();
    PAVCclEventAttributes(const PAVCclEventAttributes&) = delete;
    PAVCclEventAttributes& operator=(const PAVCclEventAttributes&) = delete;

    void add(const QString& key, const QString& value);
    ccl_event_keys* keys() const { return m_keys; }

private:
    ccl_event_keys* m_keys;
};

}  // namespace pav_ccl

#endif
