#include "runtime/http/detail/Easy.h"

#include "runtime/http/Request.h"
#include "runtime/http/RequestOptions.h"
#include "runtime/http/Response.h"
#include "runtime/http/detail/headerLines.h"
#include "runtime/http/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <curl/curl.h>
#include <limits>
#include <ostream>
#include <sstream>
#include <strings.h>

namespace orv::http::detail {

namespace {

// Scheme, host and port of a URL; empty when it can't be parsed.
std::string originOf(CURLU* url) {
    std::string origin;
    for (CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}) {
        char* text = nullptr;
        if (curl_url_get(url, part, &text, CURLU_DEFAULT_PORT) != CURLUE_OK || !text) return "";
        std::string piece(text);
        curl_free(text);
        std::transform(piece.begin(), piece.end(), piece.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        origin += piece + "|";
    }
    return origin;
}

bool startsWithNoCase(std::string const& text, char const* prefix) {
    std::size_t n = std::char_traits<char>::length(prefix);
    return text.size() >= n && strncasecmp(text.c_str(), prefix, n) == 0;
}

}  // namespace

void Easy::HeadersFree::operator()(curl_slist* list) const { curl_slist_free_all(list); }

void Easy::HandleCleanup::operator()(void* handle) const { curl_easy_cleanup(handle); }

template <typename Value>
void Easy::prv_set(int option, Value value) {
    CURLcode code = curl_easy_setopt(m_handle.get(), static_cast<CURLoption>(option), value);
    if (code != CURLE_OK)
        throw init_error("Can't set option=" + std::to_string(option) + ": " + curl_easy_strerror(code));
}

Easy::Easy(Multi& multi, boost::weak_ptr<Request> const& request, std::string const& url,
           RequestOptions const& options, std::string const& defaultCaPath)
    : m_headers(options.m_headers),
      m_request(request),
      m_response(new Response(options.m_collectHeaders)),
      m_share(options.m_share),
      m_multi(multi),
      m_maxResponseSize(options.m_maxResponseSize),
      m_logResponse(options.m_logResponse),
      m_guardRedirects(false),
      m_currentStatus(0) {
    options.m_headers = nullptr;
    m_entity.entity().swap(options.m_entity);

    m_handle.reset(curl_easy_init());
    if (!m_handle) throw init_error("Can't create cURL easy handle");

    prv_set(CURLOPT_PRIVATE, static_cast<void*>(this));
    if (m_share) prv_set(CURLOPT_SHARE, m_share.get());
    // A redirect never leaves TLS: from an https URL only https is followed.
    bool secure = startsWithNoCase(url, "https:");
    prv_set(CURLOPT_PROTOCOLS_STR, "http,https");
    prv_set(CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    prv_set(CURLOPT_NOSIGNAL, 1L);
    prv_set(CURLOPT_NOPROGRESS, 1L);
    prv_set(CURLOPT_URL, url.c_str());
    prv_set(CURLOPT_SSL_VERIFYPEER, options.m_verifyPeer ? 1L : 0L);
    std::string const& caPath = !options.m_caPath.empty() ? options.m_caPath : defaultCaPath;
    if (!caPath.empty()) prv_set(CURLOPT_CAPATH, caPath.c_str());
    if (!options.m_cipherList.empty()) prv_set(CURLOPT_SSL_CIPHER_LIST, options.m_cipherList.c_str());
    prv_set(CURLOPT_FOLLOWLOCATION, options.m_maxRedirects != 0 ? 1L : 0L);
    prv_set(CURLOPT_MAXREDIRS, static_cast<long>(std::max<std::int32_t>(options.m_maxRedirects, 0)));
    prv_set(CURLOPT_HTTPHEADER, m_headers.get());
    std::int64_t timeoutMs = options.m_timeout.is_special() ? 0 : options.m_timeout.total_microseconds() / 1000;
    timeoutMs = std::clamp<std::int64_t>(timeoutMs, 0, std::numeric_limits<std::int32_t>::max());
    prv_set(CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    if (m_maxResponseSize) prv_set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(*m_maxResponseSize));
    if (options.m_authType == 1 || options.m_authType == 2) {
        prv_set(CURLOPT_USERNAME, options.m_username.c_str());
        prv_set(CURLOPT_PASSWORD, options.m_password.c_str());
        prv_set(CURLOPT_HTTPAUTH, options.m_authType == 1 ? long(CURLAUTH_BASIC) : long(CURLAUTH_DIGEST));
        // Credentials stay with the host they were meant for, whatever the caller asked.
        prv_set(CURLOPT_UNRESTRICTED_AUTH, 0L);
    }
    prv_set(CURLOPT_HEADERFUNCTION, &Easy::headerCallback);
    prv_set(CURLOPT_HEADERDATA, static_cast<void*>(this));
    prv_set(CURLOPT_WRITEFUNCTION, &Easy::writeCallback);
    prv_set(CURLOPT_WRITEDATA, static_cast<void*>(this));

    curl_off_t entitySize = static_cast<curl_off_t>(m_entity.entity().size());
    switch (options.m_method) {
    case Method::GET:
        break;
    case Method::POST:
        prv_set(CURLOPT_POST, 1L);
        prv_set(CURLOPT_POSTFIELDSIZE_LARGE, entitySize);
        break;
    case Method::PUT:
        // An upload over HTTP is a PUT.
        prv_set(CURLOPT_UPLOAD, 1L);
        prv_set(CURLOPT_INFILESIZE_LARGE, entitySize);
        break;
    case Method::DELETE:
        prv_set(CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
    default:
        throw init_error("Illegal method");
    }
    if (options.m_method == Method::POST || options.m_method == Method::PUT) {
        prv_set(CURLOPT_READFUNCTION, &SeekableEntity::read);
        prv_set(CURLOPT_READDATA, static_cast<void*>(&m_entity));
        prv_set(CURLOPT_SEEKFUNCTION, &SeekableEntity::seek);
        prv_set(CURLOPT_SEEKDATA, static_cast<void*>(&m_entity));
    } else if (!m_entity.entity().empty()) {
        ORV_LOG(3) << *this << ": Ignoring request entity for method " << options.m_method;
    }

    bool tokens = false;
    for (curl_slist* line = m_headers.get(); line; line = line->next) {
        char const* colon = std::strchr(line->data, ':');
        if (colon && isSecretHeaderName(line->data, colon - line->data)) tokens = true;
    }
    m_guardRedirects = tokens && options.m_maxRedirects != 0;

    if (orv::log::detail::enabled(7)) {
        std::ostringstream record;
        record << *this << ": Constructed for " << url << " timeout=" << timeoutMs << " ms";
        if (options.m_logHeaders) {
            record << " with headers:\n";
            for (curl_slist* line = m_headers.get(); line; line = line->next)
                record << LoggedHeaderLine{line->data, std::strlen(line->data)} << "\n";
        }
        ORV_LOG(7) << record.str();
    }
    if (options.m_logEntity)
        ORV_LOG(7) << *this << ": Request entity (size=" << m_entity.entity().size() << "):\n" << m_entity.entity();
}

Easy::~Easy() { ORV_LOG(7) << *this << ": Destroying"; }

bool Easy::prv_requestGone() const {
    if (!m_request.expired()) return false;
    ORV_LOG(6) << *this << ": Returning failure from callback for cancelled Request";
    return true;
}

bool Easy::prv_leavesOrigin(char const* line, std::size_t length) const {
    std::string text(line, length);
    std::size_t colon = text.find(':');
    std::string location = trimHeaderValue(text.substr(colon + 1));
    if (location.empty()) return false;
    char* current = nullptr;
    if (curl_easy_getinfo(m_handle.get(), CURLINFO_EFFECTIVE_URL, &current) != CURLE_OK || !current) return true;
    std::unique_ptr<CURLU, void (*)(CURLU*)> url(curl_url(), &curl_url_cleanup);
    if (!url || curl_url_set(url.get(), CURLUPART_URL, current, 0) != CURLUE_OK) return true;
    std::string from = originOf(url.get());
    // Setting the location on the current URL resolves a relative one.
    if (curl_url_set(url.get(), CURLUPART_URL, location.c_str(), 0) != CURLUE_OK) return true;
    std::string to = originOf(url.get());
    return from.empty() || from != to;
}

std::size_t Easy::headerCallback(char* bytes, std::size_t size, std::size_t count, void* data) {
    Easy& self = *static_cast<Easy*>(data);
    std::size_t n = size * count;
    if (self.prv_requestGone()) return n - 1;
    if (n > 5 && std::string::traits_type::compare(bytes, "HTTP/", 5) == 0) {
        char const* space = static_cast<char const*>(std::memchr(bytes, ' ', n));
        self.m_currentStatus = space ? std::atoi(space + 1) : 0;
    } else if (self.m_guardRedirects && self.m_currentStatus >= 300 && self.m_currentStatus < 400 &&
               self.m_currentStatus != 304 && n > 9 && strncasecmp(bytes, "Location:", 9) == 0 &&
               self.prv_leavesOrigin(bytes, n)) {
        ORV_LOG(3) << self << ": Refusing redirect to another host for a request with token headers";
        return n - 1;
    }
    return self.m_response->onHeader(bytes, n);
}

std::size_t Easy::writeCallback(char* bytes, std::size_t size, std::size_t count, void* data) {
    Easy& self = *static_cast<Easy*>(data);
    std::size_t n = size * count;
    if (self.prv_requestGone()) return n - 1;
    if (self.m_maxResponseSize) {
        std::size_t limit = *self.m_maxResponseSize;
        std::size_t have = self.m_response->body().size();
        if (have > limit || limit - have < n) {
            ORV_LOG(3) << self << ": Returning failure from callback since response size limit=" << limit
                       << " exceeded (have " << have << " bytes, received " << n << ")";
            return n - 1;
        }
    }
    return self.m_response->onData(self.m_handle.get(), bytes, n);
}

void Easy::onDone(int code) {
    std::int32_t status = 0;
    if (code == CURLE_OK) {
        long value = 0;
        CURLcode read = curl_easy_getinfo(m_handle.get(), CURLINFO_RESPONSE_CODE, &value);
        if (read != CURLE_OK || value < 200 || value > 599) {
            ORV_LOG(2) << *this << ": Can't get (valid) HTTP status=" << value << ": " << curl_easy_strerror(read);
            status = 599;
        } else {
            status = static_cast<std::int32_t>(value);
        }
    }
    m_response->complete(code, status);
    if (status != 0 && m_logResponse) ORV_LOG(7) << *m_response << ": Received response:\n" << m_response->body();
    boost::shared_ptr<Request> request = m_request.lock();
    m_request.reset();
    if (request) {
        request->notifyCompleted();
    } else {
        ORV_LOG(4) << *this << ": Completed (" << curl_easy_strerror(static_cast<CURLcode>(code))
                   << ") but Request is gone; ignored";
    }
}

void Easy::abort() {
    boost::shared_ptr<Request> request = m_request.lock();
    m_request.reset();
    if (request) {
        request->notifyAborted();
    } else {
        ORV_LOG(6) << *this << ": Aborted but Request is gone; ignored";
    }
}

std::ostream& operator<<(std::ostream& out, Easy const& easy) {
    return out << "orv::http::detail::Easy[" << static_cast<void const*>(&easy) << "]";
}

}  // namespace orv::http::detail
