// The bubble of a denied request to invite somebody to a conference. Document
// "ConfEventMessage.qml"; drawn only by setData, not redrawn when data changes later.
#ifndef PAVUI_CONFOUTGOINGINVITEREQDENIEDMESSAGE_H
#define PAVUI_CONFOUTGOINGINVITEREQDENIEDMESSAGE_H

#include "platform/rillwork/Container.h"
#include "platform/rillwork/Control.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

namespace wm::rillwork {
class Container;
}

namespace pavui {

class AllServices;
struct BubbleElement;

class ConfOutgoingInviteReqDeniedMessage : public wm::rillwork::CustomControl {
    Q_OBJECT
public:
    explicit ConfOutgoingInviteReqDeniedMessage(QSharedPointer<AllServices> services);

    void setData(const BubbleElement& row);

private:
    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::Container> m_root;
};

}  // namespace pavui

#endif
