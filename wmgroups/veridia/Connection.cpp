#include "wmgroups/veridia/Connection.h"

#include "runtime/http/Multi.h"
#include "runtime/http/RequestOptions.h"
#include "runtime/http/Response.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/writeAll.h"
#include "runtime/string/uri.h"
#include "wmgroups/utils/file.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <boost/date_time/posix_time/posix_time_io.hpp>
#include <boost/filesystem/path.hpp>
#include <boost/regex.hpp>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

namespace tuq::veridia {

namespace {

char const st_tag[] = "TUQ::veridia::Connection";
char const st_serviceHeader[] = "X-Veridia-Svc: tuq";
char const st_formContentType[] = "Content-Type: application/x-www-form-urlencoded";
char const st_octetContentType[] = "Content-Type: application/octet-stream";

boost::regex const st_fileIdExpression("fileId=\"([0-9]+)\"");
boost::regex const st_tokenExpression("authHeader value=\"([a-zA-Z0-9:+/]*=*)\"");
// The whole attribute value, https only; no nested repetition, so no backtracking without end.
boost::regex const st_mccUrlExpression(
    "name=\"ipAddrToCountryCodeConverter\" value=\"(https://[A-Za-z0-9.\\-]+(?::[0-9]+)?(?:/[A-Za-z0-9._~!$'()*+,;=:@%/"
    "\\-]*)?(?:\\?[A-Za-z0-9._~!$'()*+,;=:@%/?&\\-]*)?)\"");

// Appends a whole header line as it is (RequestOptions::addHeader would put a blank after the colon).
void appendLine(orv::http::RequestOptions& options, std::string const& line) {
    curl_slist* grown = curl_slist_append(options.m_headers, line.c_str());
    if (!grown) throw std::bad_alloc();
    options.m_headers = grown;
}

std::string encoded(std::string const& value) {
    std::string out;
    orv::string::uri::encode(out, value);
    return out;
}

bool isDigits(std::string const& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

Connection::Connection(orv::http::Multi& http, orv::os::Permissions const& filePermissions, Settings const& settings)
    : m_http(http),
      m_filePermissions(filePermissions),
      m_verifyPeer(settings.verifyPeer),
      m_timeout(settings.timeout),
      m_caPath(settings.caPath),
      m_userAgentHeader("User-Agent: " + settings.userAgent),
      m_cipherList(settings.cipherList),
      m_pinBlocked([] { return false; }),
      m_self(this) {}

Connection::~Connection() { m_self.end(); }

bool Connection::prv_allowed(char const* operation, unsigned id) const {
    if (m_pinBlocked && m_pinBlocked()) {
        ORV_LOG(2) << st_tag << "::" << operation << " - tuq is PIN blocked.  No messages will be sent";
        return false;
    }
    ORV_LOG(5) << st_tag << "::" << operation << ": " << id;
    return true;
}

orv::http::RequestOptions Connection::prv_makeRequestOptions(bool post, bool serviceHeader) const {
    orv::http::RequestOptions options;
    options.m_verifyPeer = m_verifyPeer;
    options.m_timeout = m_timeout;
    options.m_caPath = m_caPath;
    // The cloud answers the lookup with a header.
    options.m_collectHeaders = true;
    appendLine(options, m_userAgentHeader);
    // Every transfer uses the configured list; an empty one leaves the HTTP client's default.
    options.m_cipherList = m_cipherList;
    options.m_method = post ? orv::http::Method::POST : orv::http::Method::GET;
    if (serviceHeader) appendLine(options, st_serviceHeader);
    ORV_LOG(6) << st_tag << "::prv_makeRequestOptions: Verify Peer: " << m_verifyPeer << " : "
               << "CA Path: " << m_caPath << " : "
               << "Timeout: " << m_timeout << " : "
               << "Cipher List: " << m_cipherList << " : "
               << "User Agent: " << m_userAgentHeader;
    return options;
}

void Connection::prv_send(unsigned id, RequestType kind, std::string const& url,
                          orv::http::RequestOptions const& options, std::string const& path) {
    boost::weak_ptr<Connection> const self = m_self.weak();
    bool const started = m_http.sendRequest(
        [self, id, kind, path](orv::http::Response& response) {
            if (auto alive = self.lock()) alive->veridiaResponse(id, kind, path, response);
        },
        url, options);
    if (!started) {
        ORV_LOG(2) << st_tag << "::prv_send: can't start " << kind << " id=" << id;
        prv_sendError(id, kind);
    }
}

void Connection::getMccUrl(std::string const& lookupUrl, unsigned id) {
    if (!prv_allowed("getMccUrl", id)) return;
    orv::http::RequestOptions options = prv_makeRequestOptions(true, true);
    options.m_entity = "attr=ipAddrToCountryCodeConverter";
    prv_send(id, RequestType::GetMccUrl, lookupUrl, options);
}

void Connection::prv_lookupMcc(std::string const& url, unsigned id) {
    if (url.empty() || !prv_allowed("prv_lookupMcc", id)) return;
    prv_send(id, RequestType::LookupMcc, url, prv_makeRequestOptions(false, false));
}

void Connection::getAuthToken(std::string const& baseUrl, std::string const& authHeader, unsigned id) {
    if (!prv_allowed("getAuthToken", id)) return;
    orv::http::RequestOptions options = prv_makeRequestOptions(true, true);
    appendLine(options, st_formContentType);
    appendLine(options, authHeader);
    prv_send(id, RequestType::GetAuthToken,
             baseUrl + "/arbor/FlashGetAuthzToken?type=ref&scope=tuq-client&oneTimeUse=true&tokenDuration=3600",
             options);
}

void Connection::registerPin(std::string const& baseUrl, std::string const& authHeader, std::string const& pin,
                             unsigned id) {
    if (!prv_allowed("registerPin", id)) return;
    orv::http::RequestOptions options = prv_makeRequestOptions(true, true);
    appendLine(options, st_formContentType);
    appendLine(options, authHeader);
    prv_send(id, RequestType::RegisterPin,
             baseUrl + "/arbor/FlashSetAttribute?PIN=" + encoded(pin) + "&type=client&name=pinRegistered&value=true",
             options);
}

void Connection::requestDownload(std::string const& baseUrl, std::string const& authHeader, std::string const& pin,
                                 std::string const& fileId, std::string const& destination, unsigned id) {
    if (!prv_allowed("requestDownload", id)) return;
    if (!isDigits(fileId)) {
        ORV_LOG(2) << st_tag << "::requestDownload: refusing file id that is not a number, id=" << id;
        prv_sendError(id, RequestType::Download);
        return;
    }
    orv::http::RequestOptions options = prv_makeRequestOptions(false, true);
    appendLine(options, st_octetContentType);
    appendLine(options, authHeader);
    prv_send(id, RequestType::Download, baseUrl + "/arbor/FlashGetFile?fileId=" + fileId + "&PIN=" + encoded(pin),
             options, destination);
}

void Connection::requestUpload(std::string const& baseUrl, std::string const& authHeader, std::string const& pin,
                               std::string const& source, unsigned id) {
    if (!prv_allowed("requestUpload", id)) return;
    std::string body;
    {
        std::ifstream in(source, std::ios::binary);
        if (in) body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in || in.bad()) {
            ORV_LOG(2) << st_tag << "::requestUpload: can't read " << utils::file::QuotedPath{source};
            prv_sendError(id, RequestType::Upload);
            return;
        }
    }
    orv::http::RequestOptions options = prv_makeRequestOptions(true, true);
    appendLine(options, st_octetContentType);
    appendLine(options, authHeader);
    options.m_entity.swap(body);
    std::string const fileName = boost::filesystem::path(source).filename().string();
    prv_send(id, RequestType::Upload,
             baseUrl + "/arbor/FlashPutFile?filename=" + encoded(fileName) + "&PIN=" + encoded(pin), options);
}

void Connection::veridiaResponse(unsigned id, RequestType kind, std::string const& path,
                                 orv::http::Response& response) {
    unsigned const status = unsigned(response.status());
    ORV_LOG(5) << st_tag << "::veridiaResponse - " << kind << " id=" << id << " status=" << status;
    if (status != st_ok) {
        prv_complete(id, kind, status, std::string());
        return;
    }
    if (kind == RequestType::Download) {
        prv_storeDownload(id, path, response.body());
        return;
    }
    // Answers may carry tokens: only their size is logged.
    std::string const& body = response.body();
    ORV_LOG(6) << st_tag << "::veridiaResponse results=" << body.size() << " bytes";
    std::string value;
    switch (kind) {
    case RequestType::Upload:
        if (!parseResponse(body, st_fileIdExpression, value)) {
            ORV_LOG(2) << st_tag << ": Failed to parse fileId - " << body.size() << " bytes";
            prv_sendError(id, kind);
            return;
        }
        ORV_LOG(5) << st_tag << "::veridiaResponse fileId=" << value;
        prv_complete(id, kind, st_ok, value);
        return;
    case RequestType::RegisterPin: prv_complete(id, kind, st_ok, std::string()); return;
    case RequestType::GetAuthToken:
        if (!parseResponse(body, st_tokenExpression, value)) {
            ORV_LOG(2) << st_tag << ": Failed to parse token - " << body.size() << " bytes";
            prv_sendError(id, kind);
            return;
        }
        ORV_LOG(5) << st_tag << "::veridiaResponse authToken received";
        prv_complete(id, kind, st_ok, value);
        return;
    case RequestType::GetMccUrl:
        if (!parseResponse(body, st_mccUrlExpression, value)) {
            ORV_LOG(2) << st_tag << ": Failed to parse MCC URL - " << body.size() << " bytes";
            prv_sendError(id, kind);
            return;
        }
        ORV_LOG(5) << st_tag << "::veridiaResponse MCC URL=" << value;
        prv_lookupMcc(value, id);
        return;
    case RequestType::LookupMcc: {
        auto const found = response.headers().find("MCC");
        if (found == response.headers().end() || found->second.empty()) {
            ORV_LOG(2) << st_tag << ": Failed to find MCC";
            prv_sendError(id, kind);
            return;
        }
        ORV_LOG(7) << st_tag << "::veridiaResponse MCC=" << found->second;
        prv_complete(id, kind, st_ok, found->second);
        return;
    }
    case RequestType::ExpireToken:
    case RequestType::ListFiles: prv_complete(id, kind, st_ok, body); return;
    default: return;
    }
}

void Connection::prv_storeDownload(unsigned id, std::string const& path, std::string const& body) {
    int const fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, m_filePermissions.m_mode);
    if (fd == -1) {
        ORV_LOG(2) << st_tag << ": Can't create file=" << utils::file::QuotedPath{path} << ": " << std::strerror(errno);
        prv_sendError(id, RequestType::Download);
        return;
    }
    bool written = orv::os::writeAll(fd, body);
    int const error = errno;
    written = ::close(fd) == 0 && written;
    if (!written) {
        // A part of a picture is no picture.
        ORV_LOG(2) << st_tag << ": Can't write file=" << utils::file::QuotedPath{path} << ": " << std::strerror(error);
        ::unlink(path.c_str());
        prv_sendError(id, RequestType::Download);
        return;
    }
    ORV_LOG(5) << st_tag << "::veridiaResponse file=" << utils::file::QuotedPath{path};
    prv_complete(id, RequestType::Download, st_ok, std::string());
}

bool Connection::parseResponse(std::string const& body, boost::regex const& expression, std::string& value) {
    try {
        boost::smatch match;
        if (!boost::regex_search(body, match, expression)) return false;
        value = match[1].str();
        return true;
    } catch (std::exception const& e) {
        ORV_LOG(2) << st_tag << " parseResponse:: Error when creating Regular Expression:" << e.what();
        return false;
    }
}

void Connection::prv_sendError(unsigned id, RequestType kind) {
    prv_complete(id, kind, st_localFailure, std::string());
}

void Connection::prv_complete(unsigned id, RequestType kind, unsigned result, std::string const& value) {
    if (m_completion) m_completion(id, kind, result, value);
}

}  // namespace tuq::veridia
