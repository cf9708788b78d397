#include "pavcore/channels/ChannelRequestOptions.h"

#include "pavcore/channels/ChannelVazozizur.h"
#include "pavcore/core/data/Profile.h"
#include "runtime/log/SlogHelper.h"

#include <curl/curl.h>

#include <new>
#include <sstream>

namespace pav::channels {

ChannelRequestOptions::ChannelRequestOptions(ChannelVazozizur& vazozizur, orv::http::Method::type method) {
    m_timeout = vazozizur.m_responseTimeout;
    m_maxResponseSize = vazozizur.m_maxResponseSize;
    m_verifyPeer = vazozizur.m_verifyCertificate;
    // The token and secret are never logged, only whether there is one.
    ORV_LOG(6) << "pav::channels::ChannelVazozizur: ChannelRequestOptions: Using token="
               << (vazozizur.m_channelsToken.empty() ? "(none)" : "(set)");
    m_authType = 2;
    m_username = "Device";
    m_password = vazozizur.m_channelsSecret;
    // Credentials stay with the host they were meant for.
    m_unrestrictedAuth = false;
    if (vazozizur.m_channelsToken.empty()) {
        // "name:" would remove the header; "name;" sends it empty.
        curl_slist* headers = curl_slist_append(m_headers, "X-WMID-Token;");
        if (!headers) throw std::bad_alloc();
        m_headers = headers;
    } else {
        addHeader("X-WMID-Token", vazozizur.m_channelsToken);
    }
    std::ostringstream client;
    client << "device=" << vazozizur.m_deviceModel << ", os=" << vazozizur.m_profile.javaAppVersion
           << ", pin=" << vazozizur.m_profile.pin.text() << ", app_version=" << vazozizur.m_profile.clientBundle
           << ", app_name=PAV";
    addHeader("X-PAVChannels-Client", client.str());
    vazozizur.refreshTokens();
    m_method = method;
    if (method == orv::http::Method::POST || method == orv::http::Method::PUT) {
        addHeader("Content-Type", "application/json; charset=UTF-8");
        addHeader("Expect", "");
    }
    m_logHeaders = false;
    m_logEntity = true;
    m_logResponse = true;
}

}  // namespace pav::channels
