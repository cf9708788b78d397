// The contacts with whom a video chat can be started: each contact's video-chat state (by its
// PIN), kept when the platform shows its availability icon with type 0 or 2, turned back into the
// contact of that PIN, then searched and sorted by name ignoring case.
#ifndef PAVUI_VIDEOCHATCONTACTVIEWS_H
#define PAVUI_VIDEOCHATCONTACTVIEWS_H

#include "pavui/LocaleManager.h"
#include "pavui/contactPickerList.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

#include <boost/function.hpp>

#include <cstddef>

namespace pav {
class ContactManager;
}

namespace pavui {

class VideoChatManager;

// The PIN text a state variant holds; empty for an empty variant or one of another type.
QString videoChatStatePin(const QVariant& state);
// Hashes a state by its PIN in upper case: copies of one state, and states equal by value, meet.
struct VideoChatStateHash {
    std::size_t operator()(const QVariant& state) const;
};
// The platform's icon for the state is visible and of type 0 or 2.
bool allowsVideoChat(const QVariant& state);

// What the views read: the current state of a PIN and the contact that owns a PIN (any case),
// both under the caller's tracking.
struct VideoChatContactFacts {
    boost::function<QVariant(const QString&)> stateOfPin;
    boost::function<pav::Contact(const QString&)> contactOfPin;
};
VideoChatContactFacts videoChatContactFacts(QSharedPointer<pav::ContactManager> contacts,
                                            QSharedPointer<VideoChatManager> videoChat);

ContactList createVideoChatContactList(const ContactList& contacts, const VideoChatContactFacts& facts,
                                       const ContactSearchKey& key, const ContactSearchAlgorithm& algorithm);
// Over the contact manager's contacts; the locale manager is not consulted.
ContactList createVideoChatContactList(QSharedPointer<pav::ContactManager> contacts,
                                       QSharedPointer<VideoChatManager> videoChat, LocaleManager::Handle locale,
                                       const ContactSearchKey& key, const ContactSearchAlgorithm& algorithm);
// The contacts page's name for the list above.
inline ContactList videoChatContacts(QSharedPointer<pav::ContactManager> contacts,
                                     QSharedPointer<VideoChatManager> videoChat, LocaleManager::Handle locale,
                                     const ContactSearchKey& key, const ContactSearchAlgorithm& algorithm) {
    return createVideoChatContactList(std::move(contacts), std::move(videoChat), std::move(locale), key, algorithm);
}

}  // namespace pavui

#endif
