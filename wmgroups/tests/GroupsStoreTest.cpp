// The groups store on a real database file: groups with their tables, keys and owner rows, the
// table-id cache, records and the special queries, members, contacts and indicators. The sqlite3
// shell reads the file afterwards as the oracle.
#include "platform/slog/SlogCapture.h"
#include "runtime/db/Executor.h"
#include "runtime/db/Statement.h"
#include "runtime/db/Transaction.h"
#include "runtime/io/Clock.h"
#include "wmgroups/crypto/GroupCrypto.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/tests/DatabaseManagerTestPeer.h"
#include "wmgroups/tests/GroupsDbFixture.h"
#include "wmgroups/tests/LogCapture.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/print.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <sstream>

namespace tuq::database {
namespace {

using Bytes = std::vector<std::uint8_t>;
using orv::pin::Pin;

std::string const st_own = "2a3b4c5d";
std::string const st_peer = "1234abcd";
std::string const st_other = "0badf00d";

struct Sent {
    std::uint32_t groupId;
    std::string table;
    std::string key;
    utils::PinSet destinations;
};

struct Emitted {
    std::uint32_t kind;
    Pin pin;
    std::string name;
};

class GroupsStoreTest : public test::GroupsDbFixture {
protected:
    void SetUp() override { openWith(); }

    DatabaseManager& openWith() {
        m_manager.reset();
        DatabaseManager::Collaborators collaborators;
        collaborators.photosDirectory = m_dir.file("photos");
        collaborators.recordSender = [this](std::uint32_t groupId, std::string const& table, Record const& record, bool,
                                            utils::PinSet const& to) {
            m_sent.push_back({groupId, table, record.key, to});
        };
        collaborators.splatClearer = [this](boost::optional<std::string> const& uri) {
            m_cleared.push_back(uri.value_or(""));
            return true;
        };
        collaborators.metricsEmitter = [this](std::uint32_t kind, Pin const& pin, std::string const& name,
                                              boost::optional<std::string> const&) {
            m_emitted.push_back({kind, pin, name});
        };
        collaborators.randomBytes = [this](std::size_t count, Bytes& out) {
            if (m_randomFails) return false;
            out.assign(m_random.begin(), m_random.begin() + static_cast<std::ptrdiff_t>(count));
            return true;
        };
        m_manager = std::make_unique<DatabaseManager>(
            m_library, m_profile, path(), false, orv::io::Clock([this] { return m_now; }),
            orv::os::Permissions(0600, UINT32_MAX, UINT32_MAX), std::move(collaborators));
        return *m_manager;
    }

    // Runs SQL on the manager's own connection (the file is held exclusively).
    void exec(std::string const& sql) {
        orv::db::Statement statement(db().database(), sql);
        orv::db::Executor(statement).run();
    }

    std::unique_ptr<data::Group> group(std::string const& name = "Team") {
        auto made = db().createGroup(name, "about", 0);
        EXPECT_TRUE(made);
        return made;
    }

    void put(std::uint32_t groupId, std::string const& table, Record record) {
        std::uint32_t tableId = 0;
        ASSERT_TRUE(db().findTableId(groupId, table, tableId)) << table;
        ASSERT_TRUE(tuq::database::DatabaseManagerTestPeer(db()).createRecord(groupId, tableId, record))
            << table << " " << record.key;
    }

    std::string rowsOf(std::uint32_t groupId) {
        std::string const id = std::to_string(groupId);
        return tool("select count(*) from Groups where Id=" + id +
                    "; select count(*) from TUQTableIndex where GroupId=" + id +
                    "; select count(*) from TUQRecords where GroupId=" + id + ";");
    }

    Bytes m_random{0, 1, 63, 62, 26, 52, 255};
    bool m_randomFails = false;
    std::vector<Sent> m_sent;
    std::vector<std::string> m_cleared;
    std::vector<Emitted> m_emitted;
};

TEST_F(GroupsStoreTest, CreateGroupStoresTablesKeysAndOwnerRowsTogether) {
    auto records = DatabaseManager::ownerRecords(st_own);
    Bytes const signingPrivate = *records[0].record.getByteArray();
    test::LogCapture log;
    auto made = db().createGroup("Team", "about", 0, std::move(records));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->uniqueName, "Team~AB_-a0_");
    EXPECT_EQ(made->displayName, "Team");
    EXPECT_EQ(made->uri, "tuqpim://group/" + std::to_string(made->id));
    EXPECT_TRUE(log.contains("TUQ::database::DatabaseManager group id=" + std::to_string(made->id) + " created"));

    auto key = db().getMemberKey(made->id, Pin(st_own));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->verificationKey.size(), crypto::PUBLIC_KEY_SIZE);
    EXPECT_EQ(key->encryptionKey.size(), crypto::PUBLIC_KEY_SIZE);
    Bytes readBack;
    ASSERT_TRUE(db().readMemberPrivateVerificationKey(made->id, readBack));
    EXPECT_EQ(readBack, signingPrivate);
    // The stored pair signs and verifies: the record holds the matching private key.
    Bytes signature;
    ASSERT_TRUE(crypto::sign(readBack, Bytes{1, 2, 3}, signature));
    EXPECT_TRUE(crypto::verify(key->verificationKey, Bytes{1, 2, 3}, signature));
    EXPECT_TRUE(db().isMemberAdmin(made->id, Pin(st_own)));
    EXPECT_EQ(db().getSelfJoinTimeForGroup(made->id), m_now);

