// A private folder for one test, removed with its content afterwards.
#ifndef PAV_TESTING_TEMPDIR_H
#define PAV_TESTING_TEMPDIR_H

#include <boost/filesystem/operations.hpp>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace pav::testing {

class TempDir {
public:
    TempDir() {
        // Memory-backed when there is one: database tests sync their files after every statement.
        boost::filesystem::path base = boost::filesystem::is_directory("/dev/shm")
                                           ? boost::filesystem::path("/dev/shm")
                                           : boost::filesystem::temp_directory_path();
        std::string pattern = (base / "pav-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempDir() {
        boost::system::error_code ignored;
        boost::filesystem::remove_all(m_path, ignored);
    }
    TempDir(TempDir const&) = delete;
    TempDir& operator=(TempDir const&) = delete;

    boost::filesystem::path const& path() const { return m_path; }
    std::string str() const { return m_path.string(); }
    std::string file(std::string const& name) const { return (m_path / name).string(); }

private:
    boost::filesystem::path m_path;
};

}  // namespace pav::testing

#endif
