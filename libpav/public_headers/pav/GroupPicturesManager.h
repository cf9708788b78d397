// The pictures of the user's groups: each group's pictures ("groupPicture") and a picture's
// comments ("groupPictureComment"), each mirrored while someone holds it, the picture requests,
// the service's resize and share replies as signals, and the one picture a group's view hides while
// its delete can be undone. UI thread only.
#ifndef PAV_GROUPPICTURESMANAGER_H
#define PAV_GROUPPICTURESMANAGER_H

#include "iface/WeakReferenceCache.h"
#include "pav/GroupPicture.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LiveList.h"
#include "pav/PictureComment.h"
#include "pav/Requests.h"
#include "pav/detail/HidingView.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

class GroupPicturesManager : public QObject {
    Q_OBJECT
public:
    using PictureView = detail::HidingView<GroupPicture>;
    using CommentList = LiveList<PictureComment, QString>;

    explicit GroupPicturesManager(QSharedPointer<ListApiMultiplexer> multiplexer);
    ~GroupPicturesManager() override;

    // Each shared while someone holds it.
    PictureView::Handle pictures(const QString& groupUri);
    CommentList::Handle pictureComments(const QString& pictureUri);
    // The first shown picture of exactly that URI; a default record when none.
    GroupPicture findPicture(const QString& groupUri, const QString& pictureUri);
    // The text before the first "_", with "groupPicture" made "group".
    static QString groupUriFromPictureUri(const QString& pictureUri);
    static QString groupUriForPicture(const QString& pictureUri) { return groupUriFromPictureUri(pictureUri); }

    // Hides the picture from the group's view, showing the one hidden before, and remembers it as
    // the picture whose delete is pending; nothing is sent.
    void hidePicture(const QString& groupUri, const QString& pictureUri);
    void hidePictureForDelete(const QString& groupUri, const QString& pictureUri) { hidePicture(groupUri, pictureUri); }
    void showHiddenPictures(const QString& groupUri);
    void cancelPendingDelete(const QString& groupUri) { showHiddenPictures(groupUri); }
    // Empty once the picture shows again or left its group's list.
    QString pendingDeleteUri() const;
    // The delete is sent: the picture stays hidden but no longer counts as pending.
    void forgetPendingDelete();

    // Requests; none waits for an answer.
    void resizePictureForUpload(const QString& picturePath, const QString& tempDir, const QString& groupUri);
    void resizeForUpload(const QString& picturePath, const QString& tempDir, const QString& groupUri) {
        resizePictureForUpload(picturePath, tempDir, groupUri);
    }
    void cancelPictureShare(const QString& picturePathThumbnail);
    void cancelShare(const QString& picturePathThumbnail) { cancelPictureShare(picturePathThumbnail); }
    // voiceNote, shareStatusId and cookie go only when not empty.
    void sharePictureWithGroup(const QString& picturePathThumbnail, const QString& picturePath, const QString& caption,
                               const QString& groupUri, const QString& voiceNote, const QString& shareStatusId,
                               const QString& cookie);
    void sharePicture(const QString& picturePathThumbnail, const QString& picturePath, const QString& caption,
                      const QString& groupUri, const QString& voiceNote, const QString& shareStatusId,
                      const QString& cookie) {
        sharePictureWithGroup(picturePathThumbnail, picturePath, caption, groupUri, voiceNote, shareStatusId, cookie);
    }
    void changeCaption(const QString& caption, const QString& pictureUri);
    void addComment(const QString& message, const QString& pictureUri);
    // Nothing for the empty URI.
    void addFavoriteTag(const QString& pictureUri);
    void removeFavoriteTag(const QString& pictureUri);
    void deletePicture(const QString& pictureUri, bool localOnly);
    void clearSplatPicture(const QString& pictureUri);
    void clearPictureSplat(const QString& pictureUri) { clearSplatPicture(pictureUri); }
    void clearSplatPictureComments(const QString& pictureUri);
    void clearPictureCommentsSplat(const QString& pictureUri) { clearSplatPictureComments(pictureUri); }
    void appendVoiceNote(const QString& voiceNote, const QString& pictureUri);
    void deleteVoiceNote(const QString& pictureUri);

signals:
    // Every resize reply, whoever asked.
    void groupResizePictureResponse(QString picturePath, QString status, QString picturePathThumbnail);
    void groupPictureShareResponse(QString cookie, QString status);

private:
    QSharedPointer<ListApiMultiplexer> m_multiplexer;
    // The pipe's requests: every request of the manager goes there.
    const Requests& m_requests;
    iface::WeakReferenceCache<QString, PictureView> m_pictures;
    iface::WeakReferenceCache<QString, CommentList> m_comments;
    QString m_pendingGroupUri;
    QString m_pendingDeleteUri;
};

}  // namespace pav

#endif