    std::ostringstream hex;
    hex << utils::hexBytes(signingPrivate);
    for (auto const& line : log.lines()) EXPECT_EQ(line.find(hex.str()), std::string::npos) << line;

    close();
    struct stat info {};
    ASSERT_EQ(::stat(path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::string const id = std::to_string(made->id);
    EXPECT_EQ(
        tool("select Name from TUQTableIndex where GroupId=" + id + " and Name not like '~Metadata:%' order by rowid;"),
        "~Admin\n~GroupMembers\nMemberInfo\nStatusMessage\nServer\nINBOX:V:0\nPHOTOS:C\nPHOTOS:P\nPHOTOS:S\n"
        "PHOTOS:V\nPHOTOS:O\nCal:\n#DATA\n#HELLO\n#SPLAT\n#PHOTO:FAVORITES\n#UPDATES\n#JOINTIME\n");
    EXPECT_EQ(tool("select TableId, Key, PinAuthor, Time from TUQRecords where GroupId=" + id +
                   " and TableId in (3, 4) order by TableId;"),
              "3|.Admin-" + st_own + "|" + st_own + "|1000000000\n4|" + st_own + "|" + st_own + "|1000000000\n");
    // Member keys: 0x01, length 67, key, 0x02, length 67, key.
    EXPECT_EQ(tool("select hex(substr(cast(Value as blob), 2, 2)), hex(substr(cast(Value as blob), 71, 2)), "
                   "length(cast(Value as blob)) from TUQRecords where "
                   "GroupId=" +
                   id + " and TableId=4;"),
              "0143|0243|139\n");
}

TEST_F(GroupsStoreTest, DisplayNamesAreMadeUniqueAndUniqueNamesTakeTheRandomSuffix) {
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) names.push_back(group("Team")->displayName);
    EXPECT_EQ(names, (std::vector<std::string>{"Team", "Team (2)", "Team (3)", "Team (4)"}));
    m_random = {10, 11, 12, 13, 14, 15, 64 + 16};
    EXPECT_EQ(group("Team")->uniqueName, "Team~KLMNOPQ");
    // Wildcards in a name match only themselves.
    group("a_b (2)");
    group("axb");
    EXPECT_EQ(db().generateUniqueDisplayName("a_b~x"), "a_b");
    EXPECT_EQ(db().generateUniqueDisplayName("axb"), "axb (2)");
    EXPECT_EQ(db().generateUniqueDisplayName("NoTilde"), "NoTilde");
}

TEST_F(GroupsStoreTest, FailedCreationLeavesNoRowOfTheGroup) {
    m_randomFails = true;
    EXPECT_THROW(db().createGroup("Team", "about", 0), utils::group_error);
    m_randomFails = false;
    EXPECT_THROW(DatabaseManager::ownerRecords(st_own, [] { return std::unique_ptr<crypto::PublicPrivateKeyPair>(); }),
                 utils::group_error);
    int calls = 0;
    EXPECT_THROW(DatabaseManager::ownerRecords(st_own,
                                               [&calls] {
                                                   return ++calls == 1
                                                              ? crypto::generateKeyPair()
                                                              : std::unique_ptr<crypto::PublicPrivateKeyPair>();
                                               }),
                 utils::group_error);

    // A statement failing half-way through the tables rolls everything back.
    exec(
        "create trigger failUpdates before insert on TUQTableIndex when new.Name = '#UPDATES' begin select "
        "raise(abort, 'injected'); end;");
    {
        test::LogCapture log;
        EXPECT_FALSE(db().createGroup("Team", "about", 0, DatabaseManager::ownerRecords(st_own)));
        EXPECT_TRUE(log.contains("TUQ::database::DatabaseManager::createGroup error: "));
        EXPECT_FALSE(db().createGroupFromUniqueName("Team~ABCDEFG", "about", 0, boost::none));
        EXPECT_TRUE(log.contains("TUQ::database::DatabaseManager::createGroupFromUniqueName error: "));
    }
    exec("drop trigger failUpdates;");
    // The next group may take the rolled-back id; its tables are found afresh and it holds exactly
    // what a group made on a clean file holds.
    auto made = group("Team");
    ASSERT_TRUE(made);
    std::uint32_t tableId = 0;
    EXPECT_TRUE(db().findTableId(made->id, "#UPDATES", tableId));
    auto reference = group("Reference");
    close();
    EXPECT_EQ(tool("select count(*) from Groups;"), "2\n");
    EXPECT_EQ(rowsOf(made->id), rowsOf(reference->id));
    EXPECT_EQ(tool("select count(*) from TUQRecords where TableId in (3, 4);"), "0\n");
}

TEST_F(GroupsStoreTest, CreateFromUniqueNameTakesTheBaseBeforeTheLastTilde) {
    auto made = db().createGroupFromUniqueName("Club~x~ABCDEFG", "d", 3, boost::none);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->displayName, "Club~x");
    EXPECT_EQ(made->availability, 3);
    EXPECT_EQ(db().createGroupFromUniqueName("Club~QQQ", "d", 0, boost::none)->displayName, "Club");
    EXPECT_EQ(db().createGroupFromUniqueName("Club~SSS", "d", 0, boost::none)->displayName, "Club (2)");
    EXPECT_EQ(db().createGroupFromUniqueName("Club~RRR", "d", 0, std::string("Mine"))->displayName, "Mine");
    ASSERT_TRUE(db().getGroup("Club~x~ABCDEFG"));
    EXPECT_EQ(db().getGroup("Club~x~ABCDEFG")->id, made->id);
    EXPECT_EQ(db().getNumberOfGroups(), 4u);
    EXPECT_EQ(*db().getGroupName(made->id), "Club~x");
    ASSERT_TRUE(db().updateGroup(made->id, std::string("new"), boost::none));
    EXPECT_TRUE(db().updateGroup(made->id, boost::none, boost::none));
    EXPECT_EQ(db().getGroup(made->id)->description, "new");
    EXPECT_EQ(db().getGroup(made->id)->availability, 3);
}

