// The transport's report on the fate of a sent datagram.
#ifndef ORV_QMT_DELIVERYINFO_H
#define ORV_QMT_DELIVERYINFO_H

#include <boost/optional.hpp>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace orv::qmt {

struct DeliveryInfo {
    enum Type : std::uint32_t { Error = 0, Acked = 1, Delivered = 2 };
    enum Code : std::uint32_t {
        GeneralFailure = 0,
        Refused = 1,
        Cancelled = 2,
        Timeout = 3,
        BadDestination = 4,
        ServiceBlocked = 5,
        // 6 has no name.
        FailureAtService = 7,
        UnhandledCommand = 8,
        BadFormat = 9,
        TooBig = 10,
        QmtTimeout = 11,
        InvalidServiceIdentifier = 12,
        DecryptionError = 13,
        QmtServiceBlocked = 14,
        TransportBlocked = 15,
        MfhServiceBlocked = 16,
        InvalidPin = 17,
        MessageBlocked = 18,
        Disabled = 19,
        InvalidQmtIdentifier = 20
    };

    // Code and raw code of the service's error code; codes without a name are GeneralFailure with
    // the raw code set.
    static void codeOf(std::int32_t serviceCode, Code& code, boost::optional<std::uint32_t>& rawCode);
    // The report text split at every double quote; empty pieces stay.
    static std::vector<std::string> splitDetails(std::string const& text);

    std::uint32_t messageId = 0;
    Type type = Error;
    Code code = GeneralFailure;
    boost::optional<std::uint32_t> rawCode;
    std::vector<std::string> details;
    // Set when the datagram never went out because the store lost the work it followed (its
    // batch's commit failed): SQLite's result code of that loss, 0 when unknown. Never on the wire.
    boost::optional<int> storeLoss;
};

std::ostream& operator<<(std::ostream& out, DeliveryInfo::Type type);
std::ostream& operator<<(std::ostream& out, DeliveryInfo::Code code);
// "orv::qmt::DeliveryInfo[id type[ code[code=0x..]][ [details]]]"
std::ostream& operator<<(std::ostream& out, DeliveryInfo const& info);

}  // namespace orv::qmt

#endif
