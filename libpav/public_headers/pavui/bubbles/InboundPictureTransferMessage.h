// The bubble of a received picture: thumbnail, name, description, progress and state; accepts or
// declines an offered picture, cancels a running download; once a picture is here its context
// menu saves it, sets it as the display picture, asks for the higher-quality picture and shares
// it, and a tap opens the viewer. The viewer, composer and share card read a temporary hard link
// to the picture in the transfer folder, made by the bubble and removed with it. Document
// "InboundPictureTransferMessage.qml".
#ifndef PAVUI_INBOUNDPICTURETRANSFERMESSAGE_H
#define PAVUI_INBOUNDPICTURETRANSFERMESSAGE_H

#include "pavui/bubbles/PictureTransferBubble.h"
#include "platform/rillwork/Actions.h"

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

namespace wm::rillwork {
class ActionItem;
class ActionSet;
class InvokeActionItem;
}  // namespace wm::rillwork

namespace pavui {

class InboundPictureTransferMessage : public PictureTransferBubble {
    Q_OBJECT
public:
    // The application's own card that makes a picture the user's display picture.
    static const char* const st_composerTarget;

    explicit InboundPictureTransferMessage(QSharedPointer<AllServices> services);
    ~InboundPictureTransferMessage() override;

    // <transfer folder>/view-<id>-<last part of the suggested name>, made one file name.
    Q_INVOKABLE QString getTempPictureFileName(const pav::PictureTransfer& picture) const;
    // The folder the save picker proposes: the shared photos folder.
    static QString savedPicturesFolder();

public slots:
    void handlePictureIconClicked(wm::rillwork::TapEvent* event) override;
    void handleCancelButtonClicked() override;
    void handleAcceptButtonClicked() override;
    void handleDeclineButtonClicked() override;
    void handleSavePicture();
    void handleSetAsPAVProfilePicture();
    void handleRequestHighQuality();
    void handleSaveFileSelected(const QStringList& files);
    void handleSaveFileCancelled();
    // The temporary picture: a hard link, or a copy across file systems; false when neither worked.
    bool createTempPicture();

protected:
    void update() override;

private:
    // The temporary picture's file and its folder go.
    void prv_removeTempPicture();
    void prv_remakeShareItem(const pav::PictureTransfer& picture);
    void prv_showContextActions(const pav::PictureTransfer& picture);
    void prv_showIdle(const StateWidgets& widgets, const pav::PictureTransfer& picture);
    void prv_request(void (pav::FileTransferManager::*request)(const QString&), const char* userEvent);

    wm::rillwork::ActionItem* m_savePicture;
    wm::rillwork::ActionItem* m_setAsProfilePicture;
    wm::rillwork::ActionItem* m_requestHQ;
    wm::rillwork::ActionSet* m_actionSet;
    QPointer<wm::rillwork::InvokeActionItem> m_shareItem;
    QFile m_tempPicture;
};

}  // namespace pavui

#endif
