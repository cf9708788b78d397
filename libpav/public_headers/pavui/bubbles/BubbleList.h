// The messages of a one-to-one chat or conference as a list of bubbles: one row per message, in
// order, each with its place in its run, its sender colour (conferences), the sender's name and
// avatar and the list's flags. Rows are computed when the list view reads them; a change of one
// message redraws it and its two neighbours. The messages are the chat's, read through a list of the
// bubble list's own: what its rows read goes with it. Keeps the newest message in view while the
// user does not scroll. UI thread only.
#ifndef PAVUI_BUBBLELIST_H
#define PAVUI_BUBBLELIST_H

#include "iface/ObservableListImpl.h"
#include "pav/Contact.h"
#include "pavui/bubbles/BubbleElement.h"
#include "platform/rillwork/Control.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

#include <boost/function.hpp>

#include <memory>

namespace pav {
class AvatarManager;
class ContactManager;
class ConversationManager;
class GlobalsManager;
class OptionsManager;
template <class T>
class DataModelAdapter;
}  // namespace pav
namespace wm::rillwork {
class ListItemTypeMapper;
class ListScrollStateHandler;
class ListView;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
class MessageListItemManager;

// The local user's own contact for their own messages, an empty contact while the profile has no
// URI, else the contact manager's contact of the sender.
pav::Contact senderContact(pav::ContactManager& contacts, pav::GlobalsManager& globals, const pav::Message& message);
QSharedPointer<wm::rillwork::Image> senderAvatar(pav::AvatarManager& avatars, const pav::Contact& contact);
// The list view of a bubble list, stuck to its end where the platform can; sticks tells whether
// it could.
wm::rillwork::ListView* createBubbleListView(float topPadding, bool* sticks);

class BubbleList : public wm::rillwork::CustomControl {
    Q_OBJECT
public:
    using Rows = iface::ObservableList<BubbleElement, iface::ObservableListImpl<BubbleElement>>;
    using Messages = iface::ObservableList<pav::Message, iface::ObservableListImpl<pav::Message>>;

    // What the rows are computed from; each is called under tracking.
    struct RowSources {
        QString conversationUri;
        boost::function<pav::Contact(const pav::Message&)> senderContact;
        boost::function<QSharedPointer<wm::rillwork::Image>(const pav::Contact&)> senderAvatar;
        boost::function<bool()> isConference;
        // One value for every row, recomputed when what it read changes (first value on the next
        // turn of the realm).
        boost::function<unsigned()> flags;
    };
    // The rows of the messages, computed when read.
    static Rows createRows(const Messages& messages, const RowSources& sources);

    BubbleList(const QString& conversationUri, QSharedPointer<AllServices> services, QObject* parent = nullptr);
    ~BubbleList() override;

    // The header bit, the avatar bit when "showBubbleHeaderAvatar" is on, the conference bit for a
    // conference.
    static unsigned bubbleFlags(pav::OptionsManager& options, pav::ConversationManager& conversations,
                                const QString& conversationUri);
    // The item type of a row (a default row for data of another type).
    static QString itemTypeFor(const QVariant& data);

    Rows rows() const { return m_rows; }
    wm::rillwork::ListView* listView() const { return m_listView; }
    wm::rillwork::ListScrollStateHandler* scrollStateHandler() const { return m_scrollStateHandler; }
    MessageListItemManager* itemManager() const { return m_itemManager; }
    void scrollToEnd(int animation);

signals:
    void bubbleListControlUserAction(QVariant actionType, QVariant actionData);

public slots:
    // Back to the end when the list left it while the user is not scrolling.
    void onAtEndChanged(bool atEnd);

private:
    Rows m_rows;
    wm::rillwork::ListView* m_listView;
    std::unique_ptr<wm::rillwork::ListItemTypeMapper> m_typeMapper;
    MessageListItemManager* m_itemManager;
    wm::rillwork::ListScrollStateHandler* m_scrollStateHandler;
};

}  // namespace pavui

#endif
