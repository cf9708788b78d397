// The row of a bubble list: what a bubble shows of one message of a one-to-one chat or conference.
// Travels in a QVariant as "pavui::BubbleElement".
#ifndef PAVUI_BUBBLEELEMENT_H
#define PAVUI_BUBBLEELEMENT_H

#include "pav/Message.h"
#include "pavui/bubbles/MessageSection.h"
#include "platform/rillwork/Image.h"

#include <QtCore/QMetaType>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <boost/fusion/include/adapt_struct.hpp>

namespace pavui {

struct BubbleElement {
    // The row lets a bubble show a header at all (only on the first message of a run).
    static constexpr unsigned st_headerFlag = 1;
    // The header shows the sender's avatar.
    static constexpr unsigned st_avatarFlag = 2;
    // The chat is a conference.
    static constexpr unsigned st_conferenceFlag = 4;

    // 0 to 9 for an incoming conference message, else -1.
    int colorIndex = 0;
    QString senderName;
    QSharedPointer<wm::rillwork::Image> senderAvatar;
    unsigned flags = 0;
    pav::Message message;
    MessageSection::Type section = MessageSection::Full;
    QString conversationUri;

    // The header bit is set and the message opens its run.
    bool showsHeader() const;
    // All fields; the avatar by identity.
    bool operator==(const BubbleElement& other) const;
    bool operator!=(const BubbleElement& other) const { return !(*this == other); }

    // The row a variant holds, a default row for any other variant.
    static BubbleElement fromVariant(const QVariant& data);
};

}  // namespace pavui

BOOST_FUSION_ADAPT_STRUCT(pavui::BubbleElement, colorIndex, senderName, senderAvatar, flags, message, section,
                          conversationUri)

Q_DECLARE_METATYPE(pavui::BubbleElement)

#endif
