#include "pavui/channels/ChannelPostElement.h"

#include "pav/MetaType.h"

namespace pavui {

ChannelPostElement::ChannelPostElement(const pav::ChannelPost& post, QString channelUri)
    : post(post), time(post.timePosted()), channelUri(std::move(channelUri)) {}

ChannelPostElement::ChannelPostElement(const pav::PendingChannelPost& pendingPost, QString channelUri)
    : pendingPost(pendingPost), time(pendingPost.timestamp()), isPending(true), channelUri(std::move(channelUri)) {}

ChannelPostElement ChannelPostElement::fromVariant(const QVariant& value) {
    if (value.userType() != pav::metaTypeId<ChannelPostElement>()) return ChannelPostElement();
    return value.value<ChannelPostElement>();
}

QVariant ChannelPostElement::toVariant() const { return pav::variantOf(*this); }

bool ChannelPostElement::operator==(const ChannelPostElement& other) const {
    return post == other.post && pendingPost == other.pendingPost && time == other.time &&
           isPending == other.isPending && channelUri == other.channelUri;
}

}  // namespace pavui
