// The adapter of the core's list "picture", keyed by "id".
#ifndef PAV_PICTURETRANSFERJSONADAPTER_H
#define PAV_PICTURETRANSFERJSONADAPTER_H

#include "pav/PictureTransfer.h"
#include "pav/detail/TextKeyAdapter.h"

namespace pav {

class PictureTransferJsonAdapter : public detail::TextKeyAdapter<PictureTransfer> {
public:
    PictureTransferJsonAdapter() : TextKeyAdapter("id", AsSent) {}
    static QSharedPointer<JsonAdapter<PictureTransfer, QString>> create() {
        return QSharedPointer<JsonAdapter<PictureTransfer, QString>>(new PictureTransferJsonAdapter);
    }

    void toJson(const PictureTransfer& record, const Writer& array) const override {
        if (const Writer object = addElement(array)) record.writeJson(*object);
    }
    QString key(const PictureTransfer& record) const override { return record.id(); }
};

}  // namespace pav

#endif
