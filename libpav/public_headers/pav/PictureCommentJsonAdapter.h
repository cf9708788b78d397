// The adapter of group picture comments, keyed by "messageId" in lower case.
#ifndef PAV_PICTURECOMMENTJSONADAPTER_H
#define PAV_PICTURECOMMENTJSONADAPTER_H

#include "pav/PictureComment.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class PictureCommentJsonAdapter : public detail::RecordJsonAdapter<PictureComment> {
public:
    PictureCommentJsonAdapter() : RecordJsonAdapter("messageId", true) {}
    static QSharedPointer<JsonAdapter<PictureComment, QString>> create() {
        return QSharedPointer<JsonAdapter<PictureComment, QString>>(new PictureCommentJsonAdapter);
    }
};

}  // namespace pav

#endif
