// A copy of a store a running service holds: its store is private (the service keeps an exclusive
// lock from its first write), so no other process may read it in place. The processes holding the
// file open are stopped while the file and its journal are copied, which leaves the copy as a
// crash at that moment would; SQLite recovers it on opening.
#ifndef PAV_TESTING_PHONE_STORECOPY_H
#define PAV_TESTING_PHONE_STORECOPY_H

#include <string>

namespace pav::testing::phone {

class StoreCopy {
public:
    // Copies the store at that path into a folder of its own; throws std::runtime_error when it
    // cannot.
    explicit StoreCopy(std::string const& database);
    ~StoreCopy();
    StoreCopy(StoreCopy const&) = delete;
    StoreCopy& operator=(StoreCopy const&) = delete;

    std::string const& path() const { return m_path; }

private:
    std::string m_folder;
    std::string m_path;
};

}  // namespace pav::testing::phone

#endif
