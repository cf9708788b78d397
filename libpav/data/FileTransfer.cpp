#include "pav/FileTransfer.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = FileTransfer::Fields;
using F = detail::Field<D>;

const F st_fields[] = {
    F::textField("id", &D::id),
    F::flagField("incoming", &D::incoming),
    F::textField("status", &D::status),
    F::textField("abortReason", &D::abortReason),
    F::textField("path", &D::path),
    F::textField("contentType", &D::contentType),
    F::textField("description", &D::description),
    F::textField("userUri", &D::userUri),
    F::numberField("totalSize", &D::totalSize),
    F::numberField("currentSize", &D::currentSize),
    F::textField("suggestedFilename", &D::suggestedFilename),
};

}  // namespace

FileTransfer::FileTransfer(const QString& id, const QString& status, const QString& abortReason, const QString& path,
                           const QString& contentType, const QString& description, const QString& userUri,
                           bool incoming, int totalSize, int currentSize, const QString& suggestedFilename) {
    m_d->id = id;
    m_d->status = status;
    m_d->abortReason = abortReason;
    m_d->path = path;
    m_d->contentType = contentType;
    m_d->description = description;
    m_d->userUri = userUri;
    m_d->incoming = incoming;
    m_d->totalSize = totalSize;
    m_d->currentSize = currentSize;
    m_d->suggestedFilename = suggestedFilename;
}

bool FileTransfer::operator==(const FileTransfer& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(FileTransfer& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const FileTransfer& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
