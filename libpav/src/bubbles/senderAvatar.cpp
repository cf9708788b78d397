#include "pavui/bubbles/senderAvatar.h"

#include "pavui/bubbles/BubbleElement.h"
#include "pavui/bubbles/textBubbleLayout.h"
#include "platform/rillwork/Image.h"

namespace pavui {

void drawSenderAvatar(QPointer<wm::rillwork::ImageView>& view, wm::rillwork::Container* avatarContainer,
                      const BubbleElement& row, const UILayoutManager& layout) {
    if (!avatarContainer) return;
    if (!row.showsHeader() || !(row.flags & BubbleElement::st_avatarFlag)) {
        removeHeaderAvatar(view, avatarContainer);
        return;
    }
    showHeaderAvatar(view, avatarContainer, row.message.incoming(), layout)
        ->setImage(row.senderAvatar ? *row.senderAvatar : wm::rillwork::Image());
}

}  // namespace pavui
