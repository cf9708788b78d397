// The row of a group chat's bubble list. Travels in a QVariant as "pavui::GroupBubbleElement".
#ifndef PAVUI_GROUPBUBBLEELEMENT_H
#define PAVUI_GROUPBUBBLEELEMENT_H

#include "pav/GroupContact.h"
#include "pav/Message.h"
#include "pavui/bubbles/MessageSection.h"

#include <QtCore/QMetaType>
#include <QtCore/QVariant>

#include <boost/fusion/include/adapt_struct.hpp>

namespace pavui {

struct GroupBubbleElement {
    // 0 to 9 for an incoming message, -1 for an outgoing one.
    int colorIndex = 0;
    pav::GroupContact sender;
    pav::Message message;
    MessageSection::Type section = MessageSection::Full;

    bool operator==(const GroupBubbleElement& other) const {
        return colorIndex == other.colorIndex && sender == other.sender && message == other.message &&
               section == other.section;
    }
    bool operator!=(const GroupBubbleElement& other) const { return !(*this == other); }

    // The row a variant holds, a default row for any other variant.
    static GroupBubbleElement fromVariant(const QVariant& data);
};

}  // namespace pavui

BOOST_FUSION_ADAPT_STRUCT(pavui::GroupBubbleElement, colorIndex, sender, message, section)

Q_DECLARE_METATYPE(pavui::GroupBubbleElement)

#endif
