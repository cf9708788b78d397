// The scene check of names: a PIN drawn where the core's store names its person, read from a real
// SQLite file holding the store's tables of users, PINs, contacts and profile.
#include "testing/Process.h"
#include "testing/TempDir.h"
#include "testing/phone/StoredNames.h"
#include "testing/phone/UiScene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <exception>
#include <thread>

#include <sys/wait.h>

#include <string>
#include <vector>

namespace pav::testing::phone {
namespace {

// Cy named herself; 3e23e816 did not (its display name is its PIN); Di has a nickname; the own
// user is Al.
char const* const st_store =
    "create table Users (UserId integer primary key, DisplayName text not null, Nickname text not null);"
    "create table UserPins (UserId integer not null, Pin text not null primary key);"
    "create table Contacts (ContactId integer primary key, UserId integer not null);"
    "create table Profile (Pin text not null, UserId integer not null);"
    "insert into Users values (0, 'Al', ''), (1, 'Cy', ''), (2, '3e23e816', ''), (3, 'Dee Dee', 'Di'), (4, 'Ed', '');"
    "insert into UserPins values (0, 'ca978112'), (1, '2e7d2c03'), (2, '3e23e816'), (3, '18ac3e73'), (4, '3f79bb7b');"
    "insert into Contacts (UserId) values (1), (2), (3);"
    "insert into Profile values ('ca978112', 0);";

class StoredNamesTest : public ::testing::Test {
protected:
    StoredNamesTest() { runProgram({"sqlite3", m_dir.file("master.db"), st_store}); }
    StoredNames names() const { return StoredNames::ofDatabase(m_dir.file("master.db")); }

    TempDir m_dir;
};

TEST_F(StoredNamesTest, ReadsTheNamesOfContactsAndTheOwnUser) {
    StoredNames const stored = names();
    ASSERT_TRUE(stored.valid());
    EXPECT_EQ(stored.nameOf("2E7D2C03"), "Cy");
    EXPECT_EQ(stored.nameOf("3e23e816"), "") << "a display name that is the PIN is no name";
    EXPECT_EQ(stored.nameOf("18ac3e73"), "Di") << "the nickname first";
    EXPECT_EQ(stored.nameOf("ca978112"), "Al");
    EXPECT_EQ(stored.nameOf("3f79bb7b"), "") << "a user who is no contact";
}

// A running core keeps its store under an exclusive lock: the names are read from a copy taken
// while it is held, and the holder goes on afterwards.
TEST_F(StoredNamesTest, ReadsAStoreAnotherProcessHoldsLocked) {
    std::string const store = m_dir.file("master.db");
    // The probe below may read while the holder writes: the holder waits for it, as a core waits
    // for a reader, rather than give up its write (and never take its lock).
    pid_t const holder =
        spawn("/usr/bin/sqlite3",
              {store, ".timeout 60000", "pragma locking_mode = exclusive;", "pragma journal_mode = truncate;",
               "update Users set DisplayName = 'Cyd' where UserId = 1;", ".shell sleep 60"},
              {"PATH=/usr/bin:/bin"}, m_dir.file("holder.out"));
    ASSERT_GT(holder, 0);
    auto const locked = [&] {
        try {
            runProgram({"sqlite3", "-readonly", store, "select count(*) from Users;"});
            return false;
        } catch (std::exception const&) {
            return true;
        }
    };
    // The budget is for a hang, not the machine's speed.
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!locked() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(locked()) << "the holder never took its lock";
    StoredNames const stored = names();
    ASSERT_TRUE(stored.valid());
    EXPECT_EQ(stored.nameOf("2e7d2c03"), "Cyd") << "what the holder committed";
    EXPECT_EQ(stored.nameOf("18ac3e73"), "Di");
    std::string stat = readWhole("/proc/" + std::to_string(holder) + "/stat");
    EXPECT_NE(stat.substr(stat.rfind(')') + 2, 1), "T") << "the holder was left stopped";
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
}

TEST_F(StoredNamesTest, AStoreThatCannotBeReadIsNoneValid) {
    EXPECT_FALSE(StoredNames::ofDatabase(m_dir.file("absent/master.db")).valid());
}

TEST_F(StoredNamesTest, FindsAPersonNamedByThePinAlone) {
    struct Case {
        char const* drawn;
        bool fault;
    };
    Case const cases[] = {
        {"2E7D2C03 was added", true},
        {"2e7d2c03 was added", true},
        {"Cy was added", false},
        {"2E7D2C03 changed display name to Cy.", false},  // both: the name is there
        {"3E23E816 was added", false},                    // no name in the store
        {"Blocked 18AC3E73", true},
        {"Di is now a contact.", false},
        {"CA978112", true},        // the own user, named Al
        {"PIN 2E7D2C035", false},  // another, longer code
        {"Chat with X2E7D2C03", false},
        {"2e7d2c03@example.org", false},  // an address, not a name
        {"picture 2e7d2c03.png", false},
    };
    StoredNames const stored = names();
    for (Case const& each : cases)
        EXPECT_EQ(!stored.pinsDrawnForNames("toast", {each.drawn}).empty(), each.fault) << each.drawn;
}

// The planted scene: each place of it is checked on its own, the front as a whole.
TEST_F(StoredNamesTest, ChecksEachToastRowAndTheFront) {
    UiScene const scene(R"({"tabs":[{"title":"Contacts","objectName":"contactsTab","active":true}],
        "panes":[{"tab":"Contacts","pages":[{"class":"Page","objectName":"profilePage",
            "texts":["Cy","PIN: 2E7D2C03","Show"]}]}],
        "lists":[{"rows":[["Cy","2e7d2c03"],["18AC3E73","Online"],["3E23E816"]]}],
        "toasts":["2E7D2C03 was added","Cy was added"]})");
    ASSERT_TRUE(scene.valid());
    auto const faults = names().pinsDrawnForNames(scene);
    ASSERT_EQ(faults.size(), 2u) << ::testing::PrintToString(faults);
    EXPECT_EQ(faults[0], "toast draws the PIN 2e7d2c03 where the store names it \"Cy\": 2E7D2C03 was added");
    EXPECT_EQ(faults[1], "row draws the PIN 18ac3e73 where the store names it \"Di\": 18AC3E73 | Online");
}

// The barcode sheet and a recipient typed as a PIN show the PIN for what it is.
TEST_F(StoredNamesTest, APinShownAsAPinNamesNoOne) {
    StoredNames const stored = names();
    EXPECT_EQ(stored.pinsDrawnForNames("front", {"My PAV Barcode", "PIN", "CA978112"}), std::vector<std::string>());
    EXPECT_EQ(stored.pinsDrawnForNames("front", {"Invite to PAV", "PIN: 2E7D2C03"}), std::vector<std::string>());
    EXPECT_EQ(stored.pinsDrawnForNames("front", {"PIN", "Status", "CA978112"}).size(), 1u);
    EXPECT_EQ(stored.pinsDrawnForNames("front", {"PIN: 2E7D2C03 was added"}).size(), 1u);
}

TEST_F(StoredNamesTest, AFrontWithoutTheNameIsAFault) {
    UiScene const scene(R"({"sheets":[{"class":"Sheet","texts":["Banner","ca978112"]}]})");
    auto const faults = names().pinsDrawnForNames(scene);
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    EXPECT_EQ(faults[0], "front draws the PIN ca978112 where the store names it \"Al\": Banner | ca978112");
}

}  // namespace
}  // namespace pav::testing::phone
