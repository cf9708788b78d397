#include "pavui/channels/ChannelPostCommentElement.h"

namespace pavui {

ChannelPostCommentElement makeChannelPostCommentElement(const pav::ChannelPostComment& comment, QString channelUri) {
    return ChannelPostCommentElement{comment, std::move(channelUri)};
}

}  // namespace pavui
