// The bubble of a contact who no longer has the user as a contact: a sentence naming the sender,
// re-invite (remove the contact, then invite the first PIN again) and delete (remove only).
// Document "ContactReInviteMessage.qml".
#ifndef PAVUI_CONTACTREINVITEMESSAGE_H
#define PAVUI_CONTACTREINVITEMESSAGE_H

#include "pavui/MonitoredRowControl.h"
#include "pavui/bubbles/BubbleElement.h"
#include "pavui/bubbles/BubbleListControl.h"
#include "platform/rillwork/Container.h"

#include <QtCore/QPointer>

namespace wm::rillwork {
class Container;
}

namespace pavui {

class ContactReInviteMessage : public MonitoredRowControl<BubbleElement, BubbleListControl> {
    Q_OBJECT
public:
    explicit ContactReInviteMessage(QSharedPointer<AllServices> services);

private slots:
    // A sender without a PIN gets no request at all: removing would lose the contact.
    void onReInvite();
    void onDeleteContact();

private:
    void update() override;

    QPointer<wm::rillwork::Container> m_root;
};

}  // namespace pavui

#endif
