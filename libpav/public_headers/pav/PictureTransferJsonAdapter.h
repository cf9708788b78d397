// The adapter of the core's list "picture", keyed by "id".
#ifndef PAV_PICTURETRANSFERJSONADAPTER_H
#define PAV_PICTURETRANSFERJSONADAPTER_H

#include "pav/PictureTransfer.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class PictureTransferJsonAdapter : public detail::RecordJsonAdapter<PictureTransfer> {
public:
    PictureTransferJsonAdapter() : RecordJsonAdapter("id") {}
    static QSharedPointer<JsonAdapter<PictureTransfer, QString>> create() {
        return QSharedPointer<JsonAdapter<PictureTransfer, QString>>(new PictureTransferJsonAdapter);
    }
};

}  // namespace pav

#endif
