#include "wmgroups/database/RecordBase.h"

#include "runtime/db/Executor.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>
#include <sstream>

namespace tuq::database {
namespace {

constexpr char TAG_STRING = 0x04;
constexpr char TAG_BYTE_ARRAY = 0x05;
constexpr char TAG_NULL_STRING = 0x0A;
constexpr char TAG_NULL_BYTE_ARRAY = 0x0B;

}  // namespace

RecordBase::RecordBase(std::string key_, std::uint32_t kind_) : key(std::move(key_)), kind(kind_) {}

RecordBase::RecordBase(std::string key_, std::string const& value) : key(std::move(key_)) { setString(value); }

RecordBase::RecordBase(std::string key_, Bytes const& value) : key(std::move(key_)) { setByteArray(value); }

RecordBase::RecordBase(orv::db::Executor& executor) { read(executor); }

void RecordBase::setString(std::string const& value) {
    m_bytes.reset();
    kind = KIND_STRING;
    m_string = value;
}

void RecordBase::setByteArray(Bytes const& value) {
    m_string.reset();
    kind = KIND_BYTE_ARRAY;
    m_bytes = std::make_shared<Bytes const>(value);
}

void RecordBase::setNullString() { clearValue(); }

void RecordBase::clearValue() {
    m_string.reset();
    m_bytes.reset();
    kind = KIND_STRING;
}

void RecordBase::read(orv::db::Executor& executor) {
    key = executor.getString();
    decodeValue(executor.getBlob());
}

std::string RecordBase::encodeValue() const {
    if (kind == KIND_BYTE_ARRAY) {
        if (!m_bytes) return std::string(1, TAG_NULL_BYTE_ARRAY);
        std::string out(1, TAG_BYTE_ARRAY);
        out.append(m_bytes->begin(), m_bytes->end());
        return out;
    }
    if (!m_string) return std::string(1, TAG_NULL_STRING);
    return TAG_STRING + *m_string;
}

void RecordBase::decodeValue(std::string const& text) {
    if (text.empty()) throw orv::db::db_value_error("Empty value");
    std::string const payload = text.substr(1);
    switch (text[0]) {
    case TAG_STRING: setString(payload); break;
    case TAG_BYTE_ARRAY: setByteArray(Bytes(payload.begin(), payload.end())); break;
    case TAG_NULL_STRING: clearValue(); break;
    case TAG_NULL_BYTE_ARRAY:
        m_string.reset();
        m_bytes.reset();
        kind = KIND_BYTE_ARRAY;
        break;
    default: throw orv::db::db_value_error("Bad type");
    }
    if (orv::log::detail::enabled(7)) {
        std::ostringstream line;
        printBase(line);
        line << "::decodeValue: key=" << key;
        if (m_string)
            line << " string=\"" << *m_string << "\"";
        else if (m_bytes)
            line << " byte_array len=" << m_bytes->size();
        else
            line << (kind == KIND_BYTE_ARRAY ? " null_bytearray" : " null_string");
        ORV_LOG(7) << line.str();
    }
}

void RecordBase::bindAndRun(orv::db::Executor& executor) const {
    std::string const value = encodeValue();
    executor.bindString("@key", key);
    executor.bindString("@value", value.data(), value.size());
    executor.run();
}

void RecordBase::printBase(std::ostream& out) const {
    out << "Key=" << key << " Type=";
    if (kind == KIND_STRING) {
        out << "String ";
        if (m_string) {
            out << "Length=" << m_string->size();
            if (orv::log::detail::enabled(6)) out << " Value=\"" << *m_string << "\"";
        } else {
            out << "Value=null";
        }
    } else if (kind == KIND_BYTE_ARRAY) {
        out << "ByteArray-";
        if (m_bytes)
            out << m_bytes->size();
        else
            out << "null";
    }
}

}  // namespace tuq::database
