// The parts the text bubbles share: their text label, the root properties of "Message.qml", the
// avatar view in the header and the highlight while the context menu shows. A missing child or
// root is skipped.
#ifndef PAVUI_TEXTBUBBLELAYOUT_H
#define PAVUI_TEXTBUBBLELAYOUT_H

#include "pavui/bubbles/MessageSection.h"
#include "platform/rillwork/Color.h"
#include "platform/rillwork/Events.h"

#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"

#include <QtCore/QPointer>

namespace wm::rillwork {
class Image;
}

namespace pavui {

class AllServices;
class UILayoutManager;

// The children of "Message.qml" a text bubble draws into, and the controls it makes itself.
struct MessageParts {
    // Found by object name below the root; a missing one stays null.
    explicit MessageParts(wm::rillwork::Container* root);

    QPointer<wm::rillwork::Container> avatarContainer;
    QPointer<wm::rillwork::ImageView> background;
    QPointer<wm::rillwork::Container> content;
    QPointer<wm::rillwork::ImageView> statusIcon;
    // Made by the bubble.
    QPointer<wm::rillwork::ImageView> avatar;
    QPointer<wm::rillwork::Label> label;
    QPointer<wm::rillwork::Container> highlight;
};

// Title-sized, multi-line, plain text with links and emoticons; no parent.
wm::rillwork::Label* createBubbleLabel();
// The bubble's label, made into content at the first call (into owner without content) and kept.
wm::rillwork::Label* contentLabel(QPointer<wm::rillwork::Label>& label, wm::rillwork::Container* content,
                                  QObject* owner);
// The text colour of a message type (pav::MessageType).
wm::rillwork::Color bubbleTextColor(const AllServices& services, int messageType);

// "isIncoming", the paddings of the section and "messageContainerLeftPadding" (switched by
// avatarSwitch) on the root of "Message.qml".
void setBubbleMetrics(wm::rillwork::Container* root, MessageSection::Type section, bool incoming, bool avatarSwitch,
                      const UILayoutManager& layout);

// The header's avatar view: made when first needed, into "avatarContainer", with its side
// paddings by direction.
wm::rillwork::ImageView* showHeaderAvatar(QPointer<wm::rillwork::ImageView>& view,
                                          wm::rillwork::Container* avatarContainer, bool incoming,
                                          const UILayoutManager& layout);
// No avatar: the view deleted, the paddings 0.
void removeHeaderAvatar(QPointer<wm::rillwork::ImageView>& view, wm::rillwork::Container* avatarContainer);

// State 3 puts a new highlight first into content and paints the label white; state 2 deletes the
// highlight and gives the label back its colour. Other states change nothing.
void highlightBubble(wm::rillwork::ContextMenuVisualState::Type state, QPointer<wm::rillwork::Container>& highlight,
                     wm::rillwork::Container* content, wm::rillwork::Label* label,
                     const wm::rillwork::Color& textColor);

}  // namespace pavui

#endif
