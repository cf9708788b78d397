// What the channel invitation bubbles share: their document and the drawing of the sender, the
// invitation's text, the channel and the message's time and state.
#ifndef PAVUI_CHANNELINVITATIONDRAWING_H
#define PAVUI_CHANNELINVITATIONDRAWING_H

#include <QtCore/QString>

namespace wm::rillwork {
class Control;
class CustomControl;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
struct BubbleElement;

namespace channelInvitation {

// Loads "asset:///" + name as the bubble's root.
void loadDocument(wm::rillwork::CustomControl* bubble, const QString& name);

struct Drawn {
    QString inviteText;
    QString channelUri;
    QString channelName;
    QString description;
};

// The children of the bubble's root from the row and the texts; incoming picks the background
// and the state icon's direction.
void draw(wm::rillwork::Control* bubble, const AllServices& services, const BubbleElement& row, const Drawn& drawn,
          bool incoming);

}  // namespace channelInvitation
}  // namespace pavui

#endif
