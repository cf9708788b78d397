// A private folder for one test, removed afterwards.
#ifndef PAV_CORE_TESTS_TEMPDIR_H
#define PAV_CORE_TESTS_TEMPDIR_H

#include <boost/filesystem/operations.hpp>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace pav::test {

class TempDir {
public:
    TempDir() {
        // Memory-backed when there is one: the version scripts sync the file after every statement.
        boost::filesystem::path base = boost::filesystem::is_directory("/dev/shm")
                                           ? boost::filesystem::path("/dev/shm")
                                           : boost::filesystem::temp_directory_path();
        std::string pattern = (base / "pavcore-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_path = pattern;
    }
    ~TempDir() {
        boost::system::error_code ignored;
        boost::filesystem::remove_all(m_path, ignored);
    }
    TempDir(TempDir const&) = delete;
    TempDir& operator=(TempDir const&) = delete;

    boost::filesystem::path const& path() const { return m_path; }
    std::string file(std::string const& name) const { return (m_path / name).string(); }

private:
    boost::filesystem::path m_path;
};

}  // namespace pav::test

#endif