// Each operation on something missing or refused: its result, its log line, and nothing written.
TEST_F(GroupsStoreTest, EdgeCasesGiveTheirFailureValueAndLogLine) {
    auto made = group();
    std::uint32_t const id = made->id;
    data::Contact const peer("", Pin(st_peer), boost::none, boost::none, false);
    ASSERT_TRUE(db().addGroupMemberKey(*made, peer));
    struct Case {
        char const* what;
        std::function<bool()> failed;
        char const* line;  // empty: no line expected of the operation
    };
    std::vector<Case> const cases = {
        {"missing group by id", [&] { return !db().getGroup(99); }, "::getGroup Cannot find group with id=99"},
        {"missing group by name", [&] { return !db().getGroup(std::string("Nope")); },
         "::getGroup Cannot find group with name=Nope"},
        {"missing group name", [&] { return !db().getGroupName(99); }, "::readGroup Cannot find group id=99"},
        {"duplicate member", [&] { return !db().addGroupMemberKey(*made, peer); }, "::addGroupMemberKey error: "},
        {"empty display name", [&] { return !db().createGroupFromUniqueName("~ABCDEFG", "d", 0, boost::none); },
         "::createGroupFromUniqueName - couldn't generate unique display name from unique name ~ABCDEFG"},
        {"unknown table record", [&] { return !db().getRecord(id, "NoSuch", "k"); },
         "::getRecord: cannot find record with groupId=1 tableName=NoSuch key=k"},
        {"unknown table id",
         [&] {
             std::uint32_t tableId = 7;
             return !db().findTableId(id, "NoSuch", tableId) && tableId == 7;
         },
         "::findTableId: Unable to find table id with groupId=1 and tableName=NoSuch. Error: "},
        {"unknown table name",
         [&] {
             std::string name;
             return !db().findTableName(id, 400, name);
         },
         "::findTableName: Cannot find table name for groupId=1 and tableId=400"},
        {"clear unknown table", [&] { return !db().clearGroupTable(id, std::string("NoSuch")); }, ""},
        {"delete unknown table", [&] { return !db().deleteGroupTable(id, "NoSuch"); }, ""},
        {"unknown table size", [&] { return db().getTableSize(id, 400) == 0; }, ""},
        {"missing record key", [&] { return !db().getRecord(id, 4u, "ffffffff"); },
         "::getRecord: cannot find record with groupId=1 tableId=4 key=ffffffff"},
        {"zero PIN member", [&] { return !db().isMemberInGroup(id, Pin(), false); }, "::isMemberInGroup pin=0!"},
        {"zero PIN contact", [&] { return !db().getContact(Pin()); }, ""},
        {"missing member key", [&] { return !db().getMemberKey(id, Pin(st_other)); },
         "::getMemberKey cannot load member key for pin=0badf00d in group 1 "},
        {"missing signing key",
         [&] {
             Bytes out{9};
             return !db().readMemberPrivateVerificationKey(id, out) && out.empty();
         },
         "::readMemberPrivateVerificationKey could not load private verification key for group 1 "},
        {"server id unknown", [&] { return !db().getGroupByServerId("srv"); },
         "::getGroupByServerId: Cannot find group with ServerGroupId=srv"},
        {"missing join time", [&] { return db().getLatestGroupUpdateTimestamp(id) == 0; },
         "Unable to find our own group join time"},
        {"update missing invitation",
         [&] {
             data::GroupInvitationData invitation("G", "", st_peer, 77, "", "", boost::none, 0, {}, "", false,
                                                  utils::Uri(), 1, true, 0, false, false, false, 0);
             return !db().updateGroupInvitation(invitation);
         },
         "::updateGroupInvitation error: orv::db::db_error: Cannot find invitation"},
    };
    for (auto const& c : cases) {
        close();
        std::string const before = tool(
            "select count(*) from Groups; select count(*) from TUQTableIndex; select "
            "count(*), sum(Time) from TUQRecords; select count(*) from GroupInvitations;");
        openWith();
        made = db().getGroup(id);
        test::LogCapture log;
        EXPECT_TRUE(c.failed()) << c.what;
        if (*c.line) {
            EXPECT_TRUE(log.contains(c.line)) << c.what;
        }
        close();
        EXPECT_EQ(tool("select count(*) from Groups; select count(*) from TUQTableIndex; select count(*), sum(Time) "
                       "from TUQRecords; select count(*) from GroupInvitations;"),
                  before)
            << c.what;
        openWith();
        made = db().getGroup(id);
    }
}

