// ChannelVazozizur's test peer: the private steps its tests check on their own.
#ifndef PAV_PAVCORE_CHANNELS_TESTS_CHANNELVAZOZIZURTESTPEER_H
#define PAV_PAVCORE_CHANNELS_TESTS_CHANNELVAZOZIZURTESTPEER_H

#include "pavcore/channels/ChannelVazozizur.h"
#include "testing/TestPeer.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace pav::channels {

class ChannelVazozizurTestPeer {
public:
    explicit ChannelVazozizurTestPeer(ChannelVazozizur& target) : m_target(target) {}

    void announceRemovedChannels(std::vector<std::string> const& uris, std::string const& clientId) {
        m_target.prv_announceRemovedChannels(uris, clientId);
    }
    PAV_TEST_PEER(channelUrl)
    PAV_TEST_PEER(channelsAuthorizationFailed)
    ChannelVazozizur::Answer::type classify(orv::http::Response const& response, int successStatus,
                                            std::initializer_list<int> namedStatuses = {}) {
        return m_target.prv_classify(response, successStatus, namedStatuses);
    }
    PAV_TEST_PEER(commentsUrl)
    PAV_TEST_PEER(createPostFromJson)
    PAV_TEST_PEER(feedUrl)
    PAV_TEST_PEER(handleChannelsToken)
    PAV_TEST_PEER(handleHypeToken)
    PAV_TEST_PEER(hypeAuthorizationFailed)
    PAV_TEST_PEER_STATIC(ChannelVazozizur, imageUrlsFromBlob)
    PAV_TEST_PEER(ownerUrl)
    PAV_TEST_PEER(parseSparseRequest)
    PAV_TEST_PEER(readChannel)
    PAV_TEST_PEER(readComment)
    PAV_TEST_PEER(readImageFile)
    PAV_TEST_PEER(recordChannelDetails)
    PAV_TEST_PEER(refreshPosts)
    PAV_TEST_PEER(respondWithCommentError)
    PAV_TEST_PEER(respondWithOwnerProfileError)
    PAV_TEST_PEER(respondWithStatisticsError)
    PAV_TEST_PEER(respondWithSubscribeError)
    PAV_TEST_PEER(respondWithUnsubscribeError)
    PAV_TEST_PEER(saveChannelImage)
    PAV_TEST_PEER(send)
    PAV_TEST_PEER(subscribe)
    PAV_TEST_PEER(subscriptionUrl)
    PAV_TEST_PEER(updatePostFromJson)
    PAV_TEST_PEER(uploadOptions)
    PAV_TEST_PEER(writeCommentBody)
    PAV_TEST_PEER_STATIC(ChannelVazozizur, writeCreateBody)
    PAV_TEST_PEER_STATIC(ChannelVazozizur, writeImageBody)
    PAV_TEST_PEER_STATIC(ChannelVazozizur, writePostBody)
    PAV_TEST_PEER_STATIC(ChannelVazozizur, writeUpdateBody)

private:
    ChannelVazozizur& m_target;
};

}  // namespace pav::channels

#endif
