// The background images of message bubbles, by the message's place in its run, its direction and
// its sender colour.
#ifndef PAVUI_BUBBLEIMAGES_H
#define PAVUI_BUBBLEIMAGES_H

#include "pavui/bubbles/MessageSection.h"
#include "platform/rillwork/Image.h"

namespace pavui {

// The plain incoming or outgoing bubble of the section.
wm::rillwork::Image bubbleImage(MessageSection::Type section, bool incoming);
// The bubble of sender colour 0 to 9; any other index (-1: no colour) gives the plain incoming one.
wm::rillwork::Image coloredBubbleImage(MessageSection::Type section, int colorIndex);
// What a bubble paints: the coloured bubble when incoming, the outgoing one else.
wm::rillwork::Image messageBubbleImage(MessageSection::Type section, bool incoming, int colorIndex);

}  // namespace pavui

#endif
