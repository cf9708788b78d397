// The channels the service features in the device's country: one listAll of "featuredChannel" to
// the asking client; channels that are not stored reach it first as transient "channel" elements.
#include "pavcore/channels/ChannelVazozizur.h"

#include "pavcore/channels/ChannelRequestOptions.h"
#include "pavcore/channels/detail/channelsLog.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/exceptions.h"
#include "runtime/db/exceptions.h"
#include "runtime/http/Response.h"
#include "runtime/json/Array.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <boost/bind/bind.hpp>

namespace pav::channels {

namespace {

using orv::json::parser::Object;
using orv::json::parser::Value;

struct FeaturedElement {
    std::string uri;
    void writeJson(orv::json::Array& elements) const {
        orv::json::Object element = elements.beginObject();
        element.addString("uri", uri);
    }
};

// Only an ISO 3166 alpha-2 code may become part of the URL.
bool isCountryCode(std::string const& code) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return code.size() == 2 && letter(code[0]) && letter(code[1]);
}

}  // namespace

void ChannelVazozizur::requestFeaturedChannels(protocol::SendArgs const& request) {
    std::vector<FeaturedElement> const none;
    std::string const country = m_profile.location;
    if (country.empty()) {
        CHANNELS_LOG(4) << "No location for fetching featuredChannels; sending empty list";
        m_uiVazozizur.sendList(protocol::ListMessage::listAll, data::Channel::featuredChannelListType, none.begin(),
                               none.end(), request);
        return;
    }
    if (!isCountryCode(country)) {
        CHANNELS_LOG(3) << "Invalid location for fetching featuredChannels; sending empty list";
        m_uiVazozizur.sendList(protocol::ListMessage::listAll, data::Channel::featuredChannelListType, none.begin(),
                               none.end(), request);
        return;
    }
    if (!prv_send(boost::bind(&ChannelVazozizur::prv_handleFeaturedChannelsResponse, this, request, country,
                              boost::placeholders::_1),
                  m_urlPrefix + "featuredChannels/" + country, ChannelRequestOptions(*this, orv::http::Method::GET))) {
        CHANNELS_LOG(2) << "Can't request featuredChannels for countryCode=" << country << "; Sending empty list";
        m_uiVazozizur.sendList(protocol::ListMessage::listAll, data::Channel::featuredChannelListType, none.begin(),
                               none.end(), request);
    }
}

void ChannelVazozizur::prv_handleFeaturedChannelsResponse(protocol::SendArgs const& request,
                                                          std::string const& countryCode,
                                                          orv::http::Response& response) {
    std::vector<FeaturedElement> featured;
    if (response.status() != 200) {
        CHANNELS_LOG(2) << "Failed to retrieve featured channels for countryCode=" << countryCode
                        << "; sending empty list; response=" << response;
        if (response.status() == 401) prv_channelsAuthorizationFailed();
    } else {
        try {
            Value const body(response.body());
            for (Value const& element : body.asArray()) {
                Object const& document = element.asObject();
                std::string const& externalId = document.get("id").asString();
                bool stored = false;
                try {
                    stored = data::Channel::existsByExternalId(m_db, externalId);
                } catch (orv::db::db_error const& e) {
                    CHANNELS_LOG(2) << "Failed to load Channel with channelId=" << externalId
                                    << " from the database; using remote channel data: " << e.what();
                }
                if (stored) {
                    featured.push_back({data::Uri(data::Uri::Type::ChannelExternal, externalId).text()});
                    continue;
                }
                try {
                    data::Channel::Fields fields;
                    bool fullResolution = true;
                    prv_readChannel(document, false, fields, fullResolution);
                    std::vector<data::Channel> const transient{data::Channel(fields)};
                    m_uiVazozizur.sendList(protocol::ListMessage::listAdd, data::Channel::listType, transient.begin(),
                                           transient.end(), request);
                    featured.push_back({transient.front().uri().text()});
                } catch (data::exception const& e) {
                    // No usable external id or display name.
                    CHANNELS_LOG(3) << "Failed to create Channel using transient data; featured channel will be "
                                       "skipped: "
                                    << e.what();
                }
            }
        } catch (orv::json::parser::exception const& e) {
            CHANNELS_LOG(3) << "Failed to parse JSON response for featured channels for countryCode=" << countryCode
                            << ": " << e.what();
        }
    }
    m_uiVazozizur.sendList(protocol::ListMessage::listAll, data::Channel::featuredChannelListType, featured.begin(),
                           featured.end(), request);
}

}  // namespace pav::channels
