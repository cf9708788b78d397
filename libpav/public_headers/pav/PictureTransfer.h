// A picture sent or received in a chat, of the core's list "picture" keyed by its id; implicitly
// shared (copied on write). The status is the text the core writes.
#ifndef PAV_PICTURETRANSFER_H
#define PAV_PICTURETRANSFER_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct PictureTransferFields : QSharedData {
    QString id;
    QString status;
    QString mostRecentError;
    QString suggestedFilename;
    bool incoming = true;
    QString description;
    bool success = false;
    int totalSize = 0;
    QString largestPicturePath;
    QString userUri;
    bool higherQualityAvailable = false;
    bool higherQualityRequestReceived = false;
    QString smallestPicturePath;
    QString contentType;
    int currentSize = 0;
    int successfulSize = 0;
};

class PictureTransfer : public detail::SharedRecord<PictureTransferFields> {
public:
    using Fields = PictureTransferFields;

    PictureTransfer() = default;
    PictureTransfer(const QString& id, const QString& status, const QString& mostRecentError,
                    const QString& suggestedFilename, bool incoming, const QString& description, bool success,
                    int totalSize, const QString& largestPicturePath, const QString& userUri,
                    bool higherQualityAvailable, bool higherQualityRequestReceived, const QString& smallestPicturePath,
                    const QString& contentType, int currentSize, int successfulSize);

    const QString& id() const { return m_d->id; }
    const QString& status() const { return m_d->status; }
    const QString& mostRecentError() const { return m_d->mostRecentError; }
    const QString& suggestedFilename() const { return m_d->suggestedFilename; }
    bool incoming() const { return m_d->incoming; }
    const QString& description() const { return m_d->description; }
    bool success() const { return m_d->success; }
    int totalSize() const { return m_d->totalSize; }
    const QString& largestPicturePath() const { return m_d->largestPicturePath; }
    const QString& userUri() const { return m_d->userUri; }
    bool higherQualityAvailable() const { return m_d->higherQualityAvailable; }
    bool higherQualityRequestReceived() const { return m_d->higherQualityRequestReceived; }
    const QString& smallestPicturePath() const { return m_d->smallestPicturePath; }
    const QString& contentType() const { return m_d->contentType; }
    int currentSize() const { return m_d->currentSize; }
    int successfulSize() const { return m_d->successfulSize; }

    void setId(const QString& v) { m_d->id = v; }
    void setStatus(const QString& v) { m_d->status = v; }
    void setMostRecentError(const QString& v) { m_d->mostRecentError = v; }
    void setSuggestedFilename(const QString& v) { m_d->suggestedFilename = v; }
    void setIncoming(bool v) { m_d->incoming = v; }
    void setDescription(const QString& v) { m_d->description = v; }
    void setSuccess(bool v) { m_d->success = v; }
    void setTotalSize(int v) { m_d->totalSize = v; }
    void setLargestPicturePath(const QString& v) { m_d->largestPicturePath = v; }
    void setUserUri(const QString& v) { m_d->userUri = v; }
    void setHigherQualityAvailable(bool v) { m_d->higherQualityAvailable = v; }
    void setHigherQualityRequestReceived(bool v) { m_d->higherQualityRequestReceived = v; }
    void setSmallestPicturePath(const QString& v) { m_d->smallestPicturePath = v; }
    void setContentType(const QString& v) { m_d->contentType = v; }
    void setCurrentSize(int v) { m_d->currentSize = v; }
    void setSuccessfulSize(int v) { m_d->successfulSize = v; }

    // Each member under the field's name when present with the field's JSON kind (sizes as numbers).
    void readJson(const iface::JsonReaderAttribute& element);
    // Every member but "higherQualityRequestReceived" and "successfulSize".
    void writeJson(JsonWriter& object) const;

    bool operator==(const PictureTransfer& other) const;
    bool operator!=(const PictureTransfer& other) const { return !(*this == other); }
};

inline void fromJson(PictureTransfer& record, const iface::JsonReaderAttribute& element) { record.readJson(element); }
inline void toJson(const PictureTransfer& record, const QSharedPointer<JsonWriter>& object) {
    record.writeJson(*object);
}
inline QString recordKey(const PictureTransfer& record) { return record.id(); }

}  // namespace pav

#endif