TEST_F(GroupsStoreTest, RecordsTakeTimeAndPinsAndKeepThePrimaryKey) {
    auto made = group();
    std::uint32_t tableId = 0;
    ASSERT_TRUE(db().findTableId(made->id, "Server", tableId));
    Record first("k", std::string("v1"));
    ASSERT_TRUE(tuq::database::DatabaseManagerTestPeer(db()).createRecord(made->id, tableId, first));
    EXPECT_EQ(first.time, m_now);
    EXPECT_EQ(first.author, Pin(st_own));
    Record kept("t", std::string("x"));
    kept.time = 5;
    kept.creator = Pin(st_peer);
    ASSERT_TRUE(tuq::database::DatabaseManagerTestPeer(db()).createRecord(made->id, tableId, kept));
    EXPECT_EQ(kept.time, 5u);

    Record again("k", std::string("v2"));
    EXPECT_FALSE(tuq::database::DatabaseManagerTestPeer(db()).createRecord(made->id, tableId, again));
    Record absent("nope", std::string("v"));
    EXPECT_TRUE(tuq::database::DatabaseManagerTestPeer(db()).updateRecord(made->id, tableId, absent));
    Record changed("k", std::string("v3"));
    changed.time = 7;
    EXPECT_TRUE(tuq::database::DatabaseManagerTestPeer(db()).updateRecord(made->id, tableId, changed));
    EXPECT_EQ(*db().getRecord(made->id, "Server", "k")->m_string, "v3");
    EXPECT_EQ(db().findRecordCreatorPin(made->id, "Server", "t"), Pin(st_peer));
    EXPECT_EQ(db().findRecordCreatorPin(made->id, "NoSuch", "t"), Pin());
    EXPECT_EQ(db().getLatestMsgRecord(made->id, tableId)->key, "k");
    EXPECT_EQ(db().getTableSize(made->id, tableId), 2);
    ASSERT_TRUE(db().deleteExpiredMessages(made->id, tableId, 6));
    EXPECT_EQ(db().getTableSize(made->id, tableId), 1);
    ASSERT_TRUE(db().deleteOlderRecords(made->id, "Server", 8));
    EXPECT_EQ(db().getTableSize(made->id, tableId), 0);
    close();
    EXPECT_EQ(tool("select count(*) from TUQRecords where Key in ('k', 'nope', 't');"), "0\n");
}

TEST_F(GroupsStoreTest, TheNewestRecordOfATableIsTheFirstKeyOfItsNewestTime) {
    auto made = group();
    std::uint32_t tableId = 0;
    ASSERT_TRUE(db().findTableId(made->id, "Server", tableId));
    for (auto const& [key, time] :
         {std::pair<char const*, std::uint64_t>{"m", 5}, {"z", 9}, {"b", 9}, {"k", 9}, {"a", 3}}) {
        Record record(key, std::string("v"));
        record.time = time;
        ASSERT_TRUE(tuq::database::DatabaseManagerTestPeer(db()).createRecord(made->id, tableId, record));
    }
    EXPECT_EQ(db().getLatestMsgRecord(made->id, tableId)->key, "b");
}

TEST_F(GroupsStoreTest, FixedTablesStayOutOfTheCacheAndDeletedTablesLeaveIt) {
    auto made = group();
    test::LogCapture log;
    std::uint32_t tableId = 0;
    for (auto const& [name, id] : std::vector<std::pair<std::string, std::uint32_t>>{
             {"MemberInfo", 1}, {"~Admin", 3}, {"~GroupMembers", 4}, {"#SPLAT", 5}}) {
        ASSERT_TRUE(db().findTableId(77, name, tableId)) << name;
        EXPECT_EQ(tableId, id);
    }
    EXPECT_FALSE(log.contains("::prv_cacheTableId group 77"));

    auto table = db().createTable(made->id, "Lists:x", true);
    ASSERT_TRUE(table);
    EXPECT_TRUE(db().tableExists(made->id, "Lists:x"));
    put(made->id, "Lists:x", Record("item", std::string("a")));
    SharedDatabase::TableList like;
    ASSERT_TRUE(db().findTablesLike(made->id, "Lists:%", like));
    ASSERT_EQ(like.size(), 1u);
    EXPECT_EQ(like[0].second, table->tableId());
    ASSERT_TRUE(db().deleteGroupTable(made->id, "Lists:x"));
    EXPECT_FALSE(db().tableExists(made->id, "Lists:x"));
    EXPECT_FALSE(db().findTableId(made->id, "Lists:x", tableId));
    EXPECT_FALSE(db().getTable(made->id, "Lists:x"));
    close();
    EXPECT_EQ(tool("select count(*) from TUQRecords where Key='item';"), "0\n");
}

TEST_F(GroupsStoreTest, RegistrationIdsAreEightBytesBigEndian) {
    auto made = group();
    put(made->id, "MemberInfo", Record(st_peer + "/R", Bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}));
    put(made->id, "MemberInfo", Record(st_other + "/R", Bytes{0, 0, 0, 0, 0, 0, 1}));
    put(made->id, "MemberInfo", Record(st_own + "/N", std::string("me")));
    EXPECT_EQ(db().findPinByRegistrationId(made->id, 0x0102030405060708ull), Pin(st_peer));
    EXPECT_EQ(db().findPinByRegistrationId(made->id, 1), Pin());
    // The 7-byte value reads as 0.
    EXPECT_EQ(db().findPinByRegistrationId(made->id, 0), Pin(st_other));
    EXPECT_EQ(db().findPinByRegistrationId(99, 0x0102030405060708ull), Pin());
    close();
    EXPECT_EQ(tool("select hex(Value) from TUQRecords where Key='" + st_peer + "/R';"), "050102030405060708\n");
}

