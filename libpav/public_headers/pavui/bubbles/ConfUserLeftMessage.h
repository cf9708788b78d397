// The conference event bubble of a message saying that the sender left the conference. Document "ConfEventMessage.qml";
// redrawn when the names change.
#ifndef PAVUI_CONFUSERLEFTMESSAGE_H
#define PAVUI_CONFUSERLEFTMESSAGE_H

#include "pavui/bubbles/MonitoredBubbleListControl.h"

namespace pavui {

class ConfUserLeftMessage : public MonitoredBubbleListControl {
    Q_OBJECT
public:
    explicit ConfUserLeftMessage(QSharedPointer<AllServices> services);

protected:
    void update() override;
};

}  // namespace pavui

#endif
