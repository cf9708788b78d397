// The entries of a received group sync message.
#ifndef TUQ_MSG_TUQD_INCOMINGSYNCMESSAGES_H
#define TUQ_MSG_TUQD_INCOMINGSYNCMESSAGES_H

#include "wmgroups/database/Record.h"
#include "wmgroups/msg/Message.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tuq::msg::tuqd {

class IncomingPingMessage : public IncomingMessage {};

class IncomingHelloMessage : public IncomingMessage {
public:
    explicit IncomingHelloMessage(std::string tableName_) : tableName(std::move(tableName_)) {}
    std::string tableName;
};

class IncomingSendAllMessage : public IncomingMessage {
public:
    explicit IncomingSendAllMessage(std::uint64_t time_) : time(time_) {}
    std::uint64_t time;
};

class IncomingCreateDatabaseMessage : public IncomingMessage {
public:
    IncomingCreateDatabaseMessage(std::string tableName_, std::uint64_t time_)
        : tableName(std::move(tableName_)), time(time_) {}
    std::string tableName;
    std::uint64_t time;
};

class IncomingRecordMessage : public IncomingMessage {
public:
    IncomingRecordMessage(std::string tableName_, database::Record record_)
        : tableName(std::move(tableName_)), record(std::move(record_)) {}
    std::string tableName;
    database::Record record;
    std::shared_ptr<IncomingSendAllMessage> sendAll;
};

}  // namespace tuq::msg::tuqd

#endif
