// The page on which the user picks a new avatar: a sample picture of the application's assets (set at
// once), a photo from the camera card or a picture file (both cropped first, in avatar mode, by a
// PictureCropperFactory, which sets the avatar). The page finishes after a sample or once the cropper
// has set the avatar; a cancelled or failed crop leaves it open. The document's file button opens the
// system's file picker on pictures (pickFile); the file picked goes to handleFileSelected.
#ifndef PAVUI_REPLACEPICTUREPANE_H
#define PAVUI_REPLACEPICTUREPANE_H

#include "pavui/Activity.h"
#include "platform/rillwork/Page.h"
#include "platform/system/InvokeManager.h"

#include <QtCore/QStringList>

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {
class GlobalsManager;
}

namespace wm::rillwork::pickers {
class FilePicker;
}

namespace pavui {

class ReplacePicturePane : public Activity {
    Q_OBJECT
public:
    ReplacePicturePane(SpNavigationContext navigationContext, SpActivityContext activityContext,
                       QSharedPointer<pav::GlobalsManager> globalsManager);
    ~ReplacePicturePane() override;

    wm::rillwork::Page* page() override { return m_page; }

    // The sample pictures' folder: the assets' images/Avatars.
    static QString samplePicturesDirectory();

    Q_INVOKABLE void samplePictureSelected(QString imageName);
    Q_INVOKABLE void handleCameraSelected();
    Q_INVOKABLE void handleFileSelected(QString filePath);
    Q_INVOKABLE void pickFile();

signals:
    void avatarSet(bool success);

public slots:
    void handleCameraCardDone(wm::system::CardDoneMessage message);
    void handleAvatarCropperClosed();

private:
    void prv_openCropper(const QString& path);
    void prv_setAvatar(const QString& path);

    QSharedPointer<pav::GlobalsManager> m_globalsManager;
    QPointer<wm::rillwork::Page> m_page;
    wm::system::InvokeManager m_invokeManager;
    QPointer<wm::rillwork::pickers::FilePicker> m_filePicker;
};

}  // namespace pavui

#endif