TEST_F(GroupsStoreTest, MemberKeyBlobsAreReadBackOrRefused) {
    auto made = group();
    Bytes const verification(67, 0xAB), encryption(67, 0xCD);
    put(made->id, "~GroupMembers", Record(st_peer, SharedDatabase::encodeMemberKeys(verification, encryption)));
    put(made->id, "~GroupMembers", Record(st_other, Bytes{0x01, 0x00, 0x02, 0x00}));
    put(made->id, "~GroupMembers", Record("00000001", Bytes{0x02, 0x00, 0x01, 0x00}));
    put(made->id, "~GroupMembers", Record("00000002", Bytes{0x01, 0x05, 0x01}));
    auto key = db().getMemberKey(made->id, Pin(st_peer));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->pin, Pin(st_peer));
    EXPECT_EQ(key->verificationKey, verification);
    EXPECT_EQ(key->encryptionKey, encryption);
    auto empty = db().getMemberKey(made->id, Pin(st_other));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->verificationKey.empty() && empty->encryptionKey.empty());
    test::LogCapture log;
    EXPECT_FALSE(db().getMemberKey(made->id, Pin("00000001")));
    EXPECT_TRUE(log.contains("::constructMemberKeys: Invalid verification key marker detected"));
    EXPECT_FALSE(db().getMemberKey(made->id, Pin("00000002")));
    EXPECT_TRUE(log.contains("::constructMemberKeys: Cannot read keys: "));
    std::map<Pin, std::shared_ptr<MemberKey>> keys;
    ASSERT_TRUE(db().getMemberKeys(made->id, keys));
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_TRUE(keys.count(Pin(st_peer)) && keys.count(Pin(st_other)));
}

TEST_F(GroupsStoreTest, MembersAdministratorsAndQuestionableMarks) {
    auto made = group();
    for (auto const& pin : {st_own, st_peer, st_other})
        ASSERT_TRUE(db().addGroupMemberKey(*made, data::Contact("", Pin(pin), boost::none, boost::none, false)));
    put(made->id, "~Admin", Record(".Admin-" + st_own, std::string()));
    put(made->id, "MemberInfo", Record(st_peer + "/R", Bytes(8, 1)));
    db().setGroupMemberQuestionable(made->id, Pin(st_other), true);
    db().setGroupMemberQuestionable(made->id, Pin(st_other), true);
    std::vector<data::GroupMember> members;
    ASSERT_TRUE(db().listGroupMembers(made->id, members));
    ASSERT_EQ(members.size(), 3u);
    for (auto const& member : members) {
        EXPECT_EQ(member.isAdmin, member.pin == Pin(st_own)) << member.pin;
        EXPECT_EQ(member.isQuestionable, member.pin == Pin(st_other)) << member.pin;
    }
    EXPECT_EQ(db().getNumAdmins(made->id), 1);
    EXPECT_TRUE(db().isMemberInGroup(made->id, Pin(st_peer), true));
    EXPECT_FALSE(db().isMemberInGroup(made->id, Pin(st_other), true));
    EXPECT_TRUE(db().isMemberInGroup(made->id, Pin(st_other), false));
    EXPECT_FALSE(db().isMemberInGroup(made->id, Pin("00000009"), false));
    utils::PinSet questionable;
    ASSERT_TRUE(db().getQuestionableGroupMembers(made->id, questionable));
    EXPECT_EQ(questionable, utils::PinSet{Pin(st_other)});
    close();
    EXPECT_EQ(tool("select GroupId, Pin from QuestionableGroupMembers;"), "1|" + st_other + "\n");
}

TEST_F(GroupsStoreTest, OneContactReadsAsInTheWholeList) {
    auto made = group("One");
    for (std::string const& pin : {st_peer, st_other})
        ASSERT_TRUE(db().addGroupMemberKey(*made, data::Contact("", Pin(pin), boost::none, boost::none, false)));
    put(made->id, "MemberInfo", Record(st_peer + "/N", std::string("Pat")));
    // A name kept under the PIN in capitals still belongs to its contact.
    put(made->id, "MemberInfo", Record("0BADF00D/N", std::string("Olly")));
    put(made->id, "MemberInfo", Record(st_other + "/A", Bytes{3}));
    db().updateContactOutOfCoverage(Pin(st_other), true);

    std::vector<data::Contact> all;
    ASSERT_TRUE(db().listContacts(all, boost::none, false));
    ASSERT_EQ(all.size(), 2u);
    for (data::Contact const& listed : all) {
        auto const one = db().getContact(listed.pin);
        ASSERT_TRUE(one) << listed.pin;
        std::string expected, got;
        listed.writeJson(expected);
        one->writeJson(got);
        EXPECT_EQ(got, expected);
    }
    EXPECT_EQ(db().getContact(Pin(st_other))->displayName, "Olly");
    EXPECT_FALSE(db().getContact(Pin("00000009")));
}

