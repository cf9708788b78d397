#include "runtime/db/Executor.h"

#include "runtime/db/Batch.h"
#include "runtime/db/Database.h"
#include "runtime/db/DuplicateExpected.h"
#include "runtime/db/Statement.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/exceptions.h"

#include <sqlite3.h>

#include <limits>
#include <sstream>

namespace orv::db {

Executor::Executor(Statement& statement)
    : m_statement(&statement), m_database(&statement.database()), m_bound(statement.parameterCount(), false) {
    ORV_LOG(7) << "orv::db::Executor: Executing statement with " << statement.parameterCount() << " parameters:\n"
               << statement.sql();
}

Executor::~Executor() {
    // An empty SQL text prepares to no statement at all.
    if (!m_statement->handle()) return;
    sqlite3_clear_bindings(m_statement->handle());
    sqlite3_reset(m_statement->handle());
}

// Bound values are logged by size only: texts and blobs may hold secrets.
template <typename Describe, typename Bind>
Executor& Executor::prv_bind(std::string const& name, Describe describe, char const* via, char const* failure,
                             Bind bind) {
    ++m_bindCount;
    int index = m_statement->parameterIndex(name);
    ORV_LOG(7) << "orv::db::Executor: Binding parameter " << name << " (index=" << index << ") with " << describe();
    auto errorText = [&] {
        std::string text = "orv::db::Executor: Error binding " + describe() + " to parameter " + name +
                           " (index=" + std::to_string(index) + ")";
        if (via)
            text += std::string(" via ") + via + "; reason: ";
        else
            text += "; ";
        return text;
    };
    if (m_bound[static_cast<std::size_t>(index - 1)]) {
        ORV_LOG(2) << errorText() << "value already bound.";
        throw db_error("Value already bound");
    }
    m_bound[static_cast<std::size_t>(index - 1)] = true;
    int result = bind(m_statement->handle(), index);
    if (result != SQLITE_OK) {
        ORV_LOG(2) << errorText() << (via ? "" : "reason: ") << m_database->errorMessage() << ": "
                   << m_statement->sql();
        throw db_error(failure, result);
    }
    return *this;
}

Executor& Executor::bindInt(std::string const& name, std::int32_t value, char const* typeName) {
    return prv_bind(
        name, [&] { return std::string(typeName) + " value " + std::to_string(value); }, "copy",
        "Error binding int value", [value](sqlite3_stmt* s, int i) { return sqlite3_bind_int(s, i, value); });
}

Executor& Executor::bindUInt(std::string const& name, std::uint32_t value, char const* typeName) {
    return prv_bind(
        name, [&] { return std::string(typeName) + " value " + std::to_string(value); }, "copy",
        "Error binding int value",
        [value](sqlite3_stmt* s, int i) { return sqlite3_bind_int(s, i, static_cast<std::int32_t>(value)); });
}

Executor& Executor::bindInt64(std::string const& name, std::int64_t value, char const* typeName) {
    return prv_bind(
        name, [&] { return std::string(typeName) + " value " + std::to_string(value); }, "copy",
        "Error binding int64 value", [value](sqlite3_stmt* s, int i) { return sqlite3_bind_int64(s, i, value); });
}

Executor& Executor::bindUInt64(std::string const& name, std::uint64_t value, char const* typeName) {
    return prv_bind(
        name, [&] { return std::string(typeName) + " value " + std::to_string(value); }, "copy",
        "Error binding int64 value",
        [value](sqlite3_stmt* s, int i) { return sqlite3_bind_int64(s, i, static_cast<sqlite3_int64>(value)); });
}

Executor& Executor::bindDouble(std::string const& name, double value, char const* typeName) {
    auto describe = [&] {
        std::ostringstream text;
        text.precision(17);
        text << typeName << " value " << value;
        return text.str();
    };
    return prv_bind(name, describe, "copy", "Error binding double value",
                    [value](sqlite3_stmt* s, int i) { return sqlite3_bind_double(s, i, value); });
}

Executor& Executor::bindString(std::string const& name, char const* text, std::size_t length, bool copy) {
    return prv_bind(
        name, [&] { return "string value; size=" + std::to_string(length); }, copy ? "copy" : "reference",
        "Error binding text value",
        [text, length, copy](sqlite3_stmt* s, int i) {
            return sqlite3_bind_text64(s, i, text, length, copy ? SQLITE_TRANSIENT : SQLITE_STATIC, SQLITE_UTF8);
        });
}

Executor& Executor::bindString(std::string const& name, std::string const& text) {
    return bindString(name, text.data(), text.size(), true);
}

Executor& Executor::bindBlob(std::string const& name, void const* bytes, std::size_t length, bool copy) {
    return prv_bind(
        name, [&] { return "blob; size=" + std::to_string(length); }, copy ? "copy" : "reference",
        "Error binding blob value",
        [bytes, length, copy](sqlite3_stmt* s, int i) {
            return sqlite3_bind_blob64(s, i, bytes, length, copy ? SQLITE_TRANSIENT : SQLITE_STATIC);
        });
}

Executor& Executor::bindNull(std::string const& name) {
    return prv_bind(
        name, [] { return std::string("null value."); }, nullptr, "Error binding null value",
        [](sqlite3_stmt* s, int i) { return sqlite3_bind_null(s, i); });
}

void Executor::prv_checkBound(char const* action) const {
    if (m_bindCount == m_statement->parameterCount()) return;
    ORV_LOG(2) << "orv::db::Executor: Statement has " << m_statement->parameterCount() << " parameters, but only "
               << m_bindCount << " values have been bound; refusing to " << action
               << " statement: " << m_statement->sql();
    throw db_error("Un-bound parameter");
}

// A write after the store dropped the batch's transaction would commit alone.
void Executor::prv_checkHeld() const {
    if (!m_statement->handle() || sqlite3_stmt_readonly(m_statement->handle())) return;
    if (Batch const* const batch = m_database->batch()) batch->requireTransaction();
}

bool Executor::nextRow() {
    prv_checkBound("run()");
    m_column = -1;
    // An empty SQL text prepares to no statement: it has no rows.
    if (!m_statement->handle()) {
        m_done = true;
        return false;
    }
    prv_checkHeld();
    int result = sqlite3_step(m_statement->handle());
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) {
        m_done = true;
        return false;
    }
    std::string const reason = m_database->errorMessage();
    m_database->noteFailure(result);
    ORV_LOG(DuplicateExpected::severityOf(*m_database, result))
        << "orv::db::Executor: Error getting next row from statement; result=" << result << "; reason: " << reason
        << ": " << m_statement->sql();
    throw db_error("Error getting next row: " + reason, result);
}

