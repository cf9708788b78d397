// The sender's picture beside a bubble, as a text bubble shows it: on a bubble that opens a run
// (its header shown) when the options show pictures, in the bubble's "avatarContainer"; none on
// the run's later bubbles.
#ifndef PAVUI_SENDERAVATAR_H
#define PAVUI_SENDERAVATAR_H

#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"

#include <QtCore/QPointer>

namespace pavui {

struct BubbleElement;
class UILayoutManager;

// Makes, fills or removes the view (kept in view between calls); a missing container is skipped.
void drawSenderAvatar(QPointer<wm::rillwork::ImageView>& view, wm::rillwork::Container* avatarContainer,
                      const BubbleElement& row, const UILayoutManager& layout);

}  // namespace pavui

#endif
