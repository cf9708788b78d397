// A file transfer of the list "fileTransfer", implicitly shared. Its sizes travel as JSON numbers.
#ifndef PAV_FILETRANSFER_H
#define PAV_FILETRANSFER_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct FileTransferFields : QSharedData {
    QString id;
    int totalSize = 0;
    int currentSize = 0;
    bool incoming = true;
    QString status;
    QString abortReason;
    QString path;
    QString contentType;
    QString description;
    QString userUri;
    QString suggestedFilename;
};

class FileTransfer : public detail::SharedRecord<FileTransferFields> {
public:
    using Fields = FileTransferFields;

    FileTransfer() = default;
    FileTransfer(const QString& id, const QString& status, const QString& abortReason, const QString& path,
                 const QString& contentType, const QString& description, const QString& userUri, bool incoming,
                 int totalSize, int currentSize, const QString& suggestedFilename);

    const QString& id() const { return m_d->id; }
    FileTransfer& setId(const QString& id) {
        m_d->id = id;
        return *this;
    }
    int totalSize() const { return m_d->totalSize; }
    FileTransfer& setTotalSize(int totalSize) {
        m_d->totalSize = totalSize;
        return *this;
    }
    int currentSize() const { return m_d->currentSize; }
    FileTransfer& setCurrentSize(int currentSize) {
        m_d->currentSize = currentSize;
        return *this;
    }
    bool incoming() const { return m_d->incoming; }
    FileTransfer& setIncoming(bool incoming) {
        m_d->incoming = incoming;
        return *this;
    }
    const QString& status() const { return m_d->status; }
    FileTransfer& setStatus(const QString& status) {
        m_d->status = status;
        return *this;
    }
    const QString& abortReason() const { return m_d->abortReason; }
    FileTransfer& setAbortReason(const QString& abortReason) {
        m_d->abortReason = abortReason;
        return *this;
    }
    const QString& path() const { return m_d->path; }
    FileTransfer& setPath(const QString& path) {
        m_d->path = path;
        return *this;
    }
    const QString& contentType() const { return m_d->contentType; }
    FileTransfer& setContentType(const QString& contentType) {
        m_d->contentType = contentType;
        return *this;
    }
    const QString& description() const { return m_d->description; }
    FileTransfer& setDescription(const QString& description) {
        m_d->description = description;
        return *this;
    }
    const QString& userUri() const { return m_d->userUri; }
    FileTransfer& setUserUri(const QString& userUri) {
        m_d->userUri = userUri;
        return *this;
    }
    const QString& suggestedFilename() const { return m_d->suggestedFilename; }
    FileTransfer& setSuggestedFilename(const QString& suggestedFilename) {
        m_d->suggestedFilename = suggestedFilename;
        return *this;
    }

    bool operator==(const FileTransfer& other) const;
    bool operator!=(const FileTransfer& other) const { return !(*this == other); }
};

void fromJson(FileTransfer& record, const iface::JsonReaderAttribute& element);
void toJson(const FileTransfer& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const FileTransfer& record) { return record.id(); }

}  // namespace pav

#endif
