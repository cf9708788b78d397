#include "runtime/http/Curl.h"

#include "runtime/http/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <curl/curl.h>

namespace orv::http {

Curl::Curl() {
    CURLcode code = curl_global_init(CURL_GLOBAL_SSL);
    if (code != CURLE_OK) throw init_error(std::string("cURL global init error: ") + curl_easy_strerror(code));
    curl_version_info_data const* info = curl_version_info(CURLVERSION_FOURTH);
    ORV_LOG(5) << "orv::http::Curl: Initialized cURL v" << (info && info->version ? info->version : "")
               << " with c-ares v" << (info && info->ares ? info->ares : "NONE");
}

Curl::~Curl() {
    ORV_LOG(5) << "orv::http::Curl: Cleaning up";
    curl_global_cleanup();
}

}  // namespace orv::http
