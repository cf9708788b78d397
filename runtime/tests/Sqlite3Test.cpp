#include "runtime/db/Sqlite3.h"
#include "runtime/db/exceptions.h"

#include "platform/slog/SlogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

TEST(Sqlite3Test, SetsUpAndShutsDownTheLibrary) {
    pav::testing::TempDir dir;
    zel::slog::SlogCapture capture;
    {
        orv::db::Sqlite3 library{dir.path()};
        ASSERT_NE(nullptr, sqlite3_temp_directory);
        EXPECT_EQ(dir.str(), sqlite3_temp_directory);
        EXPECT_EQ(65536, sqlite3_soft_heap_limit64(-1));
    }
    EXPECT_EQ(nullptr, sqlite3_temp_directory);
    auto texts = capture.texts();
    std::vector<std::string> expected = {
        "orv::db::Sqlite3: Initializing...",
        "orv::db::Sqlite3: Configuring scratch space using directory \"" + dir.str() + "\"",
        "orv::db::Sqlite3: Soft heap limit set to 65536 bytes",
        std::string("orv::db::Sqlite3: Initialization complete for SQLite v") + sqlite3_libversion() + ".",
        "orv::db::Sqlite3: Shutting down.",
    };
    EXPECT_EQ(expected, texts);
}

TEST(Sqlite3Test, RefusesAScratchDirectoryThatIsAlreadySet) {
    // Not through SQLite's allocator: that would initialise the library.
    static char st_elsewhere[] = "/elsewhere";
    sqlite3_temp_directory = st_elsewhere;
    try {
        orv::db::Sqlite3 library{boost::filesystem::path("/tmp")};
        ADD_FAILURE();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ("orv::db::db_error: SQLite3 temp dir already set", e.what());
    }
    // The library was shut down again (which also forgets the directory), so it can be set up afresh.
    sqlite3_temp_directory = nullptr;
    orv::db::Sqlite3 again;
}

TEST(Sqlite3Test, ConfigurationFailsWhileAnotherInstanceLives) {
    orv::db::Sqlite3 first;
    try {
        orv::db::Sqlite3 second;
        ADD_FAILURE();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ("orv::db::db_error: Error during configuration", e.what());
    }
}