Executor& Executor::requireRow() {
    if (!nextRow()) throw db_error("No row when expected");
    return *this;
}

void Executor::requireDone() {
    if (!m_done) throw db_error("Not done when expected");
}

void Executor::run() {
    prv_checkBound("run()");
    prv_checkHeld();
    int result = sqlite3_step(m_statement->handle());
    if (result == SQLITE_DONE) return;
    if (result != SQLITE_ROW) m_database->noteFailure(result);
    ORV_LOG(DuplicateExpected::severityOf(*m_database, result))
        << "orv::db::Executor: Error running statement; result=" << result << "; reason: " << m_database->errorMessage()
        << ": " << m_statement->sql()
        << (result == SQLITE_ROW ? "; did you call run() instead of nextRow() against a select statement?" : ".");
    char const* sql = sqlite3_sql(m_statement->handle());
    throw db_error(std::string("Statement execution failed: ") + (sql ? sql : "<null statement>"),
                   result == SQLITE_ROW ? 0 : result);
}

std::int64_t Executor::changes() const { return sqlite3_changes64(m_database->handle()); }

bool Executor::prv_nextColumn() {
    ++m_column;
    return sqlite3_column_type(m_statement->handle(), m_column) != SQLITE_NULL;
}

std::int32_t Executor::prv_narrow(std::int32_t value, std::int64_t min, std::int64_t max) const {
    // Unsigned targets compare as unsigned, so a negative value is out of range.
    bool inRange =
        min >= 0 ? static_cast<std::uint32_t>(value) <= static_cast<std::uint64_t>(max) : value >= min && value <= max;
    if (!inRange) {
        ORV_LOG(4) << "orv::db::Executor: Integral value out of range during numeric coercion; raw=" << value
                   << "; min=" << min << "; max=" << max;
        throw db_value_error("Integral value out of range");
    }
    return value;
}

float Executor::prv_float(double value) const {
    if (value > std::numeric_limits<float>::max() || value < std::numeric_limits<float>::lowest()) {
        ORV_LOG(4) << "orv::db::Executor: Floating point value out of range during numeric coercion; raw=" << value
                   << "; min=" << std::numeric_limits<float>::lowest() << "; max=" << std::numeric_limits<float>::max();
        throw db_value_error("Floating point value out of range");
    }
    return static_cast<float>(value);
}