TEST_F(GroupsStoreTest, ContactsComeFromTheMembersOfAllGroups) {
    auto first = group("One");
    auto second = group("Two");
    for (auto const* made : {first.get(), second.get()})
        ASSERT_TRUE(db().addGroupMemberKey(*made, data::Contact("", Pin(st_peer), boost::none, boost::none, false)));
    put(first->id, "MemberInfo", Record(st_peer + "/N", std::string("Pat")));
    put(first->id, "MemberInfo", Record(st_peer + "/A", Bytes{1, 2}));
    put(second->id, "MemberInfo", Record(st_other + "/T", std::string("Temp")));
    db().updateContactOutOfCoverage(Pin(st_peer), true);

    std::vector<data::Contact> contacts;
    ASSERT_TRUE(db().listContacts(contacts, boost::none, false));
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].displayName, "Pat");
    EXPECT_TRUE(contacts[0].outOfCoverage);
    EXPECT_EQ(*contacts[0].avatar, m_dir.file("photos") + "/avatar/" + st_peer + ".jpg");
    contacts.clear();
    ASSERT_TRUE(db().listContacts(contacts, boost::none, true));
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(contacts[0].displayName, "Temp");

    EXPECT_EQ(db().getContact(Pin(st_peer))->displayName, "Pat");
    EXPECT_FALSE(db().getContact(Pin(st_other)));
    EXPECT_EQ(db().getContactNameFromPin(Pin(st_other)), st_other);
    Bytes avatar;
    db().getAvatarByPin(Pin(st_peer), avatar);
    EXPECT_EQ(avatar, (Bytes{1, 2}));
    EXPECT_TRUE(db().getContactOutOfCoverage(Pin(st_peer)));
    db().deleteContactOutOfCoverage(boost::none);
    EXPECT_FALSE(db().getContactOutOfCoverage(Pin(st_peer)));
}

TEST_F(GroupsStoreTest, DeletingAMemberRemovesItsRowsAndReportsALostContact) {
    auto made = group();
    ASSERT_TRUE(db().addGroupMemberKey(*made, data::Contact("", Pin(st_peer), boost::none, boost::none, false)));
    for (auto const& pin : {st_peer, st_other}) {
        put(made->id, "MemberInfo", Record(pin + "/N", std::string("Name ") + pin));
        put(made->id, "MemberInfo", Record(pin + "/T", std::string("t")));
        put(made->id, "MemberInfo", Record(pin + "/R", Bytes(8, 2)));
        put(made->id, "StatusMessage", Record(pin, std::string("s")));
        put(made->id, "~Admin", Record(".Admin-" + pin, std::string()));
        ASSERT_TRUE(db().addHello(Pin(pin), made->id));
        db().setGroupMemberQuestionable(made->id, Pin(pin), true);
        db().addContactOutOfCoverage(Pin(pin));
    }
    // Still a member afterwards: a contact, so no usage event.
    ASSERT_TRUE(db().deleteGroupMember(*made, Pin(st_peer)));
    EXPECT_TRUE(m_emitted.empty());
    // Not a member: the name goes out with the GroupContactDelete event.
    ASSERT_TRUE(db().deleteGroupMember(*made, Pin(st_other)));
    ASSERT_EQ(m_emitted.size(), 1u);
    EXPECT_EQ(m_emitted[0].kind, 2u);
    EXPECT_EQ(m_emitted[0].pin, Pin(st_other));
    EXPECT_EQ(m_emitted[0].name, "Name " + st_other);
    EXPECT_FALSE(db().getHello(Pin(st_peer), made->id));
    close();
    EXPECT_EQ(tool("select TableId, Key from TUQRecords where TableId in (1, 3, 4) or Key in ('" + st_peer + "', '" +
                   st_other + "') order by TableId, Key;"),
              "1|" + st_other + "/N\n1|" + st_peer + "/N\n4|" + st_peer + "\n");
    EXPECT_EQ(tool("select count(*) from QuestionableGroupMembers; select Pin from OutofCoverage;"),
              "0\n" + st_peer + "\n");
}

TEST_F(GroupsStoreTest, DeletingAGroupTellsTheOthersAndRemovesEverythingOfIt) {
    auto made = group("Gone");
    auto kept = group("Kept");
    for (auto const& pin : {st_own, st_peer, st_other})
        ASSERT_TRUE(db().addGroupMemberKey(*made, data::Contact("", Pin(pin), boost::none, boost::none, false)));
    ASSERT_TRUE(db().addGroupMemberKey(*kept, data::Contact("", Pin(st_peer), boost::none, boost::none, false)));
    db().setGroupMemberQuestionable(made->id, Pin(st_peer), true);
    data::GroupInvitationData sent("Gone", "", st_own, 50, "", made->uri, boost::none, 0, {}, "", false,
                                   utils::Uri(st_peer), 1, false, 0, false, false, false, 0);
    ASSERT_TRUE(db().addGroupInvitation(sent));

    // A failing transaction keeps every row.
    exec("create trigger keepGroups before delete on Groups begin select raise(abort, 'injected'); end;");
    {
        test::LogCapture log;
        EXPECT_FALSE(db().deleteGroup(*made, false));
        EXPECT_TRUE(
            log.contains("::deleteGroup: Error deleting group with groupId=" + std::to_string(made->id) + ". Error: "));
    }
    exec("drop trigger keepGroups;");
    std::uint32_t tableId = 0;
    EXPECT_TRUE(db().findTableId(made->id, "#DATA", tableId));

    ASSERT_TRUE(db().deleteGroup(*made, true));
    ASSERT_EQ(m_sent.size(), 2u);
    for (auto const& sentRecord : m_sent) {
        EXPECT_EQ(sentRecord.table, "~GroupMembers");
        EXPECT_EQ(sentRecord.destinations, utils::PinSet{Pin(sentRecord.key)});
        EXPECT_NE(sentRecord.key, st_own);
    }
    EXPECT_EQ(m_cleared, (std::vector<std::string>{made->uri, made->uri}));
    EXPECT_FALSE(db().findTableId(made->id, "#DATA", tableId));
    close();
    EXPECT_EQ(rowsOf(made->id), "0\n0\n0\n");
    EXPECT_EQ(tool("select count(*) from GroupInvitations; select count(*) from QuestionableGroupMembers;"), "0\n0\n");
    EXPECT_NE(rowsOf(kept->id), "0\n0\n0\n");
}

