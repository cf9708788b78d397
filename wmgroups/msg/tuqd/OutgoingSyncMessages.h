// The entries of an outgoing group sync message; each writes its body, the outer message frames it.
#ifndef TUQ_MSG_TUQD_OUTGOINGSYNCMESSAGES_H
#define TUQ_MSG_TUQD_OUTGOINGSYNCMESSAGES_H

#include "wmgroups/database/Record.h"
#include "wmgroups/msg/Message.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <string>

namespace tuq::msg::tuqd {

class OutgoingInnerSyncMessage : public OutgoingInnerMessage {
public:
    virtual std::uint32_t getSizeEstimate() const = 0;
    // Pings travel with their own framing tag.
    virtual bool isPing() const { return false; }
};

class OutgoingPingMessage : public OutgoingInnerSyncMessage {
public:
    void serialize(utils::DataBuffer&) const override {}
    std::uint32_t getSizeEstimate() const override { return 0; }
    bool isPing() const override { return true; }
};

class OutgoingHelloMessage : public OutgoingInnerSyncMessage {
public:
    OutgoingHelloMessage();
    void serialize(utils::DataBuffer& buffer) const override;
    std::uint32_t getSizeEstimate() const override;

    std::string tableName;
};

class OutgoingSendAllMessage : public OutgoingInnerSyncMessage {
public:
    explicit OutgoingSendAllMessage(std::int64_t time_) : time(time_) {}
    void serialize(utils::DataBuffer& buffer) const override;
    std::uint32_t getSizeEstimate() const override { return 10; }

    std::int64_t time;
};

class OutgoingCreateDatabaseMessage : public OutgoingInnerSyncMessage {
public:
    OutgoingCreateDatabaseMessage(std::string tableName_, std::uint64_t time_)
        : tableName(std::move(tableName_)), time(time_) {}
    void serialize(utils::DataBuffer& buffer) const override;
    std::uint32_t getSizeEstimate() const override;

    std::string tableName;
    std::uint64_t time;
};

class OutgoingRecordMessage : public OutgoingInnerSyncMessage {
public:
    // The record must outlive the message.
    OutgoingRecordMessage(std::string tableName_, database::Record const& record_,
                          boost::optional<OutgoingSendAllMessage> sendAll_ = boost::none)
        : tableName(std::move(tableName_)), record(record_), sendAll(std::move(sendAll_)) {}
    void serialize(utils::DataBuffer& buffer) const override;
    std::uint32_t getSizeEstimate() const override;

    std::string tableName;
    database::Record const& record;
    boost::optional<OutgoingSendAllMessage> sendAll;
};

}  // namespace tuq::msg::tuqd

#endif
