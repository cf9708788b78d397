// One crop of a picture the user chose, after which the factory deletes itself (deferred). The
// platform's picture editor card crops first; when the card cannot start, or for a GIF as an avatar,
// the factory's own sheet with a PictureCropper does. The result becomes the user's avatar (avatar
// mode) or, brought within the caller's limits, goes out through pictureCropped. A result reported
// once; the first of the outcomes counts. UI thread only.
#ifndef PAVUI_PICTURECROPPERFACTORY_H
#define PAVUI_PICTURECROPPERFACTORY_H

#include "pavui/ActivityContext.h"
#include "platform/system/InvokeManager.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {
class GlobalsManager;
}
namespace wm::rillwork {
class Sheet;
}
namespace wm::system {
class SystemToast;
}

namespace pavui {

class PictureCropper;

class PictureCropperFactory : public QObject {
    Q_OBJECT
public:
    // The card that crops; answers "SaveDone" with the cropped file or "Canceled".
    static const char* const st_editorTarget;

    PictureCropperFactory(QSharedPointer<pav::GlobalsManager> globalsManager, SpActivityContext activityContext);
    explicit PictureCropperFactory(QSharedPointer<pav::GlobalsManager> globalsManager);
    ~PictureCropperFactory() override;

    void editAvatar(const QString& path);
    void editPicture(const QString& path, int maxWidth, int maxHeight, int maxBytes, bool gifAllowed);

    // Sends an avatar copy of the picture (at most 333 by 333 pixels and 32768 bytes) as the user's
    // avatar and logs "onAvatarChanged"; the copy goes unless it is the picture itself. False, sending
    // nothing, when no copy can be made.
    static bool changeAvatar(pav::GlobalsManager& globalsManager, const QString& path);

    wm::rillwork::Sheet* sheet() const;
    PictureCropper* cropper() const;

signals:
    void pictureCropped(QString imageUrl);
    void finished();
    void failed(QString message);
    void canceled();

public slots:
    void pictureEditorCardDone(wm::system::CardDoneMessage message);
    void pictureEditorCardFinished();
    void cropImage();
    void cancel();
    void handleFailed(QString message);
    void handleImageCropped(QString croppedUrl, QString originalUrl);

private:
    void prv_startEdit(const QString& path);
    void prv_openSheet();
    void prv_closeSheet();
    void prv_handleResult(const QString& path);
    void prv_handleAvatar(const QString& path);
    void prv_fail(const QString& message);
    void prv_toast(const QString& text);
    // True the first time: later outcomes are dropped.
    bool prv_conclude();

    QSharedPointer<pav::GlobalsManager> m_globalsManager;
    SpActivityContext m_activityContext;
    QPointer<wm::rillwork::Sheet> m_sheet;
    QString m_picturePath;
    int m_maxWidth;
    int m_maxHeight;
    int m_maxBytes;
    bool m_noGif = false;
    wm::system::InvokeManager m_invokeManager;
    QSharedPointer<wm::system::InvokeReply> m_invokeReply;
    QPointer<PictureCropper> m_cropper;
    QSharedPointer<wm::system::SystemToast> m_toast;
    bool m_avatarMode = false;
    bool m_concluded = false;
};

}  // namespace pavui

#endif
