// The JSON headers of the proxy messages, written and read by both ends of the "proxy" object.
// Readers throw orv::json::parser::exception for text that is not a JSON object, a missing member
// or a member of the wrong type.
#ifndef ORV_QMT_PROXY_HEADERS_H
#define ORV_QMT_PROXY_HEADERS_H

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace orv::qmt_proxy {

// Hello both ways; a client names the message classes it wants, the server names none.
struct HelloHeader {
    std::string name;
    std::uint32_t version = 0;
    boost::optional<std::vector<std::string>> messageClasses;

    std::string write() const;
    // requireClasses: the server's reading of a client's Hello.
    static HelloHeader read(std::string const& header, bool requireClasses);
};

// A client's message to send; without "pins" it goes to the server itself.
struct OutboundHeader {
    std::uint64_t id = 0;
    std::string cid;
    boost::optional<std::vector<std::string>> pins;

    std::string write() const;
    static OutboundHeader read(std::string const& header);
};

// The server's answer to one outbound message.
struct ResponseHeader {
    std::uint64_t id = 0;
    std::string status;

    std::string write() const;
    static ResponseHeader read(std::string const& header);
};

// Server traffic for a client, with its source endpoint.
struct InboundHeader {
    std::string cid;
    boost::optional<std::string> addr;
    boost::optional<std::string> qual;

    std::string write() const;
    static InboundHeader read(std::string const& header);
};

// A raw transport error code the client met.
struct QmtErrorHeader {
    std::uint32_t error = 0;

    std::string write() const;
    static QmtErrorHeader read(std::string const& header);
};

}  // namespace orv::qmt_proxy

#endif
