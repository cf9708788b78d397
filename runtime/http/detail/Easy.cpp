#include "runtime/http/detail/Easy.h"

#include "runtime/http/Request.h"
#include "runtime/http/RequestOptions.h"
#include "runtime/http/Response.h"
#include "runtime/http/detail/headerLines.h"
#include "runtime/http/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <curl/curl.h>
#include <strings.h>
#include <algorithm>
#include <boost/optional.hpp>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <sstream>

namespace orv::http::detail {

namespace {

// Scheme, host and port of a URL, in lower case; none when it can't be parsed.
struct Origin {
    std::string scheme;
    std::string host;
    std::string port;
    bool operator==(Origin const& other) const {
        return scheme == other.scheme && host == other.host && port == other.port;
    }
};

boost::optional<Origin> originOf(CURLU* url) {
    Origin origin;
    std::pair<CURLUPart, std::string*> const parts[] = {
        {CURLUPART_SCHEME, &origin.scheme}, {CURLUPART_HOST, &origin.host}, {CURLUPART_PORT, &origin.port}};
    for (auto const& part : parts) {
        char* text = nullptr;
        if (curl_url_get(url, part.first, &text, CURLU_DEFAULT_PORT) != CURLUE_OK || !text) return boost::none;
        part.second->assign(text);
        curl_free(text);
        std::transform(part.second->begin(), part.second->end(), part.second->begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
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

Easy::Easy(Multi& multi, boost::weak_ptr<Request> const& request, std::string const& url, RequestOptions const& options,
           std::string const& defaultCaPath)
    : m_headers(options.m_headers),
      m_request(request),
      m_response(new Response(options.m_collectHeaders)),
      m_share(options.m_share),
      m_multi(multi),
      m_maxResponseSize(options.m_maxResponseSize),
      m_logResponse(options.m_logResponse),
      m_guardHost(false),
      m_guardScheme(false),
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
    case Method::GET: break;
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
        // A DELETE with an entity sends it the way a PUT does, under its own name.
        if (!m_entity.entity().empty()) {
            prv_set(CURLOPT_UPLOAD, 1L);
            prv_set(CURLOPT_INFILESIZE_LARGE, entitySize);
        }
        break;
    default: throw init_error("Illegal method");
    }
    bool const sendsEntity = options.m_method == Method::POST || options.m_method == Method::PUT ||
                             (options.m_method == Method::DELETE && !m_entity.entity().empty());
    if (sendsEntity) {
        prv_set(CURLOPT_READFUNCTION, &SeekableEntity::read);
        prv_set(CURLOPT_READDATA, static_cast<void*>(&m_entity));
        prv_set(CURLOPT_SEEKFUNCTION, &SeekableEntity::seek);
        prv_set(CURLOPT_SEEKDATA, static_cast<void*>(&m_entity));
    } else if (!m_entity.entity().empty()) {
        ORV_LOG(3) << *this << ": Ignoring request entity for method " << options.m_method;
    }

    bool follows = options.m_maxRedirects > 0;
    for (curl_slist* line = m_headers.get(); line; line = line->next) {
        char const* colon = std::strchr(line->data, ':');
        if (follows && colon && isSecretHeaderName(line->data, colon - line->data)) m_guardHost = true;
    }
    // From https libcurl itself follows only https; from http a later hop may still be https.
    m_guardScheme = follows && !secure;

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

bool Easy::prv_refuseRedirect(char const* line, std::size_t length) const {
    std::string text(line, length);
    std::string location = trimHeaderValue(text.substr(text.find(':') + 1));
    if (location.empty()) return false;
    boost::optional<Origin> from;
    boost::optional<Origin> to;
    char* current = nullptr;
    std::unique_ptr<CURLU, void (*)(CURLU*)> url(curl_url(), &curl_url_cleanup);
    if (url && curl_easy_getinfo(m_handle.get(), CURLINFO_EFFECTIVE_URL, &current) == CURLE_OK && current &&
        curl_url_set(url.get(), CURLUPART_URL, current, 0) == CURLUE_OK) {
        from = originOf(url.get());
        // Setting the location on the current URL resolves a relative one.
        unsigned flags = CURLU_URLENCODE | CURLU_ALLOW_SPACE | CURLU_NON_SUPPORT_SCHEME;
        if (curl_url_set(url.get(), CURLUPART_URL, location.c_str(), flags) == CURLUE_OK) to = originOf(url.get());
    }
    if (!from || !to) {
        ORV_LOG(3) << *this << ": Refusing redirect that can't be checked";
        return true;
    }
    if (m_guardScheme && from->scheme == "https" && to->scheme != "https") {
        ORV_LOG(3) << *this << ": Refusing redirect from HTTPS to " << to->scheme;
        return true;
    }
    if (m_guardHost && !(*from == *to)) {
        ORV_LOG(3) << *this << ": Refusing redirect to another host for a request with token headers";
        return true;
    }
    return false;
}

std::size_t Easy::headerCallback(char* bytes, std::size_t size, std::size_t count, void* data) {
    Easy& self = *static_cast<Easy*>(data);
    std::size_t n = size * count;
    if (self.prv_requestGone()) return n - 1;
    if (n > 5 && std::string::traits_type::compare(bytes, "HTTP/", 5) == 0) {
        char const* space = static_cast<char const*>(std::memchr(bytes, ' ', n));
        self.m_currentStatus = space ? std::atoi(space + 1) : 0;
    } else if ((self.m_guardHost || self.m_guardScheme) && self.m_currentStatus >= 300 && self.m_currentStatus < 400 &&
               self.m_currentStatus != 304 && n > 9 && strncasecmp(bytes, "Location:", 9) == 0 &&
               self.prv_refuseRedirect(bytes, n)) {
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