std::string Executor::prv_text(char const* unknownError) {
    sqlite3_stmt* s = m_statement->handle();
    auto const* text = reinterpret_cast<char const*>(sqlite3_column_text(s, m_column));
    if (!text) throw db_error(unknownError);
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, m_column)));
}

std::string Executor::prv_blob(sqlite3_stmt* s) const {
    // The pointer first: asking for the size may convert the value.
    auto const* bytes = static_cast<char const*>(sqlite3_column_blob(s, m_column));
    auto length = static_cast<std::size_t>(sqlite3_column_bytes(s, m_column));
    return bytes ? std::string(bytes, length) : std::string();
}

pin::Pin Executor::prv_pin(std::string const& text, bool optional) const {
    try {
        return pin::Pin(text);
    } catch (pin::invalid_pin const& e) {
        ORV_LOG(4) << "orv::db::Executor: While retrieving " << (optional ? "optional " : "")
                   << "PIN, encountered invalid text representation \"" << text << "\"; " << e.what();
        throw db_value_error("Invalid text PIN");
    }
}

// Each reading, as a plain getter (NULL raises) and an optional one (NULL empties).
#define ORV_DB_GETTERS(Name, T, nullMessage, read)               \
    T Executor::get##Name() {                                    \
        if (!prv_nextColumn()) throw db_null_error(nullMessage); \
        sqlite3_stmt* s = m_statement->handle();                 \
        return read;                                             \
    }                                                            \
    boost::optional<T> Executor::getOptional##Name() {           \
        if (!prv_nextColumn()) return boost::none;               \
        sqlite3_stmt* s = m_statement->handle();                 \
        return T(read);                                          \
    }

#define ORV_DB_INT sqlite3_column_int(s, m_column)
#define ORV_DB_INT64 sqlite3_column_int64(s, m_column)
#define ORV_DB_DOUBLE sqlite3_column_double(s, m_column)

ORV_DB_GETTERS(Int, std::int32_t, "Encountered null int column", ORV_DB_INT)
ORV_DB_GETTERS(UInt, std::uint32_t, "Encountered null int column", static_cast<std::uint32_t>(ORV_DB_INT))
ORV_DB_GETTERS(Int64, std::int64_t, "Encountered null int64 column", ORV_DB_INT64)
ORV_DB_GETTERS(UInt64, std::uint64_t, "Encountered null int64 column", static_cast<std::uint64_t>(ORV_DB_INT64))
ORV_DB_GETTERS(UInt8, std::uint8_t, "Encountered null int column",
               static_cast<std::uint8_t>(prv_narrow(ORV_DB_INT, 0, 255)))
ORV_DB_GETTERS(Int8, std::int8_t, "Encountered null int column",
               static_cast<std::int8_t>(prv_narrow(ORV_DB_INT, -128, 127)))
ORV_DB_GETTERS(UInt16, std::uint16_t, "Encountered null int column",
               static_cast<std::uint16_t>(prv_narrow(ORV_DB_INT, 0, 65535)))
ORV_DB_GETTERS(Int16, std::int16_t, "Encountered null int column",
               static_cast<std::int16_t>(prv_narrow(ORV_DB_INT, -32768, 32767)))
ORV_DB_GETTERS(Bool, bool, "Encountered null int column", prv_narrow(ORV_DB_INT, 0, 1) == 1)
ORV_DB_GETTERS(Double, double, "Encountered null float column", ORV_DB_DOUBLE)
ORV_DB_GETTERS(Float, float, "Encountered null float column", prv_float(ORV_DB_DOUBLE))
ORV_DB_GETTERS(Blob, std::string, "Encountered null blob column", prv_blob(s))

#undef ORV_DB_GETTERS
#undef ORV_DB_INT
#undef ORV_DB_INT64
#undef ORV_DB_DOUBLE

std::string Executor::getString() {
    if (!prv_nextColumn()) throw db_null_error("Encountered null string column");
    return prv_text("Unknown error getting not-null string");
}

boost::optional<std::string> Executor::getOptionalString() {
    if (!prv_nextColumn()) return boost::none;
    return prv_text("Unknown error getting nullable string");
}

pin::Pin Executor::getPin() { return prv_pin(getString(), false); }

boost::optional<pin::Pin> Executor::getOptionalPin() {
    boost::optional<std::string> text = getOptionalString();
    if (!text) return boost::none;
    return prv_pin(*text, true);
}

}  // namespace orv::db
