#include "pavui/bubbles/GroupBubbleElement.h"

namespace pavui {

GroupBubbleElement GroupBubbleElement::fromVariant(const QVariant& data) {
    return data.userType() == qMetaTypeId<GroupBubbleElement>() ? data.value<GroupBubbleElement>()
                                                                : GroupBubbleElement();
}

}  // namespace pavui
