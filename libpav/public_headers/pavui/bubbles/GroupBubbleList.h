// The messages of a group chat as a list of bubbles: runs and sections as in the one-to-one bubble
// list, a colour for every incoming sender (handed out 0 to 9 in turn), the sender's group
// contact from the map the pane supplies, and every row drawn by a GroupTextMessage. Keeps the
// newest message in view while the user does not scroll. UI thread only.
#ifndef PAVUI_GROUPBUBBLELIST_H
#define PAVUI_GROUPBUBBLELIST_H

#include "iface/ObservableListImpl.h"
#include "iface/ObservableMapImpl.h"
#include "pav/GroupContact.h"
#include "pav/Message.h"
#include "pavui/bubbles/GroupBubbleElement.h"
#include "platform/rillwork/Control.h"

#include <QtCore/QSharedPointer>

namespace wm::rillwork {
class ListScrollStateHandler;
class ListView;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;

class GroupBubbleList : public wm::rillwork::CustomControl {
    Q_OBJECT
public:
    using Messages = iface::ObservableList<pav::Message, iface::ObservableListImpl<pav::Message>>;
    using SenderContacts = iface::ObservableMap<pav::Message, pav::GroupContact>;
    using Rows = iface::ObservableList<GroupBubbleElement, iface::ObservableListImpl<GroupBubbleElement>>;

    GroupBubbleList(const Messages& messages, const SenderContacts& senderContacts,
                    QSharedPointer<AllServices> services, QObject* parent = nullptr);

    Rows rows() const { return m_rows; }
    wm::rillwork::ListView* listView() const { return m_listView; }
    // Null where the platform keeps the list at its end itself.
    wm::rillwork::ListScrollStateHandler* scrollStateHandler() const { return m_scrollStateHandler; }
    void scrollToEnd(int animation);
    // Plain text: one line "name: text" per message, in order.
    QString conversationText() const;

public slots:
    void onAtEndChanged(bool atEnd);

private:
    Rows m_rows;
    wm::rillwork::ListView* m_listView;
    wm::rillwork::ListScrollStateHandler* m_scrollStateHandler = nullptr;
};

}  // namespace pavui

#endif
