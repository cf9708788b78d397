// One row of a group table: key and value, times, author and creator PINs.
#ifndef TUQ_DATABASE_RECORD_H
#define TUQ_DATABASE_RECORD_H

#include "runtime/pin/Pin.h"
#include "wmgroups/database/RecordBase.h"

namespace tuq::database {

class Record : public RecordBase {
public:
    explicit Record(std::string key);
    Record(std::string key, std::string const& value);
    Record(std::string key, Bytes const& value);
    // withMeta: Time, TimeReceived, Deleted, PinAuthor, PinCreator before Key and Value.
    Record(orv::db::Executor& executor, bool withMeta);

    void bindAndRun(orv::db::Executor& executor) const override;
    void setPinsIfZero(orv::pin::Pin const& pin);

    std::uint64_t time = 0;
    std::uint64_t timeReceived = 0;
    orv::pin::Pin author;
    orv::pin::Pin creator;
};

std::ostream& operator<<(std::ostream& out, Record const& record);

}  // namespace tuq::database

#endif
