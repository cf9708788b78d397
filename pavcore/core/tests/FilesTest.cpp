#include "pavcore/core/data/files.h"
#include "pavcore/core/tests/MasterDbFixture.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/os/Permissions.h"

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>

#include <sys/stat.h>
#include <cstdlib>
#include <set>

namespace fs = boost::filesystem;

namespace pav::test {
namespace {

unsigned modeOf(fs::path const& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

void touch(fs::path const& path) { fs::ofstream(path) << "x"; }

std::set<std::string> entries(fs::path const& directory) {
    std::set<std::string> names;
    for (fs::directory_iterator it(directory), end; it != end; ++it) names.insert(it->path().filename().string());
    return names;
}

orv::os::Permissions const mode(unsigned bits) { return orv::os::Permissions(bits, UINT32_MAX, UINT32_MAX); }

class FilesTest : public MasterDbFixture {};

TEST_F(FilesTest, recreateDirectoryReplacesWhatIsThere) {
    fs::path const file = m_dir.path() / "file";
    touch(file);
    data::files::recreateDirectory(file, mode(0711));
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(modeOf(file), 0711u);

    fs::path const full = m_dir.path() / "full";
    fs::create_directories(full / "sub");
    touch(full / "sub" / "a");
    data::files::recreateDirectory(full.string() + "/", mode(0700));
    EXPECT_TRUE(entries(full).empty());
    EXPECT_EQ(modeOf(full), 0700u);

    fs::path const missing = m_dir.path() / "missing";
    data::files::recreateDirectory(missing, mode(0750));
    EXPECT_TRUE(fs::is_directory(missing));
    EXPECT_EQ(modeOf(missing), 0750u);  // whatever the umask
}

TEST_F(FilesTest, recreateDirectoryFailsWithoutParent) {
    zel::slog::SlogCapture capture;
    try {
        data::files::recreateDirectory(m_dir.path() / "no" / "parent", mode(0700));
        FAIL();
    } catch (fs::filesystem_error const& e) {
        EXPECT_NE(std::string(e.what()).find("Can't create channels data directory"), std::string::npos);
        EXPECT_EQ(e.code().value(), ENOENT);
    }
    EXPECT_TRUE(capture.contains("pav::data::files: Can't create channels data directory="));
}

TEST_F(FilesTest, neverRemovesRootOrHome) {
    fs::path const home = m_dir.path() / "home";
    fs::create_directories(home);
    touch(home / "precious");
    std::string const savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", home.c_str(), 1);
    for (fs::path const& path :
         {fs::path("/"), fs::path("/./"), home, fs::path(home.string() + "/"), fs::path(home.string() + "/x/..")}) {
        SCOPED_TRACE(path.string());
        EXPECT_THROW(data::files::recreateDirectory(path, mode(0700)), fs::filesystem_error);
    }
    EXPECT_THROW(data::files::recreateDirectory(home / ".." / "home", mode(0700)), fs::filesystem_error);
    open();
    data::files::removeOrphans(*m_master, "Categories", "CategoryId", home);
    data::files::removeOrphans(*m_master, "Categories", "CategoryId", "/");
    ::setenv("HOME", savedHome.c_str(), 1);
    EXPECT_TRUE(fs::exists(home / "precious"));
}

TEST_F(FilesTest, createAutoReceiveDirectoryKeepsContent) {
    fs::path const directory = m_dir.path() / "auto";
    fs::create_directories(directory);
    touch(directory / "received.jpg");
    data::files::createAutoReceiveDirectory(directory, mode(0750));
    EXPECT_EQ(entries(directory), std::set<std::string>{"received.jpg"});
    EXPECT_EQ(modeOf(directory), 0750u);

    fs::path const file = m_dir.path() / "plain";
    touch(file);
    data::files::createAutoReceiveDirectory(file, mode(0700));
    EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(FilesTest, removeOrphansKeepsTheRowsEntries) {
    open();
    exec("insert into Categories (CategoryId, Name, IsDefault) values (5, 'a', 0), (17, 'b', 0)");
    fs::path const directory = m_dir.path() / "data";
    fs::create_directories(directory / "5");
    fs::create_directories(directory / "6" / "deep");
    touch(directory / "17");
    touch(directory / "abc");
    touch(directory / "5.jpg");
    touch(directory / "+6");
    zel::slog::SlogCapture capture;
    data::files::removeOrphans(*m_master, "Categories", "CategoryId", directory);
    EXPECT_EQ(entries(directory), (std::set<std::string>{"5", "17"}));
    EXPECT_TRUE(
        capture.contains("pav::data::files: Removing orphaned Categories directory=" + (directory / "abc").string()));
}

TEST_F(FilesTest, removeOrphansLogsAndReturns) {
    open();
    fs::path const directory = m_dir.path() / "data";
    fs::create_directories(directory);
    touch(directory / "1");
    zel::slog::SlogCapture capture;
    data::files::removeOrphans(*m_master, "NoSuchTable", "Id", directory);
    EXPECT_TRUE(capture.contains("pav::data::files: Error retrieving all NoSuchTable ids: "));
    data::files::removeOrphans(*m_master, "Categories; drop table Users", "CategoryId", directory);
    EXPECT_EQ(entries(directory), std::set<std::string>{"1"});
    EXPECT_EQ(number("select count(*) from Users"), 1);
    data::files::removeOrphans(*m_master, "Categories", "CategoryId", directory / "missing");
    EXPECT_TRUE(capture.contains("pav::data::files: Can't check for orphan Categories files or directories: "));
}

TEST(FilesNames, hashName) {
    // SHA-1 of "abc" begins a9 99 3e 36; of the fox sentence 2f d4 e1 c6.
    EXPECT_EQ(data::files::hashName("abc"), "-1449574858");
    EXPECT_EQ(data::files::hashName("The quick brown fox jumps over the lazy dog"), "802480582");
    EXPECT_EQ(data::files::hashName(""), "-633756690");
}

TEST(FilesNames, generateHandle) {
    // Oracle: printf '1/2' | openssl dgst -sha256 -binary | base64
    std::string handle;
    EXPECT_TRUE(data::files::generateHandle(1, 2, handle));
    EXPECT_EQ(handle, "2TmSbwVESw9ElfuWKey/qA2ZqOwaINBoAMpaPV9P0nY=");
    std::string appended = "h:";
    EXPECT_TRUE(data::files::generateHandle(-5, 9000000000LL, appended));
    EXPECT_EQ(appended, "h:UwJtsgS5XKFC+tJouE4Sl8EPhJW4mpUeQVLdZTIpIPQ=");
}

}  // namespace
}  // namespace pav::test
