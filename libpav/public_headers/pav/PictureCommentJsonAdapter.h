// The adapter of group picture comments, keyed by "messageId" in lower case.
#ifndef PAV_PICTURECOMMENTJSONADAPTER_H
#define PAV_PICTURECOMMENTJSONADAPTER_H

#include "pav/PictureComment.h"
#include "pav/detail/TextKeyAdapter.h"

namespace pav {

class PictureCommentJsonAdapter : public detail::TextKeyAdapter<PictureComment> {
public:
    PictureCommentJsonAdapter()
        : TextKeyAdapter("messageId", LowerCase, &PictureComment::messageId, &PictureComment::writeJson) {}
    static QSharedPointer<JsonAdapter<PictureComment, QString>> create() {
        return QSharedPointer<JsonAdapter<PictureComment, QString>>(new PictureCommentJsonAdapter);
    }
};

}  // namespace pav

#endif
