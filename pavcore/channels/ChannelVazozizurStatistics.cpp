// A channel's statistics for its owner: fetched for one of four time ranges and answered to the
// asking UI client only; nothing is stored.
#include "pavcore/channels/ChannelVazozizur.h"

#include "pavcore/channels/ChannelRequestOptions.h"
#include "pavcore/channels/detail/channelsLog.h"
#include "pavcore/channels/detail/requests.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/exceptions.h"
#include "runtime/http/Response.h"
#include "runtime/json/Array.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <boost/bind/bind.hpp>

#include <cctype>
#include <cstring>

namespace pav::channels {

namespace {

using orv::json::parser::Object;
using orv::json::parser::Value;

// The UI's names of the time ranges and the service's, matched exactly.
struct TimeRange {
    char const* ui;
    char const* service;
};
TimeRange const st_timeRanges[] = {
    {"LastDay", "YESTERDAY_A"},
    {"LastWeek", "LAST_7_DAYS_A"},
    {"Last4Weeks", "LAST_4_WEEKS_A"},
    {"LastMonth", "MONTH_A_last"},
};

// The three metrics whose value is a count of the document itself.
struct CountMetric {
    char const* metric;
    char const* member;
};
CountMetric const st_countMetrics[] = {
    {"SUBSCRIBE_COUNT", "subscriberCount"},
    {"POST_COUNT", "postCount"},
    {"VISIT_COUNT", "visitCount"},
};

bool equalNoCase(std::string const& a, std::string const& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::int64_t number(Value const& value) { return value.asScalar().asInt64(); }

// The "values" of one metric of the answer; throws the parser's errors.
void writeValues(Object const& document, Object const& metric, std::string const& name, orv::json::Array& values) {
    for (CountMetric const& count : st_countMetrics) {
        if (name == count.metric) {
            values.beginObject().add("value", number(document.get(count.member)));
            return;
        }
    }
    Object::const_iterator found = metric.find("values");
    if (found == metric.end()) return;
    for (Value const& element : found->value->asArray()) {
        if (name != "JOIN_METHOD_PC") {
            values.beginObject().add("value", number(element));
            continue;
        }
        Object const& method = element.asObject();
        std::string const& methodName = method.get("name").asString();
        Object::const_iterator methodValues = method.find("values");
        if (methodValues == method.end()) continue;
        for (Value const& value : methodValues->value->asArray()) {
            orv::json::Object out = values.beginObject();
            out.addString("name", methodName);
            out.add("value", number(value));
        }
    }
}

}  // namespace

void ChannelVazozizur::requestStatistics(std::string const& clientId, Value const& request) {
    Object const& object = request.asObject();
    std::string externalId;
    try {
        externalId = detail::requestedChannel(object);
    } catch (data::exception const& e) {
        CHANNELS_LOG(3) << "Can't request channel statistics for invalid channelUri: " << e.what();
        return;
    }
    std::string const& timeRange = object.get("timeRange").asString();
    std::string const& cookie = object.get("cookie").asString();
    char const* range = nullptr;
    for (TimeRange const& entry : st_timeRanges)
        if (timeRange == entry.ui) range = entry.service;
    if (!range) throw orv::json::parser::exception("Invalid time range: " + timeRange);
    if (!prv_send(boost::bind(&ChannelVazozizur::prv_handleStatisticsResponse, this, clientId, cookie, externalId,
                              boost::placeholders::_1),
                  prv_channelUrl(externalId) + "?includeStats=true&timeRange=" + range,
                  ChannelRequestOptions(*this, orv::http::Method::GET))) {
        CHANNELS_LOG(2) << "Can't request channel statistics for channelId=\"" << externalId << "\"";
        prv_respondWithStatisticsError(clientId, cookie, data::Uri(data::Uri::Type::ChannelExternal, externalId).text(),
                                       "NetworkFailure");
    }
}

void ChannelVazozizur::prv_handleStatisticsResponse(std::string const& clientId, std::string const& cookie,
                                                    std::string const& externalId, orv::http::Response& response) {
    std::string const uri = data::Uri(data::Uri::Type::ChannelExternal, externalId).text();
    int const status = response.status();
    if (status != 200) {
        CHANNELS_LOG(2) << "Can't get channel statistics of channelId=\"" << externalId << "\": " << status;
        if (status == 401) {
            prv_channelsAuthorizationFailed();
            prv_respondWithStatisticsError(clientId, cookie, uri, "AuthorizationFailure");
        } else {
            prv_respondWithStatisticsError(clientId, cookie, uri, "NetworkFailure");
        }
        return;
    }
    std::string const message = "channelStatisticsResponse";
    std::string text;
    try {
        Value const body(response.body());
        Object const& document = body.asObject();
        std::string const& id = document.get("id").asString();
        if (!equalNoCase(id, externalId)) {
            CHANNELS_LOG(2) << "Returned channel statistics for channelId=\"" << id
                            << "\" does not match the requested channelId=\"" << externalId << "\"";
            prv_respondWithStatisticsError(clientId, cookie, uri, "GeneralFailure");
            return;
        }
        orv::json::Object outer(text);
        orv::json::Object reply = outer.beginObject(message);
        reply.addString("cookie", cookie);
        reply.addString("channelUri", uri);
        orv::json::Array metrics = reply.beginArray("metrics");
        for (Value const& element : document.get("metrics").asArray()) {
            Object const& metric = element.asObject();
            std::string const& name = metric.get("name").asString();
            orv::json::Object out = metrics.beginObject();
            out.addString("name", name);
            orv::json::Array values = out.beginArray("values");
            writeValues(document, metric, name, values);
        }
    } catch (orv::json::parser::exception const& e) {
        CHANNELS_LOG(2) << "Can't parse channel statistics of channelId=\"" << externalId << "\": " << e.what();
        prv_respondWithStatisticsError(clientId, cookie, uri, "GeneralFailure");
        return;
    }
    m_uiVazozizur.sendTo(text, message, clientId);
}

}  // namespace pav::channels
