// A comment row of a channel post: the comment and the URI of the post's channel.
#ifndef PAVUI_CHANNELPOSTCOMMENTELEMENT_H
#define PAVUI_CHANNELPOSTCOMMENTELEMENT_H

#include "pav/ChannelPostComment.h"

#include <QtCore/QMetaType>
#include <QtCore/QString>

namespace pavui {

struct ChannelPostCommentElement {
    pav::ChannelPostComment comment;
    QString channelUri;

    bool operator==(const ChannelPostCommentElement& other) const {
        return comment == other.comment && channelUri == other.channelUri;
    }
    bool operator!=(const ChannelPostCommentElement& other) const { return !(*this == other); }
};

ChannelPostCommentElement makeChannelPostCommentElement(const pav::ChannelPostComment& comment, QString channelUri);

}  // namespace pavui

Q_DECLARE_METATYPE(pavui::ChannelPostCommentElement)

#endif
