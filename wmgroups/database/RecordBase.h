// A key with a typed value (text or bytes, either possibly null) and the Value column's encoding.
#ifndef TUQ_DATABASE_RECORDBASE_H
#define TUQ_DATABASE_RECORDBASE_H

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace orv::db {
class Executor;
}

namespace tuq::database {

class RecordBase {
public:
    using Bytes = std::vector<std::uint8_t>;
    static constexpr std::uint32_t KIND_STRING = 4;
    static constexpr std::uint32_t KIND_BYTE_ARRAY = 5;

    RecordBase(std::string key, std::uint32_t kind);
    RecordBase(std::string key, std::string const& value);
    RecordBase(std::string key, Bytes const& value);
    explicit RecordBase(orv::db::Executor& executor);
    virtual ~RecordBase() = default;
    RecordBase(RecordBase const&) = default;
    RecordBase& operator=(RecordBase const&) = default;

    virtual void bindAndRun(orv::db::Executor& executor) const;

    void setString(std::string const& value);
    void setByteArray(Bytes const& value);
    void setNullString();
    void clearValue();
    std::shared_ptr<Bytes const> getByteArray() const { return m_bytes; }
    bool isNull() const { return !m_string && !m_bytes; }

    void read(orv::db::Executor& executor);
    std::string encodeValue() const;
    // Raises orv::db::db_value_error "Empty value" or "Bad type".
    void decodeValue(std::string const& text);

    void printBase(std::ostream& out) const;

    std::string key;
    std::uint32_t kind = KIND_STRING;
    boost::optional<std::string> m_string;
    std::shared_ptr<Bytes const> m_bytes;
};

}  // namespace tuq::database

#endif
