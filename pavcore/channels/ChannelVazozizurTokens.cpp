// The identity pairs of the channels and promoted-content services: when they are fetched, how
// long they are trusted and how a refusal drops them. Tokens and secrets never reach the log.
#include "pavcore/channels/ChannelVazozizur.h"

#include "pavcore/channels/detail/channelsLog.h"
#include "runtime/log/SlogHelper.h"

#include <boost/bind/bind.hpp>

namespace pav::channels {

bool ChannelVazozizur::prv_refreshTokens() {
    orv::io::TimePoint const now = m_clock.monotonic();
    if (now < m_hypeTokenExpiry) {
        CHANNELS_LOG(6) << "Not refreshing hype token. Not yet expired";
    } else if (!m_getHypeToken || !m_getHypeToken(boost::bind(&ChannelVazozizur::prv_handleHypeToken, this,
                                                              boost::placeholders::_1, boost::placeholders::_2))) {
        CHANNELS_LOG(3) << "Failed to start request to fetch hype token";
    }
    if (now < m_channelsTokenExpiry) {
        CHANNELS_LOG(6) << "Not refreshing channels token. Not yet expired";
        return false;
    }
    if (m_getChannelsToken && m_getChannelsToken(boost::bind(&ChannelVazozizur::prv_handleChannelsToken, this,
                                                             boost::placeholders::_1, boost::placeholders::_2)))
        return true;
    CHANNELS_LOG(3) << "Failed to start request to fetch channels token";
    return false;
}

void ChannelVazozizur::prv_handleChannelsToken(boost::optional<std::string> const& token,
                                               boost::optional<std::string> const& secret) {
    if (token && secret) {
        m_channelsToken = *token;
        m_channelsSecret = *secret;
        m_channelsTokenExpiry = m_clock.monotonic();
        m_channelsTokenExpiry.addMilliseconds(m_tokenLifetime);
        CHANNELS_LOG(5) << "Updated channels token. Expires at " << m_channelsTokenExpiry;
    } else if (!m_channelsToken.empty() && !m_channelsSecret.empty()) {
        CHANNELS_LOG(3) << "Failed to fetch channels token. "
                        << "Using existing token which expires at " << m_channelsTokenExpiry;
    } else {
        CHANNELS_LOG(2) << "Failed to fetch channels token. No token currently set. All channel server requests "
                           "will fail.";
    }
}

void ChannelVazozizur::prv_handleHypeToken(boost::optional<std::string> const& token,
                                           boost::optional<std::string> const& secret) {
    if (token && secret) {
        m_hype.setToken(*token, *secret);
        m_hypeTokenExpiry = m_clock.monotonic();
        m_hypeTokenExpiry.addMilliseconds(m_tokenLifetime);
        CHANNELS_LOG(5) << "Updated hype token. Expires at " << m_hypeTokenExpiry;
    } else {
        CHANNELS_LOG(3) << "Failed to fetch hype token. Using existing token which expires at " << m_hypeTokenExpiry;
    }
}

bool ChannelVazozizur::prv_channelsAuthorizationFailed() {
    CHANNELS_LOG(2) << "Authorization failure from channels server. Clearing wmid token and requesting a new one";
    m_channelsToken.clear();
    m_channelsSecret.clear();
    m_channelsTokenExpiry = orv::io::TimePoint(0, 0);
    return prv_refreshTokens();
}

bool ChannelVazozizur::prv_hypeAuthorizationFailed() {
    CHANNELS_LOG(2) << "Authorization failure from hype server. Clearing wmid token and requesting a new one";
    m_hype.clearToken();
    m_hypeTokenExpiry = orv::io::TimePoint(0, 0);
    return prv_refreshTokens();
}

}  // namespace pav::channels
