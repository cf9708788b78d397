// The bubble of a sent picture: thumbnail, name, description, progress and state; a tap opens the
// picture viewer. Document "OutboundPictureTransferMessage.qml".
#ifndef PAVUI_OUTBOUNDPICTURETRANSFERMESSAGE_H
#define PAVUI_OUTBOUNDPICTURETRANSFERMESSAGE_H

#include "pavui/bubbles/PictureTransferBubble.h"

namespace pavui {

class OutboundPictureTransferMessage : public PictureTransferBubble {
    Q_OBJECT
public:
    explicit OutboundPictureTransferMessage(QSharedPointer<AllServices> services);

public slots:
    void handlePictureIconClicked(wm::rillwork::TapEvent* event) override;

protected:
    void update() override;
};

}  // namespace pavui

#endif
