#include "pav/PictureTransfer.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = PictureTransfer::Fields;
using F = detail::Field<D>;
// The written members in their order; the sizes go out as numbers, as they are read.
const F st_written[] = {
    F::textField("id", &D::id),
    F::textField("status", &D::status),
    F::textField("mostRecentError", &D::mostRecentError),
    F::textField("suggestedFilename", &D::suggestedFilename),
    F::flagField("incoming", &D::incoming),
    F::textField("description", &D::description),
    F::flagField("success", &D::success),
    F::numberField("totalSize", &D::totalSize),
    F::textField("largestPicturePath", &D::largestPicturePath),
    F::textField("userUri", &D::userUri),
    F::flagField("higherQualityAvailable", &D::higherQualityAvailable),
    F::textField("smallestPicturePath", &D::smallestPicturePath),
    F::textField("contentType", &D::contentType),
    F::numberField("currentSize", &D::currentSize),
};
// Read, never written.
const F st_readOnly[] = {
    F::flagField("higherQualityRequestReceived", &D::higherQualityRequestReceived),
    F::numberField("successfulSize", &D::successfulSize),
};

}  // namespace

PictureTransfer::PictureTransfer(const QString& id, const QString& status, const QString& mostRecentError,
                                 const QString& suggestedFilename, bool incoming, const QString& description,
                                 bool success, int totalSize, const QString& largestPicturePath, const QString& userUri,
                                 bool higherQualityAvailable, bool higherQualityRequestReceived,
                                 const QString& smallestPicturePath, const QString& contentType, int currentSize,
                                 int successfulSize) {
    D& d = editFields();
    d.id = id;
    d.status = status;
    d.mostRecentError = mostRecentError;
    d.suggestedFilename = suggestedFilename;
    d.incoming = incoming;
    d.description = description;
    d.success = success;
    d.totalSize = totalSize;
    d.largestPicturePath = largestPicturePath;
    d.userUri = userUri;
    d.higherQualityAvailable = higherQualityAvailable;
    d.higherQualityRequestReceived = higherQualityRequestReceived;
    d.smallestPicturePath = smallestPicturePath;
    d.contentType = contentType;
    d.currentSize = currentSize;
    d.successfulSize = successfulSize;
}

void PictureTransfer::readJson(const iface::JsonReaderAttribute& element) {
    detail::readFields(editFields(), element, st_written);
    detail::readFields(editFields(), element, st_readOnly);
}

void PictureTransfer::writeJson(JsonWriter& object) const { detail::writeFields(fields(), object, st_written); }

bool PictureTransfer::operator==(const PictureTransfer& other) const {
    return sharesData(other) ||
           (detail::fieldsEqual(*m_d, *other.m_d, st_written) && detail::fieldsEqual(*m_d, *other.m_d, st_readOnly));
}

}  // namespace pav
