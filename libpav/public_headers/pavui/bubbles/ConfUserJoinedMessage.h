// The conference event bubble of a message saying that the sender joined the conference. Document
// "ConfEventMessage.qml"; redrawn when the names change.
#ifndef PAVUI_CONFUSERJOINEDMESSAGE_H
#define PAVUI_CONFUSERJOINEDMESSAGE_H

#include "pavui/bubbles/MonitoredBubbleListControl.h"

namespace pavui {

class ConfUserJoinedMessage : public MonitoredBubbleListControl {
    Q_OBJECT
public:
    explicit ConfUserJoinedMessage(QSharedPointer<AllServices> services);

protected:
    void update() override;
};

}  // namespace pavui

#endif
