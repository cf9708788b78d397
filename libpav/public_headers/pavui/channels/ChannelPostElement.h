// A row of a channel's post list: a published post or a pending one, its time and its channel.
#ifndef PAVUI_CHANNELPOSTELEMENT_H
#define PAVUI_CHANNELPOSTELEMENT_H

#include "pav/ChannelPost.h"
#include "pav/PendingChannelPost.h"

#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace pavui {

struct ChannelPostElement {
    ChannelPostElement() = default;
    // A published post; its time is the post's.
    ChannelPostElement(const pav::ChannelPost& post, QString channelUri);
    // A pending post; its time is the pending post's.
    ChannelPostElement(const pav::PendingChannelPost& pendingPost, QString channelUri);

    // The pending post's id for a pending row, else the post's.
    QString id() const { return isPending ? pendingPost.id() : post.id(); }

    // The element a variant holds; the default element for a variant of another type.
    static ChannelPostElement fromVariant(const QVariant& value);
    QVariant toVariant() const;

    bool operator==(const ChannelPostElement& other) const;
    bool operator!=(const ChannelPostElement& other) const { return !(*this == other); }

    pav::ChannelPost post;
    pav::PendingChannelPost pendingPost;
    qint64 time = 0;
    bool isPending = false;
    QString channelUri;
};

}  // namespace pavui

Q_DECLARE_METATYPE(pavui::ChannelPostElement)

#endif
