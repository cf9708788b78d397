// What the conference event bubbles share: their document, the names they put into rich text
// (escaped) and the time line.
#ifndef PAVUI_CONFEVENTBUBBLETEXT_H
#define PAVUI_CONFEVENTBUBBLETEXT_H

#include <QtCore/QString>

namespace wm::rillwork {
class Container;
class CustomControl;
}  // namespace wm::rillwork
namespace pav {
class Conversation;
class Message;
}  // namespace pav

namespace pavui {

class AllServices;

namespace confEvent {

// Loads "asset:///" + name as the bubble's root; null when the document has errors.
wm::rillwork::Container* loadDocument(wm::rillwork::CustomControl* bubble, const QString& name);
// The contact's name for the URI, HTML-escaped; empty without a contact manager.
QString escapedName(const AllServices& services, const QString& uri);
// The row's conversation; an empty record without a conversation manager.
pav::Conversation conversation(const AllServices& services, const QString& conversationUri);
// The conversation's owner is the user (an undecided answer counts as not).
bool ownerIsMe(const AllServices& services, const pav::Conversation& conversation);
bool haveManagers(const AllServices& services);
// "inviteMessageValue" of the root.
void setText(wm::rillwork::Container* root, const QString& text);
// "timeValue" of the root from the message time; trackLocale also follows the language.
void setTime(wm::rillwork::Container* root, const AllServices& services, const pav::Message& message,
             bool trackLocale = true);

}  // namespace confEvent
}  // namespace pavui

#endif
