// The bubble of a request for the higher-quality picture, in both directions: the sender's view
// that allows or denies it, cancels the running upload (or says why it waits for this phone's
// storage) or opens the viewer. Document "OutboundPictureTransferMessage.qml".
#ifndef PAVUI_OUTBOUNDHIGHQUALITYPICTURETRANSFERMESSAGE_H
#define PAVUI_OUTBOUNDHIGHQUALITYPICTURETRANSFERMESSAGE_H

#include "pavui/bubbles/PictureTransferBubble.h"

#include <QtCore/QSharedPointer>

namespace pavui {

class OutboundHighQualityPictureTransferMessage : public PictureTransferBubble {
    Q_OBJECT
public:
    explicit OutboundHighQualityPictureTransferMessage(QSharedPointer<AllServices> services);

public slots:
    void handleCancelButtonClicked() override;
    void handleAcceptButtonClicked() override;
    void handleDeclineButtonClicked() override;
    void handlePictureIconClicked(wm::rillwork::TapEvent* event) override;

protected:
    void update() override;

private:
    // The transfer manager of the last update.
    QSharedPointer<pav::FileTransferManager> m_manager;
};

}  // namespace pavui

#endif
