// The bubble of a contact who no longer has the user as a contact: a sentence naming the sender,
// re-invite (remove the contact, then invite the first PIN again) and delete (remove only).
// Document "ContactReInviteMessage.qml".
#ifndef PAVUI_CONTACTREINVITEMESSAGE_H
#define PAVUI_CONTACTREINVITEMESSAGE_H

#include "pavui/BubbleElement.h"
#include "pavui/BubbleListControl.h"

#include <QtCore/QPointer>

namespace iface {
class ObservableMonitor;
}
namespace wm::rillwork {
class Container;
}

namespace pavui {

class ContactReInviteMessage : public BubbleListControl {
    Q_OBJECT
public:
    explicit ContactReInviteMessage(QSharedPointer<AllServices> services);

    BubbleElement row() const { return m_row; }
    // Stores the row, then draws it before returning.
    void setData(const BubbleElement& row) override;

private slots:
    // A sender without a PIN gets no request at all: removing would lose the contact.
    void onReInvite();
    void onDeleteContact();

private:
    void update();

    iface::ObservableMonitor* m_monitor;
    BubbleElement m_row;
    QPointer<wm::rillwork::Container> m_root;
};

}  // namespace pavui

#endif
