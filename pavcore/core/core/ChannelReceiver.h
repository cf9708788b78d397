// What the core and the UI request service ask of the channels client; the client is the only
// implementation. Results and errors travel as UI messages and store changes, never as returns.
#ifndef PAV_CORE_CHANNELRECEIVER_H
#define PAV_CORE_CHANNELRECEIVER_H

#include "pavcore/core/data/Profile.h"

#include <string>

namespace orv::json::parser {
class Array;
class Value;
}  // namespace orv::json::parser
namespace orv::orv_im {
class ChannelInvitationBlob;
class ChannelInvitationAcceptedBlob;
}  // namespace orv::orv_im
namespace pav::data {
class User;
}
namespace pav::protocol {
struct SendArgs;
}

namespace pav::core {

class ChannelReceiver {
public:
    using Value = orv::json::parser::Value;
    using Array = orv::json::parser::Array;

    virtual ~ChannelReceiver() = default;

    // Slots in order; clientId is the requesting UI client, request the request's JSON value.
    virtual void subscribe(std::string const& clientId, Value const& request) = 0;           // 0
    virtual void unsubscribe(std::string const& clientId, Value const& request) = 0;         // 1
    virtual void refresh(Value const& request, bool force) = 0;                              // 2
    virtual void requestStatistics(std::string const& clientId, Value const& request) = 0;   // 3
    virtual void requestPosts(std::string const& clientId, Value const& request) = 0;        // 4
    virtual void requestComments(std::string const& clientId, Value const& request) = 0;     // 5
    virtual void createChannels(Array const& elements) = 0;                                  // 6
    virtual void removeChannels(Array const& elements) = 0;                                  // 7
    virtual void updateChannels(Array const& elements) = 0;                                  // 8
    virtual void addPendingPosts(Array const& elements) = 0;                                 // 9
    virtual void removePost(std::string const& clientId, Value const& request) = 0;          // 10
    virtual void removePendingPosts(Array const& elements) = 0;                              // 11
    virtual void updateOwnerProfile(std::string const& clientId, Value const& value) = 0;    // 12
    virtual void addComment(std::string const& clientId, Value const& request) = 0;          // 13
    virtual void markAsRead(std::string const& clientId, Value const& request) = 0;          // 14
    virtual void markAsVisited(std::string const& clientId, Value const& request) = 0;       // 15
    virtual void markPostsAsRead(std::string const& clientId, Value const& request) = 0;     // 16
    virtual void markPostAsHyped(std::string const& clientId, Value const& request) = 0;     // 17
    virtual void markAsAcknowledged(std::string const& clientId, Value const& request) = 0;  // 18
    virtual void sendInvitation(std::string const& clientId, Value const& request) = 0;      // 19
    virtual void acceptInvitation(std::string const& clientId, Value const& request) = 0;    // 20
    // True when the avatar request was started; the avatar then streams to the client.
    virtual bool fetchAvatar(std::string const& registrationId, std::string const& streamId,
                             std::string const& clientId) = 0;                                         // 21
    virtual void requestFeaturedChannels(protocol::SendArgs const& request) = 0;                       // 22
    virtual void requestChannelDetails(protocol::SendArgs const& request, Array const& elements) = 0;  // 23
    virtual void restoreOnUiStart() = 0;                                                               // 24
    virtual void setupStateChanged(data::SetupState::type state) = 0;                                  // 25
    virtual void incomingInvitation(data::User const& sender,
                                    orv::orv_im::ChannelInvitationBlob const& invitation) = 0;  // 26
    virtual void invitationAccepted(data::User const& user,
                                    orv::orv_im::ChannelInvitationAcceptedBlob const& acknowledgement) = 0;  // 27
};

}  // namespace pav::core

#endif
