// A PIN and the user URI the core maps it to, of the list "pinToUser" keyed by "pin";
// implicitly shared (copied on write).
#ifndef PAV_PINTOUSER_H
#define PAV_PINTOUSER_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonAdapter.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct PinToUserFields : QSharedData {
    QString pin;
    QString userUri;
};

class PinToUser : public detail::SharedRecord<PinToUserFields> {
public:
    using Fields = PinToUserFields;

    PinToUser() = default;
    PinToUser(const QString& pin, const QString& userUri);

    const QString& pin() const { return m_d->pin; }
    const QString& userUri() const { return m_d->userUri; }
    void setPin(const QString& pin) { m_d->pin = pin; }
    void setUserUri(const QString& userUri) { m_d->userUri = userUri; }

    // "pin" and "userUri", each when present as a string.
    void readJson(const iface::JsonReaderAttribute& element);
    void writeJson(const QSharedPointer<JsonWriter>& object) const;

    // Keyed by "pin"; the empty PIN is the key of a default record.
    static QSharedPointer<JsonAdapter<PinToUser, QString>> jsonAdapter();

    bool operator==(const PinToUser& other) const;
    bool operator!=(const PinToUser& other) const { return !(*this == other); }
};

inline void fromJson(PinToUser& record, const iface::JsonReaderAttribute& element) { record.readJson(element); }
inline void toJson(const PinToUser& record, const QSharedPointer<JsonWriter>& object) { record.writeJson(object); }
inline QString recordKey(const PinToUser& record) { return record.pin(); }

}  // namespace pav

#endif
