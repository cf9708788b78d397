// An invitation from a contact to join them in an application, of the list "tpaJoinInvitation",
// implicitly shared.
#ifndef PAV_TPAJOININVITATION_H
#define PAV_TPAJOININVITATION_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct TpaJoinInvitationFields : QSharedData {
    QString tpaUri;
    QString status;
    QString id;
    QString userUri;
    QString expiryTime;
};

class TpaJoinInvitation : public detail::SharedRecord<TpaJoinInvitationFields> {
public:
    using Fields = TpaJoinInvitationFields;

    TpaJoinInvitation() = default;
    TpaJoinInvitation(const QString& tpaUri, const QString& status, const QString& id, const QString& userUri,
                      const QString& expiryTime);

    const QString& tpaUri() const { return m_d->tpaUri; }
    const QString& status() const { return m_d->status; }
    const QString& id() const { return m_d->id; }
    const QString& userUri() const { return m_d->userUri; }
    const QString& expiryTime() const { return m_d->expiryTime; }

    bool operator==(const TpaJoinInvitation& other) const;
    bool operator!=(const TpaJoinInvitation& other) const { return !(*this == other); }
    // Overlays the members present with their JSON type.
    void loadJoinFromJSON(const iface::JsonReaderAttribute& element);
};

void fromJson(TpaJoinInvitation& record, const iface::JsonReaderAttribute& element);
void toJson(const TpaJoinInvitation& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const TpaJoinInvitation& record) { return record.id(); }

}  // namespace pav

#endif
