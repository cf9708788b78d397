#include "protocol/qmt_proxy/Headers.h"

#include "runtime/json/Array.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"

namespace orv::qmt_proxy {

namespace {

using json::parser::Object;
using json::parser::Scalar;

std::string const& textOf(Scalar const& scalar, std::string const& what) {
    if (scalar.type() != Scalar::String)
        throw json::parser::exception("orv::json::parser::exception: " + what + " is not a string");
    return scalar.text();
}

std::string const& text(Object const& object, char const* key) {
    return textOf(object.get(key).asScalar(), std::string("member \"") + key + "\"");
}

boost::optional<std::string> optionalText(Object const& object, char const* key) {
    if (object.find(key) == object.end()) return boost::none;
    return text(object, key);
}

// Every element a string; the member may be required or optional.
boost::optional<std::vector<std::string>> texts(Object const& object, char const* key, bool required) {
    if (!required && object.find(key) == object.end()) return boost::none;
    std::vector<std::string> result;
    for (auto const& element : object.get(key).asArray())
        result.push_back(textOf(element.asScalar(), std::string("an element of \"") + key + "\""));
    return result;
}

void writeTexts(json::Object& object, char const* key, std::vector<std::string> const& values) {
    json::Array array = object.beginArray(key);
    for (auto const& value : values) array.addString(value);
}

}  // namespace

std::string HelloHeader::write() const {
    std::string out;
    {
        json::Object object(out);
        object.addString("name", name);
        object.add("version", version);
        if (messageClasses) writeTexts(object, "messageClasses", *messageClasses);
    }
    return out;
}

HelloHeader HelloHeader::read(std::string const& header, bool requireClasses) {
    json::parser::Value const value(header);
    Object const& object = value.asObject();
    HelloHeader hello;
    hello.name = text(object, "name");
    hello.version = object.get("version").asScalar().asUInt32();
    hello.messageClasses = texts(object, "messageClasses", requireClasses);
    return hello;
}

std::string OutboundHeader::write() const {
    std::string out;
    {
        json::Object object(out);
        object.add("id", id);
        object.addString("cid", cid);
        if (pins) writeTexts(object, "pins", *pins);
    }
    return out;
}

OutboundHeader OutboundHeader::read(std::string const& header) {
    json::parser::Value const value(header);
    Object const& object = value.asObject();
    OutboundHeader outbound;
    outbound.id = object.get("id").asScalar().asUInt64();
    outbound.cid = text(object, "cid");
    outbound.pins = texts(object, "pins", false);
    return outbound;
}

std::string ResponseHeader::write() const {
    std::string out;
    {
        json::Object object(out);
        object.add("id", id);
        object.addString("status", status);
    }
    return out;
}

ResponseHeader ResponseHeader::read(std::string const& header) {
    json::parser::Value const value(header);
    Object const& object = value.asObject();
    ResponseHeader response;
    response.id = object.get("id").asScalar().asUInt64();
    response.status = text(object, "status");
    return response;
}

std::string InboundHeader::write() const {
    std::string out;
    {
        json::Object object(out);
        object.addString("cid", cid);
        if (addr) object.addString("addr", *addr);
        if (qual) object.addString("qual", *qual);
    }
    return out;
}

InboundHeader InboundHeader::read(std::string const& header) {
    json::parser::Value const value(header);
    Object const& object = value.asObject();
    InboundHeader inbound;
    inbound.cid = text(object, "cid");
    inbound.addr = optionalText(object, "addr");
    inbound.qual = optionalText(object, "qual");
    return inbound;
}

std::string QmtErrorHeader::write() const {
    std::string out;
    {
        json::Object object(out);
        object.add("error", error);
    }
    return out;
}

QmtErrorHeader QmtErrorHeader::read(std::string const& header) {
    json::parser::Value const value(header);
    QmtErrorHeader error;
    error.error = value.asObject().get("error").asScalar().asUInt32();
    return error;
}

}  // namespace orv::qmt_proxy