TEST_F(GroupsStoreTest, NotificationsMatchTheirPatternsLiterally) {
    auto made = group();
    auto other = group("Other");
    ASSERT_TRUE(db().addNotification("tuqpim://conversation/5", made->id));
    ASSERT_TRUE(db().addNotification("tuqpim://group/" + std::to_string(made->id), made->id));
    EXPECT_FALSE(db().addNotification("tuqpim://conversation/5", made->id));
    EXPECT_TRUE(db().getNotification("tuqpim://conversation/5", made->id));
    EXPECT_TRUE(db().hasGroupConversationNotifications(made->id));
    EXPECT_FALSE(db().hasGroupListNotifications(made->id));
    EXPECT_FALSE(db().hasGroupConversationNotifications(other->id));
    EXPECT_TRUE(db().hasGroupNotifications("tuqpim://conversation%"));
    EXPECT_TRUE(db().hasGroupNotifications(made->id));
    ASSERT_TRUE(db().deleteNotification("tuqpim://conversation/5", made->id));
    // Only the group's own mark is left, and it is excluded.
    EXPECT_FALSE(db().hasGroupNotifications(made->id));

    // A suffix deletes the keys that start with the URI; "_" in the URI is no wildcard.
    for (auto const& uri : {"tuqpim://groupList/a_1", "tuqpim://groupList/a_1/c", "tuqpim://groupList/ax1/c"})
        ASSERT_TRUE(db().addNotification(uri, made->id));
    ASSERT_TRUE(db().deleteNotification("tuqpim://groupList/a_1", made->id, std::string("%")));
    EXPECT_TRUE(db().hasGroupListNotifications(made->id));
    EXPECT_FALSE(db().getNotification("tuqpim://groupList/a_1/c", made->id));
    EXPECT_TRUE(db().getNotification("tuqpim://groupList/ax1/c", made->id));
    EXPECT_FALSE(db().hasGroupNotifications(made->id, "tuqpim://groupList/a\\_1%"));
    EXPECT_TRUE(db().hasGroupNotifications(made->id, "tuqpim://groupList/a_1%"));
}

// A notification, hello or update received again is dropped as the design wants: the store's
// refusal of the duplicate is no error line.
TEST_F(GroupsStoreTest, ADuplicateDroppedIsNoErrorLine) {
    auto made = group();
    db().setSelfJoinTimeForGroup(made->id);
    struct Add {
        char const* name;
        std::function<bool()> add;
    } const adds[] = {
        {"notification", [&] { return db().addNotification("tuqpim://conversation/5", made->id); }},
        {"hello", [&] { return db().addHello(Pin("2100000a"), made->id); }},
        {"update", [&] { return db().addUpdate(made->id, "u1", Bytes{1}); }},
    };
    for (Add const& a : adds) {
        ASSERT_TRUE(a.add()) << a.name;
        zel::slog::SlogCapture capture;
        EXPECT_FALSE(a.add()) << a.name;
        bool refused = false;
        for (zel::slog::Record const& record : capture.records()) {
            EXPECT_GT(record.severity, 2) << a.name << ": " << record.text;
            refused = refused || record.text.find("UNIQUE constraint failed") != std::string::npos;
        }
        EXPECT_TRUE(refused) << a.name << ": the store's refusal is still a debug line";
    }
}

TEST_F(GroupsStoreTest, UpdatesPicturesAndJoinTime) {
    auto made = group();
    db().setSelfJoinTimeForGroup(made->id);
    EXPECT_EQ(db().getLatestGroupUpdateTimestamp(made->id), m_now);
    for (std::uint64_t t : {m_now + 10, m_now + 30, m_now + 20}) {
        m_now = t;
        ASSERT_TRUE(db().addUpdate(made->id, "u" + std::to_string(t), Bytes{1}));
    }
    EXPECT_EQ(db().getLatestGroupUpdateTimestamp(made->id), m_now + 10);
    std::vector<std::string> keys;
    std::uint64_t newest = 0;
    auto const decoder = [&keys](Record const& record) {
        if (record.key == "u1000000030") return false;
        keys.push_back(record.key);
        return true;
    };
    ASSERT_TRUE(db().getGroupUpdates(made->id, decoder, 10, newest));
    EXPECT_EQ(keys, (std::vector<std::string>{"u1000000020", "u1000000010"}));
    EXPECT_EQ(newest, 1000000020u);
    db().setUpdateDecoder(decoder);
    // The newest record does not decode: none is left within the limit of one.
    EXPECT_EQ(db().getLatestGroupUpdateTimestamp(made->id), 1000000020u - 20);

    for (std::uint64_t t = 1; t <= 7; ++t) {
        Record picture(std::to_string(100 + t), Bytes{static_cast<std::uint8_t>(t)});
        picture.time = 10 - t;
        put(made->id, "PHOTOS:P", picture);
    }
    put(made->id, "PHOTOS:O", Record("101", std::string("file-1")));
    put(made->id, "PHOTOS:C", Record("101", std::string("caption")));
    SharedDatabase::KeyTimes old;
    ASSERT_TRUE(db().getOldPicturesIfAtLimit(made->id, old, 5));
    EXPECT_EQ(old, (SharedDatabase::KeyTimes{{"107", 107}, {"106", 106}}));
    old.clear();
    ASSERT_TRUE(db().getOldPicturesIfAtLimit(made->id, old, 7));
    EXPECT_TRUE(old.empty());
    ASSERT_TRUE(db().listAllPictureTimestamps(made->id, old));
    EXPECT_EQ(old.size(), 7u);
    EXPECT_EQ(db().getPictureFileId(made->id, 101), "file-1");
    EXPECT_EQ(db().getPictureFileId(made->id, 102), "");
    EXPECT_EQ(db().getPictureCaption(made->id, 101), "caption");
    Bytes content{9};
    db().getPictureContent(made->id, 103, content);
    EXPECT_EQ(content, Bytes{3});
    db().getPictureContent(made->id, 999, content);
    EXPECT_EQ(content, Bytes{3});

    std::uint64_t time = 0;
    std::string text;
    EXPECT_FALSE(db().findLastCommentTimestamp(made->id, 101, time, text));
    db().createTable(made->id, "PHOTOS:K:101", true);
    Record comment("c", std::string("nice"));
    comment.time = 55;
    put(made->id, "PHOTOS:K:101", comment);
    EXPECT_TRUE(db().findLastCommentTimestamp(made->id, 101, time, text));
    EXPECT_EQ(time, 55u);
    EXPECT_EQ(text, "nice");
}

