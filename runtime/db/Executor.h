// One execution of a prepared Statement: bind every parameter once, step, read columns in order.
#ifndef ORV_DB_EXECUTOR_H
#define ORV_DB_EXECUTOR_H

#include "runtime/pin/Pin.h"

#include <boost/optional.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace orv::db {

class Database;
class Statement;

class Executor {
public:
    explicit Executor(Statement& statement);
    // Clears the bindings and resets the statement for its next Executor.
    ~Executor();
    Executor(Executor const&) = delete;
    Executor& operator=(Executor const&) = delete;

    // The type name only appears in log lines. Unsigned values go through the signed binding of
    // the same width and come back unchanged through the unsigned getters.
    Executor& bindInt(std::string const& name, std::int32_t value, char const* typeName = "int32");
    Executor& bindBool(std::string const& name, bool value) { return bindInt(name, value ? 1 : 0, "bool"); }
    Executor& bindUInt(std::string const& name, std::uint32_t value, char const* typeName = "uint32");
    Executor& bindInt64(std::string const& name, std::int64_t value, char const* typeName = "int64");
    Executor& bindUInt64(std::string const& name, std::uint64_t value, char const* typeName = "uint64");
    Executor& bindDouble(std::string const& name, double value, char const* typeName = "double");
    // By reference, the bytes must stay unchanged until the Executor is destroyed.
    Executor& bindString(std::string const& name, char const* text, std::size_t length, bool copy = true);
    Executor& bindString(std::string const& name, std::string const& text);
    Executor& bindBlob(std::string const& name, void const* bytes, std::size_t length, bool copy = true);
    Executor& bindNull(std::string const& name);

    // False when the statement has completed. A step that fails (a read error, a full disk, a busy
    // file) throws db_error with SQLite's result code: no caller may take it for the end of the rows.
    bool nextRow();
    // Throws db_error "No row when expected".
    Executor& requireRow();
    // Throws db_error "Not done when expected" unless the last nextRow() reported completion.
    void requireDone();
    // For statements that return no rows.
    void run();
    std::int64_t changes() const;

    // Each reads the next column of the current row.
    std::int32_t getInt();
    std::uint32_t getUInt();
    std::int64_t getInt64();
    std::uint64_t getUInt64();
    std::uint8_t getUInt8();
    std::int8_t getInt8();
    std::uint16_t getUInt16();
    std::int16_t getInt16();
    bool getBool();
    double getDouble();
    float getFloat();
    std::string getString();
    std::string getBlob();
    pin::Pin getPin();

    // Empty for a NULL column.
    boost::optional<std::int32_t> getOptionalInt();
    boost::optional<std::uint32_t> getOptionalUInt();
    boost::optional<std::int64_t> getOptionalInt64();
    boost::optional<std::uint64_t> getOptionalUInt64();
    boost::optional<std::uint8_t> getOptionalUInt8();
    boost::optional<std::int8_t> getOptionalInt8();
    boost::optional<std::uint16_t> getOptionalUInt16();
    boost::optional<std::int16_t> getOptionalInt16();
    boost::optional<bool> getOptionalBool();
    boost::optional<double> getOptionalDouble();
    boost::optional<float> getOptionalFloat();
    boost::optional<std::string> getOptionalString();
    boost::optional<std::string> getOptionalBlob();
    boost::optional<pin::Pin> getOptionalPin();

private:
    // describe() names the value for the log and the errors; only called when one is written.
    template <typename Describe, typename Bind>
    Executor& prv_bind(std::string const& name, Describe describe, char const* via, char const* failure, Bind bind);
    void prv_checkBound(char const* action) const;
    void prv_checkHeld() const;
    // Moves to the next column; false when it is NULL.
    bool prv_nextColumn();
    std::int32_t prv_narrow(std::int32_t value, std::int64_t min, std::int64_t max) const;
    float prv_float(double value) const;
    std::string prv_text(char const* unknownError);
    std::string prv_blob(sqlite3_stmt* statement) const;
    pin::Pin prv_pin(std::string const& text, bool optional) const;

    Statement* m_statement;
    Database* m_database;
    unsigned m_bindCount = 0;
    std::vector<bool> m_bound;
    int m_column = -1;
    bool m_done = false;
};

}  // namespace orv::db

#endif
