#include "wmgroups/database/UnsentMessage.h"

#include "runtime/db/Executor.h"

namespace tuq::database {

std::string const UnsentMessage::State_Initial = "Initial";
std::string const UnsentMessage::State_Queued = "Queued";
std::string const UnsentMessage::State_Sent = "Sent";
std::string const UnsentMessage::State_Acked = "Acked";
std::string const UnsentMessage::State_LocalFail = "LocalFail";
std::string const UnsentMessage::State_RemoteFail = "RemoteFail";
std::string const UnsentMessage::State_Retry = "Retry";
std::string const UnsentMessage::State_Deleted = "Deleted";

char const* const UnsentMessage::st_columns =
    "MessageId, DestinationPin, MessageType, MessageSubtype, Message, State, PreviousSendTime, GroupId, "
    "GroupServerId, SendRetryCounter, AckRetryCounter, MessageExpiry, NoDeliveryConfirmation, ForeignKeyData";

std::string UnsentMessage::joinPins(utils::PinSet const& pins) {
    std::string text;
    for (auto const& pin : pins) {
        if (!text.empty()) text += ',';
        text += pin.text();
    }
    return text;
}

utils::PinSet UnsentMessage::splitPins(std::string const& text) {
    utils::PinSet pins;
    std::string::size_type start = 0;
    while (true) {
        std::string::size_type comma = text.find(',', start);
        std::string entry = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!entry.empty()) pins.add(entry);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return pins;
}

void UnsentMessage::readRow(orv::db::Executor& executor) {
    id = executor.getUInt();
    boost::optional<std::string> pins = executor.getOptionalString();
    destinations = pins ? boost::optional<utils::PinSet>(splitPins(*pins)) : boost::none;
    type = executor.getString();
    subtype = executor.getOptionalString();
    std::string const bytes = executor.getBlob();
    message.assign(bytes.begin(), bytes.end());
    state = executor.getString();
    previousSendTime = executor.getUInt64();
    groupId = executor.getOptionalUInt();
    groupServerId = executor.getOptionalString();
    sendRetryCounter = executor.getUInt();
    ackRetryCounter = executor.getOptionalUInt();
    expiry = executor.getOptionalUInt64();
    noDeliveryConfirmation = executor.getBool();
    foreignKeyData = executor.getOptionalString();
}

}  // namespace tuq::database
