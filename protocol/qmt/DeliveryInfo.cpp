#include "protocol/qmt/DeliveryInfo.h"

#include "runtime/string/Print.h"

#include <ostream>

namespace orv::qmt {

namespace {

struct CodeRow {
    DeliveryInfo::Code code;
    std::int32_t serviceCode;
    char const* name;
};

// The service's error codes and the names of their codes; code 6 keeps its number without a name.
CodeRow const codes[] = {
    {DeliveryInfo::GeneralFailure, -1, "GeneralFailure"},
    {DeliveryInfo::Refused, 1, "Refused"},
    {DeliveryInfo::Cancelled, 2, "Cancelled"},
    {DeliveryInfo::Timeout, 3, "Timeout"},
    {DeliveryInfo::BadDestination, 4, "BadDestination"},
    {DeliveryInfo::ServiceBlocked, 5, "ServiceBlocked"},
    {DeliveryInfo::Code(6), 6, nullptr},
    {DeliveryInfo::FailureAtService, 48, "FailureAtService"},
    {DeliveryInfo::UnhandledCommand, 64, "UnhandledCommand"},
    {DeliveryInfo::BadFormat, 65, "BadFormat"},
    {DeliveryInfo::TooBig, 66, "TooBig"},
    {DeliveryInfo::QmtTimeout, 80, "QmtTimeout"},
    {DeliveryInfo::InvalidServiceIdentifier, 96, "InvalidServiceIdentifier"},
    {DeliveryInfo::DecryptionError, 112, "DecryptionError"},
    {DeliveryInfo::QmtServiceBlocked, 128, "QmtServiceBlocked"},
    {DeliveryInfo::TransportBlocked, 129, "TransportBlocked"},
    {DeliveryInfo::MfhServiceBlocked, 130, "MfhServiceBlocked"},
    {DeliveryInfo::InvalidPin, 144, "InvalidPin"},
    {DeliveryInfo::MessageBlocked, 160, "MessageBlocked"},
    {DeliveryInfo::Disabled, 161, "Disabled"},
    {DeliveryInfo::InvalidQmtIdentifier, 162, "InvalidQmtIdentifier"},
};

}  // namespace

void DeliveryInfo::codeOf(std::int32_t serviceCode, Code& code, boost::optional<std::uint32_t>& rawCode) {
    for (auto const& row : codes) {
        if (row.serviceCode == serviceCode) {
            code = row.code;
            rawCode.reset();
            return;
        }
    }
    code = GeneralFailure;
    rawCode = std::uint32_t(serviceCode);
}

std::vector<std::string> DeliveryInfo::splitDetails(std::string const& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t quote = text.find('"', start);
        pieces.push_back(text.substr(start, quote == std::string::npos ? std::string::npos : quote - start));
        if (quote == std::string::npos) return pieces;
        start = quote + 1;
    }
}

std::ostream& operator<<(std::ostream& out, DeliveryInfo::Type type) {
    switch (type) {
    case DeliveryInfo::Error: return out << "Error";
    case DeliveryInfo::Acked: return out << "Acked";
    case DeliveryInfo::Delivered: return out << "Delivered";
    }
    return orv::string::printEnumCode(out, type);
}

std::ostream& operator<<(std::ostream& out, DeliveryInfo::Code code) {
    for (auto const& row : codes)
        if (row.code == code && row.name) return out << row.name;
    return orv::string::printEnumCode(out, code);
}

std::ostream& operator<<(std::ostream& out, DeliveryInfo const& info) {
    out << "orv::qmt::DeliveryInfo[" << info.messageId << " " << info.type;
    if (info.type == DeliveryInfo::Error) {
        out << " " << info.code;
        if (info.rawCode) {
            out << "[code=";
            orv::string::printHex(out, *info.rawCode);
            out << "]";
        }
    }
    if (!info.details.empty()) {
        out << " [";
        for (std::size_t i = 0; i < info.details.size(); ++i) out << (i ? ", " : "") << info.details[i];
        out << "]";
    }
    return out << "]";
}

}  // namespace orv::qmt
