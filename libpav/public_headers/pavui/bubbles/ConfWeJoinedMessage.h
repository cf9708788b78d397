// The bubble of the user's joining a conference: who was already in it (the conversation's initial
// participants, sorted). Document "ConfEventMessage.qml"; redrawn when names or participants change.
#ifndef PAVUI_CONFWEJOINEDMESSAGE_H
#define PAVUI_CONFWEJOINEDMESSAGE_H

#include "pavui/MonitoredRowControl.h"
#include "pavui/bubbles/BubbleElement.h"
#include "pavui/bubbles/BubbleListControl.h"
#include "platform/rillwork/Container.h"

#include <QtCore/QPointer>

namespace wm::rillwork {
class Container;
}

namespace pavui {

class ConfWeJoinedMessage : public MonitoredRowControl<BubbleElement, BubbleListControl> {
    Q_OBJECT
public:
    explicit ConfWeJoinedMessage(QSharedPointer<AllServices> services);

private:
    void update() override;

    QPointer<wm::rillwork::Container> m_root;
};

}  // namespace pavui

#endif
