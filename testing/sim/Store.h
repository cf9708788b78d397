// A service's SQLite store read from outside the service. Anything that keeps a figure from being
// read (no file, no database, a statement that fails) throws Store::unreadable naming the file and
// the reason: a store that can't be read must fail the run, never count as holding nothing.
#ifndef PAV_TESTING_SIM_STORE_H
#define PAV_TESTING_SIM_STORE_H

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace pav::testing::sim {

class Store {
public:
    struct unreadable : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    enum class Access {
        // Its service may be writing it: read as it is, without locking (its file is whole between
        // transactions, as it keeps no write-ahead log).
        WhileRunning,
        // Its service stopped.
        Read,
        // Changed by the run itself (the faults the tests plant).
        Write,
    };
    using Row = std::vector<std::string>;

    Store(std::string path, Access access);
    ~Store();
    Store(Store const&) = delete;
    Store& operator=(Store const&) = delete;

    std::string const& path() const { return m_path; }
    // Every row of the statement, each column as its bytes ("" for NULL).
    std::vector<Row> rows(std::string const& sql) const;
    // The first column of the first row; unreadable when there is none.
    std::string value(std::string const& sql) const;
    std::uint64_t number(std::string const& sql) const;
    // The bytes its tables and indexes take: its pages but the free ones.
    std::uint64_t bytes() const;
    // Runs statements that change the store.
    void change(std::string const& sql);

private:
    [[noreturn]] void prv_fail(std::string const& what) const;

    std::string m_path;
    sqlite3* m_db = nullptr;
};

}  // namespace pav::testing::sim

#endif
