#include "wmgroups/database/Record.h"

#include "runtime/db/Executor.h"

#include <ostream>

namespace tuq::database {

Record::Record(std::string key_) : RecordBase(std::move(key_), KIND_STRING) {}

Record::Record(std::string key_, std::string const& value) : RecordBase(std::move(key_), value) {}

Record::Record(std::string key_, Bytes const& value) : RecordBase(std::move(key_), value) {}

Record::Record(orv::db::Executor& executor, bool withMeta) : RecordBase(std::string(), KIND_STRING) {
    if (withMeta) {
        time = executor.getUInt64();
        timeReceived = executor.getUInt64();
        (void)executor.getInt();  // Deleted: rows are removed, never flagged.
        author = executor.getPin();
        creator = executor.getPin();
    }
    read(executor);
}

void Record::bindAndRun(orv::db::Executor& executor) const {
    executor.bindUInt64("@time", time);
    executor.bindUInt64("@timeReceived", timeReceived);
    executor.bindBool("@deleted", false);
    executor.bindString("@pinA", author.text());
    executor.bindString("@pinC", creator.text());
    RecordBase::bindAndRun(executor);
}

void Record::setPinsIfZero(orv::pin::Pin const& pin) {
    if (author == orv::pin::Pin::m_zero) author = pin;
    if (creator == orv::pin::Pin::m_zero) creator = pin;
}

std::ostream& operator<<(std::ostream& out, Record const& record) {
    out << "Record(";
    record.printBase(out);
    if (record.time) out << " Time=" << record.time;
    if (record.timeReceived) out << " TimeRcv=" << record.timeReceived;
    if (record.author != orv::pin::Pin::m_zero) out << " Author pin=" << record.author;
    if (record.creator != orv::pin::Pin::m_zero) out << " Creator pin=" << record.creator;
    return out << ")";
}

}  // namespace tuq::database