// A record by its table's id: the record, or null when it is not there or the store fails.
TEST_F(GroupsStoreTest, ARecordByTableIdIsNullWhenNotThereOrTheStoreFails) {
    auto made = group();
    ASSERT_TRUE(db().createTable(made->id, "Lists:x", true));
    std::uint32_t tableId = 0;
    ASSERT_TRUE(db().findTableId(made->id, "Lists:x", tableId));
    put(made->id, "Lists:x", Record("k1", std::string("v")));
    auto const found = db().getRecord(made->id, tableId, "k1");
    ASSERT_TRUE(found);
    EXPECT_EQ("k1", found->key);
    EXPECT_FALSE(db().getRecord(made->id, tableId, "k2"));
    EXPECT_FALSE(db().getRecord(made->id, tableId + 1, "k1"));
    exec("alter table TUQRecords rename to Gone;");
    test::LogCapture log;
    EXPECT_FALSE(db().getRecord(made->id, tableId, "k1"));
    EXPECT_TRUE(log.contains("no such table")) << "the store's error is logged";
}

TEST_F(GroupsStoreTest, ServerIdsAndConversationEpochs) {
    auto first = group("A");
    auto second = group("B");
    put(first->id, "Server", Record("SrvGrpId", std::string("one")));
    put(second->id, "Server", Record("SrvGrpId", std::string("two")));
    EXPECT_EQ(db().getGroupByServerId("two")->id, second->id);
    put(first->id, "StatusMessage", Record("SrvGrpId", std::string("two")));
    test::LogCapture log;
    EXPECT_FALSE(db().getGroupByServerId("two"));
    EXPECT_TRUE(log.contains("Cannot find group with ServerGroupId=two"));

    ASSERT_TRUE(db().createTable(first->id, "IM:c1", true));
    std::uint32_t metadata = 0;
    ASSERT_TRUE(db().findTableId(first->id, "~Metadata:IM:c1", metadata));
    put(first->id, "~Metadata:IM:c1", Record(".Epoch", std::string("1")));
    EXPECT_TRUE(db().deleteConversationEpoch(first->id, "c1"));
    EXPECT_FALSE(db().getRecord(first->id, "~Metadata:IM:c1", ".Epoch"));
    EXPECT_FALSE(db().deleteConversationEpoch(first->id, "nothere"));
}

}  // namespace
}  // namespace tuq::database

namespace tuq::database {
namespace {

// While a caller holds a transaction, the operations that open their own fail without raising.
TEST_F(GroupsStoreTest, OwnTransactionsInsideACallersTransactionFailQuietly) {
    auto made = group();
    ASSERT_TRUE(db().createTable(made->id, "Lists:x", true));
    {
        auto held = db().beginTransaction();
        test::LogCapture log;
        EXPECT_FALSE(db().deleteGroupTable(made->id, "Lists:x"));
        EXPECT_FALSE(db().addGroupMemberKey(*made, data::Contact("", Pin(st_peer), boost::none, boost::none, false)));
        EXPECT_FALSE(db().deleteGroup(*made, false));
        EXPECT_FALSE(db().createGroup("Other", "", 0));
        EXPECT_TRUE(log.contains("::deleteGroupTable: Error deleting table"));
        // Statements without their own transaction join the caller's.
        ASSERT_TRUE(db().createTable(made->id, "Lists:y", false));
    }
    EXPECT_FALSE(db().tableExists(made->id, "Lists:y"));
    EXPECT_TRUE(db().tableExists(made->id, "Lists:x"));
    EXPECT_TRUE(db().getGroup(made->id));
    std::uint32_t tableId = 0;
    EXPECT_FALSE(db().findTableId(made->id, "Lists:y", tableId));
    // A committed transaction keeps what it cached.
    auto held = db().beginTransaction();
    auto table = db().createTable(made->id, "Lists:z", false);
    ASSERT_TRUE(table);
    db().commitTransaction(std::move(held));
    ASSERT_TRUE(db().findTableId(made->id, "Lists:z", tableId));
    EXPECT_EQ(tableId, table->tableId());
    close();
    EXPECT_EQ(tool("select count(*) from TUQTableIndex where Name in ('Lists:y', 'Lists:z');"), "1\n");
}

}  // namespace
}  // namespace tuq::database
