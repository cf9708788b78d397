// The sheet that adds a picture to a group, or edits a shared picture's caption. A new picture is
// first prepared by the groups service; once it is, a caption is required and the share request goes
// out with a cookie; only the answer with that cookie closes the sheet ("Picture added") or reopens
// the upload, and so does the groups service's refusal of it (the disk full or failing; a sheet made
// of the services hears of it, and the main screen says why). Answers for other pictures or cookies
// are another sheet's. UI thread only.
#ifndef PAVUI_GROUPPICTURESHAREINFOSHEET_H
#define PAVUI_GROUPPICTURESHAREINFOSHEET_H

#include "pavui/ActivityContext.h"
#include "pavui/ReceiverSlot.h"
#include "pavui/SmartTextField.h"
#include "platform/rillwork/Dialogs.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {
class GroupManager;
}

namespace pavui {

class AllServices;
class SmartTextField;

class GroupPictureShareInfoSheet : public QObject {
    Q_OBJECT
public:
    // A new picture: the chosen file.
    GroupPictureShareInfoSheet(QSharedPointer<AllServices> services, SpActivityContext activityContext,
                               const QString& picturePath, const QString& groupUri, QObject* parent = nullptr);
    // A caption edit: the picture's thumbnail, its caption and URI.
    GroupPictureShareInfoSheet(QSharedPointer<AllServices> services, SpActivityContext activityContext,
                               const QString& thumbnailPath, const QString& groupUri, const QString& caption,
                               const QString& pictureUri, QObject* parent = nullptr);
    // The same over the group manager's pictures and globals.
    GroupPictureShareInfoSheet(QSharedPointer<pav::GroupManager> groupManager, SpActivityContext activityContext,
                               const QString& picturePath, const QString& groupUri, const QString& caption,
                               const QString& pictureUri, bool editMode, QObject* parent = nullptr);
    ~GroupPictureShareInfoSheet() override;

    void close();
    void connectClosed(const ReceiverSlot<>& closedSlot);

    wm::rillwork::Sheet* sheet() const;
    SmartTextField* captionField() const;

public slots:
    void onTextChanging(QString text);
    void onUploadClicked();
    void onAddVoiceNoteClicked();
    void handlePictureResizeResponse(QString picturePath, QString status, QString picturePathThumbnail);
    void handlePictureShareResponse(QString cookie, QString status);
    // The groups service refused a request: its refusal of this sheet's share reopens the upload.
    void onRequestFailed(const QString& request, const QString& error, const QString& cookie);
    void uploadCanceled();

private:
    template <class T>
    T* prv_child(const char* name) const;
    bool prv_readMaxSize();
    void prv_setTexts();
    void prv_refresh();
    void prv_setUploadEnabled(bool enabled);
    void prv_toast(const QString& text, int position);

    QSharedPointer<pav::GroupManager> m_groupManager;
    SpActivityContext m_activityContext;
    QString m_picturePath;
    QString m_groupUri;
    QPointer<wm::rillwork::Sheet> m_sheet;
    QString m_caption;
    bool m_editMode;
    QString m_pictureUri;
    QString m_resizedPath;
    int m_maxSize = 0;
    QString m_resizeStatus;
    QString m_cookie;
    bool m_uploading = false;
    QPointer<SmartTextField> m_captionField;
};

}  // namespace pavui

#endif
