// The options of one request to the channels web service: limits, identity token header, digest
// credentials and client description, read from the vazozizur when built.
#ifndef PAV_CHANNELS_CHANNELREQUESTOPTIONS_H
#define PAV_CHANNELS_CHANNELREQUESTOPTIONS_H

#include "runtime/http/Method.h"
#include "runtime/http/RequestOptions.h"

namespace pav::channels {

class ChannelVazozizur;

class ChannelRequestOptions : public orv::http::RequestOptions {
public:
    // Also runs the token check; the options keep the token read before it, so a request built
    // while a token is being fetched carries the old one.
    ChannelRequestOptions(ChannelVazozizur& vazozizur, orv::http::Method::type method);
};

}  // namespace pav::channels

#endif
