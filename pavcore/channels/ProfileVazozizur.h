// Client of the profile web service: contacts' avatars by registration id, authenticated with the
// local user's own registration id and token.
#ifndef PAV_CHANNELS_PROFILEVAZOZIZUR_H
#define PAV_CHANNELS_PROFILEVAZOZIZUR_H

#include "runtime/http/Method.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace orv::http {
class Multi;
class Response;
struct RequestOptions;
}  // namespace orv::http
namespace pav::data {
class Profile;
}

namespace pav::channels {

class ProfileVazozizur {
public:
    // (success, avatar bytes); a user without an avatar succeeds with no bytes.
    using AvatarCompletion = std::function<void(bool success, std::string const& avatar)>;

    ProfileVazozizur(orv::http::Multi& http, boost::posix_time::time_duration responseTimeout,
                     std::uint32_t maxResponseSize, std::string urlPrefix, bool verifyCertificate,
                     data::Profile& profile);
    ProfileVazozizur(ProfileVazozizur const&) = delete;
    ProfileVazozizur& operator=(ProfileVazozizur const&) = delete;

    // False (completion never called) when the request was refused before sending; the
    // registration id must be a decimal number.
    bool requestAvatar(std::string const& registrationId, AvatarCompletion const& completion);

private:
    void prv_handleAvatar(std::string const& registrationId, AvatarCompletion const& completion,
                          orv::http::Response& response);
    orv::http::RequestOptions prv_requestOptions(std::int64_t ownRegistrationId, std::string const& token,
                                                 orv::http::Method::type method) const;

    orv::http::Multi& m_http;
    boost::posix_time::time_duration const m_responseTimeout;
    std::uint32_t const m_maxResponseSize;
    std::string const m_urlPrefix;
    bool const m_verifyCertificate;
    data::Profile& m_profile;
};

}  // namespace pav::channels

#endif
