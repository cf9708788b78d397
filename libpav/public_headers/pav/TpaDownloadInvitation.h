// An invitation from a contact to download an application, of the list "tpaDownloadInvitation",
// implicitly shared. Its read flag is never written.
#ifndef PAV_TPADOWNLOADINVITATION_H
#define PAV_TPADOWNLOADINVITATION_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QMetaType>
#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct TpaDownloadInvitationFields : QSharedData {
    QString tpaUri;
    QString status;
    QString id;
    QString userUri;
    QString timestamp;
    bool read = false;
};

class TpaDownloadInvitation : public detail::SharedRecord<TpaDownloadInvitationFields> {
public:
    using Fields = TpaDownloadInvitationFields;

    TpaDownloadInvitation() = default;
    TpaDownloadInvitation(const QString& tpaUri, const QString& status, const QString& id, const QString& userUri,
                          const QString& timestamp, bool read);

    const QString& tpaUri() const { return m_d->tpaUri; }
    const QString& status() const { return m_d->status; }
    const QString& id() const { return m_d->id; }
    const QString& userUri() const { return m_d->userUri; }
    const QString& timestamp() const { return m_d->timestamp; }
    bool read() const { return m_d->read; }

    bool operator==(const TpaDownloadInvitation& other) const;
    bool operator!=(const TpaDownloadInvitation& other) const { return !(*this == other); }
    // Overlays the members present with their JSON type.
    void loadFromJSON(const iface::JsonReaderAttribute& element);
};

void fromJson(TpaDownloadInvitation& record, const iface::JsonReaderAttribute& element);
void toJson(const TpaDownloadInvitation& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const TpaDownloadInvitation& record) { return record.id(); }

}  // namespace pav

Q_DECLARE_METATYPE(pav::TpaDownloadInvitation)

#endif
