#include "pavui/bubbles/BubbleElement.h"

namespace pavui {

bool BubbleElement::showsHeader() const {
    return (flags & st_headerFlag) && (section == MessageSection::Full || section == MessageSection::Top);
}

bool BubbleElement::operator==(const BubbleElement& other) const {
    return colorIndex == other.colorIndex && senderName == other.senderName && senderAvatar == other.senderAvatar &&
           flags == other.flags && message == other.message && section == other.section &&
           conversationUri == other.conversationUri;
}

BubbleElement BubbleElement::fromVariant(const QVariant& data) {
    return data.userType() == qMetaTypeId<BubbleElement>() ? data.value<BubbleElement>() : BubbleElement();
}

}  // namespace pavui
