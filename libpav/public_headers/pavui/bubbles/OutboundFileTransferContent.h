// A sent file: sender, time, name, icon, description, size, progress and state; cancel while it
// runs; a tap on the icon opens the file. Document "OutboundFileTransferContent.qml".
#ifndef PAVUI_OUTBOUNDFILETRANSFERCONTENT_H
#define PAVUI_OUTBOUNDFILETRANSFERCONTENT_H

#include "pavui/bubbles/FileTransferContent.h"
#include "platform/rillwork/Buttons.h"

namespace wm::rillwork {
class Button;
class TapEvent;
}  // namespace wm::rillwork

namespace pavui {

class OutboundFileTransferContent : public FileTransferContent {
    Q_OBJECT
public:
    explicit OutboundFileTransferContent(QSharedPointer<AllServices> services);

    void update(const BubbleElement& row, const pav::FileTransfer& fileTransfer);

public slots:
    void handleCancelButtonClicked();
    void handleIconTapped(wm::rillwork::TapEvent* event);

private:
    wm::rillwork::ImageView* m_background = nullptr;
    wm::rillwork::ImageView* m_icon = nullptr;
    QPointer<wm::rillwork::Button> m_cancel;
};

}  // namespace pavui

#endif
