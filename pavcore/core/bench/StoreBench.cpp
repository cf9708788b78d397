// The message store against the same work done with raw prepared sqlite3 statements on the same
// schema: loading a conversation's messages (newest page, oldest page, all) and inserting 10,000.
#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/Executor.h"
#include "runtime/db/Sqlite3.h"
#include "runtime/db/Statement.h"
#include "runtime/db/Transaction.h"
#include "runtime/io/Clock.h"
#include "runtime/log/SlogHelper.h"
#include "testing/TempDir.h"
#include "testing/bench/Pairs.h"

#include <sqlite3.h>
#include <boost/optional.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using pav::bench::require;
using pav::data::Conversation;
using pav::data::Participant;
using pav::data::TextMessage;
using pav::data::User;

constexpr int messageCount = 10000;
constexpr std::uint32_t pageSize = 50;
// Messages looked up one by one by their ordinals, from this one on.
constexpr std::uint64_t firstLookedUp = 5000;

std::string contentOf(int n) { return "message number " + std::to_string(n) + ", a line of a chat"; }

// What the raw query reads of a row: the same columns, into a plain struct.
struct Row {
    std::int64_t id = 0;
    std::int64_t ordinal = 0;
    std::int64_t packetId = 0;
    std::int64_t conversationId = 0;
    std::int64_t participantId = 0;
    int type = 0;
    bool isInbound = false;
    int state = 0;
    std::int64_t timestamp = 0;
    std::string content;
    boost::optional<std::int32_t> externalId;
    boost::optional<std::int64_t> references[6];
    std::int64_t userId = 0;
    std::string displayName;
    boost::optional<std::string> conversationUri;
    boost::optional<std::string> conversationExternalId;
};

boost::optional<std::int64_t> optionalInt64(sqlite3_stmt* s, int column) {
    if (sqlite3_column_type(s, column) == SQLITE_NULL) return boost::none;
    return sqlite3_column_int64(s, column);
}

boost::optional<std::string> optionalText(sqlite3_stmt* s, int column) {
    if (sqlite3_column_type(s, column) == SQLITE_NULL) return boost::none;
    return std::string(reinterpret_cast<char const*>(sqlite3_column_text(s, column)),
                       static_cast<std::size_t>(sqlite3_column_bytes(s, column)));
}

char const rawColumns[] =
    "select TM.TextMessageId, TM.Ordinal, TM.PacketId, TM.ConversationId, TM.ParticipantId, TM.Type,"
    " TM.IsInbound, TM.State, TM.Timestamp, TM.Content, TM.ExternalId, TM.FileTransferId,"
    " TM.PictureTransferId, TM.ConfInviteRequestId, TM.LocationId, TM.CallEventId, TM.ChannelInvitationId,"
    " U.UserId, U.DisplayName, C.UriId, C.ExternalId"
    " from TextMessages TM"
    " join Participants P on TM.ParticipantId = P.ParticipantId"
    " join Users U on P.UserId = U.UserId"
    " join Conversations C on TM.ConversationId = C.ConversationId ";

// One prepared raw statement, reused by every load.
class RawQuery {
public:
    RawQuery(sqlite3* handle, std::string const& sql) {
        if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &m_statement, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "bench: cannot prepare %s: %s\n", sql.c_str(), sqlite3_errmsg(handle));
            std::exit(2);
        }
    }
    ~RawQuery() { sqlite3_finalize(m_statement); }
    sqlite3_stmt* get() const { return m_statement; }

    // Rows of the query for the bound values, in the query's order.
    void load(std::vector<Row>& rows) {
        rows.clear();
        append(rows);
    }

    // The same, after the rows already there.
    void append(std::vector<Row>& rows) {
        sqlite3_stmt* s = m_statement;
        while (sqlite3_step(s) == SQLITE_ROW) {
            rows.emplace_back();
            Row& row = rows.back();
            row.id = sqlite3_column_int64(s, 0);
            row.ordinal = sqlite3_column_int64(s, 1);
            row.packetId = sqlite3_column_int64(s, 2);
            row.conversationId = sqlite3_column_int64(s, 3);
            row.participantId = sqlite3_column_int64(s, 4);
            row.type = sqlite3_column_int(s, 5);
            row.isInbound = sqlite3_column_int(s, 6) != 0;
            row.state = sqlite3_column_int(s, 7);
            row.timestamp = sqlite3_column_int64(s, 8);
            row.content.assign(reinterpret_cast<char const*>(sqlite3_column_text(s, 9)),
                               static_cast<std::size_t>(sqlite3_column_bytes(s, 9)));
            if (auto value = optionalInt64(s, 10)) row.externalId = static_cast<std::int32_t>(*value);
            for (int i = 0; i < 6; ++i) row.references[i] = optionalInt64(s, 11 + i);
            row.userId = sqlite3_column_int64(s, 17);
            row.displayName.assign(reinterpret_cast<char const*>(sqlite3_column_text(s, 18)),
                                   static_cast<std::size_t>(sqlite3_column_bytes(s, 18)));
            row.conversationUri = optionalText(s, 19);
            row.conversationExternalId = optionalText(s, 20);
        }
        sqlite3_reset(s);
    }

private:
    sqlite3_stmt* m_statement = nullptr;
};

bool same(TextMessage::List const& messages, std::vector<Row> const& rows) {
    if (messages.size() != rows.size()) return false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        TextMessage const& m = *messages[i];
        Row const& r = rows[i];
        if (m.id != r.id || static_cast<std::int64_t>(m.ordinal) != r.ordinal || m.content != r.content ||
            m.conversationId != r.conversationId || m.participantId != r.participantId ||
            m.externalId != r.externalId || m.senderDisplayName != r.displayName ||
            m.senderUri.value() != std::to_string(r.userId) || m.state != r.state || m.type != r.type ||
            m.isInbound != r.isInbound || !m.conversationUri || m.conversationUri->value() != r.conversationUri ||
            m.conversationExternalId != r.conversationExternalId)
            return false;
    }
    return true;
}

class Store {
public:
    Store() : m_path(m_dir.file("master.db")) {
        orv::log::detail::setThreshold(4);
        pav::db::MasterDb::Config config;
        config.maxMessages = 2 * messageCount;
        config.autoReceiveDirectory = m_dir.file("received");
        config.channelsDataDirectory = m_dir.file("channels");
        m_master = std::make_unique<pav::db::MasterDb>(m_library, m_path, config, m_clock);
        exec("update Profile set Pin = '0a0b0c0d'");
        exec("insert into UserPins (UserId, Pin) values (0, '0a0b0c0d')");
        exec("insert into Categories (CategoryId, Name, IsDefault) values (1, 'General', 1)");
        m_reader = contact(1, "Alice");
        m_writer = contact(2, "Bob");
        m_read = std::make_unique<Conversation>(
            Conversation::openOneToOne(db(), *m_reader, Conversation::ChatType::Contact));
        m_written = std::make_unique<Conversation>(
            Conversation::openOneToOne(db(), *m_writer, Conversation::ChatType::Contact));
        m_readFrom = std::make_unique<Participant>(Participant::lookupByUser(db(), *m_read, *m_reader));
        m_writtenBy = std::make_unique<Participant>(Participant::lookupByUser(db(), *m_written, *m_writer));
        insertOurs(*m_read, *m_readFrom);
    }

    pav::db::MasterDb& db() { return *m_master; }
    sqlite3* handle() { return m_master->m_database.handle(); }
    orv::io::Clock const& clock() const { return m_clock; }
    std::string readUri() const { return m_read->uri->text(); }
    std::string readUriId() const { return m_read->uri->value(); }

    void exec(std::string const& sql) {
        orv::db::Statement statement(m_master->m_database, sql);
        orv::db::Executor(statement).run();
    }

    // The store's way: one message at a time, inside the caller's transaction.
    void insertOurs(Conversation const& conversation, Participant const& participant) {
        orv::db::Transaction transaction(m_master->m_database);
        for (int n = 0; n < messageCount; ++n)
            TextMessage(db(), conversation, participant, n % 2 == 0, TextMessage::Type::Text, contentOf(n), 100000 + n);
        transaction.commit();
    }
    void insertOurs() { insertOurs(*m_written, *m_writtenBy); }

    std::int64_t writtenId() const { return m_written->id; }
    std::int64_t writerId() const { return m_writtenBy->id; }

    // Empties the written conversation again.
    void clearWritten() {
        std::string const id = std::to_string(m_written->id);
        exec("delete from TextMessages where ConversationId = " + id);
        exec("update Conversations set MessageCount = 0 where ConversationId = " + id);
    }

    // The written conversation's rows and counters, ordinals counted from the first.
    std::vector<std::tuple<std::int64_t, std::string, std::int64_t, int, int, int, std::int64_t>> written() {
        std::string const id = std::to_string(m_written->id);
        orv::db::Statement statement(
            m_master->m_database,
            "select TM.Ordinal - (select min(Ordinal) from TextMessages where ConversationId = " + id +
                "), TM.Content, TM.ExternalId, TM.Type, TM.IsInbound, TM.State, TM.ParticipantId"
                " from TextMessages TM where TM.ConversationId = " +
                id + " order by TM.Ordinal");
        orv::db::Executor executor(statement);
        std::vector<std::tuple<std::int64_t, std::string, std::int64_t, int, int, int, std::int64_t>> rows;
        while (executor.nextRow()) {
            auto ordinal = executor.getInt64();
            auto content = executor.getString();
            auto externalId = executor.getInt64();
            auto type = executor.getInt();
            auto inbound = executor.getInt();
            auto state = executor.getInt();
            rows.emplace_back(ordinal, content, externalId, type, inbound, state, executor.getInt64());
        }
        orv::db::Statement counts(m_master->m_database,
                                  "select MessageCount, MessageOrdinal - (select max(Ordinal) from TextMessages "
                                  "where ConversationId = " +
                                      id + ") from Conversations where ConversationId = " + id);
        orv::db::Executor count(counts);
        count.requireRow();
        rows.emplace_back(count.getInt64(), "counters", count.getInt64(), 0, 0, 0, 0);
        return rows;
    }

private:
    std::unique_ptr<User> contact(int n, std::string const& name) {
        exec(
            "insert into Users (RegIdIdent, WmidEcoIdIdent, EmailIdent, NfcCookieIdent, ClientVersion, DisplayName, "
            "Nickname, EmailAddress, Jid, IsIgnored) values (" +
            std::to_string(1000 + n) + ", null, null, null, 0, '" + name + "', '', '', '', 0)");
        std::int64_t const id = m_master->m_database.lastInsertRowId();
        exec("insert into UserPins (UserId, Pin) values (" + std::to_string(id) + ", '" + std::to_string(20000000 + n) +
             "')");
        exec(
            "insert into Contacts (UserId, ServerPin, PersonalMessage, PersonalMessageTimestamp, NowPlayingMessage, "
            "CurrentStatus, IsStatusBusy, PlatformVersion, IsPlatformEnabled, EncryptedEncryptionKey, "
            "RegistrationPassword, AvatarImage, AvatarHash, AvatarType, IsAvatarDirty, CategoryId, IsBlockedByUser, "
            "IsUserBlocked, BlockRecentUpdates, DeviceProfileRequestTimestamp, IsOutgoingTrafficBlocked) values (" +
            std::to_string(id) +
            ", null, '', 0, '', '', 0, 0, 1, x'6b6579', 'secret', x'', '', '', 0, 1, 0, 0, 0, 0, 0)");
        return std::make_unique<User>(db(), id);
    }

    pav::testing::TempDir m_dir;
    orv::db::Sqlite3 m_library;
    std::string m_path;
    orv::io::Clock m_clock;
    std::unique_ptr<pav::db::MasterDb> m_master;
    std::unique_ptr<User> m_reader, m_writer;
    std::unique_ptr<Conversation> m_read, m_written;
    std::unique_ptr<Participant> m_readFrom, m_writtenBy;
};

// The raw writer: the same rows and counters with two prepared statements per message.
class RawWriter {
public:
    explicit RawWriter(Store& store)
        : m_store(store),
          m_insert(store.handle(),
                   "insert into TextMessages (Ordinal, PacketId, ConversationId, ParticipantId, Type, IsInbound, State,"
                   " Timestamp, Content, ExternalId) values (?1, 0, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"),
          m_counters(store.handle(),
                     "update Conversations set MessageCount = ?1, MessageOrdinal = ?2, MessageTimestamp = ?3"
                     " where ConversationId = ?4"),
          m_read(store.handle(), "select MessageCount, MessageOrdinal from Conversations where ConversationId = ?1") {}

    void insert() {
        sqlite3* handle = m_store.handle();
        std::int64_t const conversation = m_store.writtenId();
        sqlite3_exec(handle, "begin", nullptr, nullptr, nullptr);
        sqlite3_stmt* read = m_read.get();
        sqlite3_bind_int64(read, 1, conversation);
        sqlite3_step(read);
        std::int64_t count = sqlite3_column_int64(read, 0);
        std::int64_t ordinal = sqlite3_column_int64(read, 1);
        sqlite3_reset(read);
        for (int n = 0; n < messageCount; ++n) {
            bool const inbound = n % 2 == 0;
            auto const timestamp = static_cast<std::int64_t>(m_store.clock().time());
            std::string const content = contentOf(n);
            ++count;
            ++ordinal;
            sqlite3_stmt* c = m_counters.get();
            sqlite3_bind_int64(c, 1, count);
            sqlite3_bind_int64(c, 2, ordinal);
            sqlite3_bind_int64(c, 3, timestamp);
            sqlite3_bind_int64(c, 4, conversation);
            check(sqlite3_step(c));
            sqlite3_reset(c);
            sqlite3_stmt* s = m_insert.get();
            sqlite3_bind_int64(s, 1, ordinal);
            sqlite3_bind_int64(s, 2, conversation);
            sqlite3_bind_int64(s, 3, m_store.writerId());
            sqlite3_bind_int(s, 4, TextMessage::Type::Text);
            sqlite3_bind_int(s, 5, inbound ? 1 : 0);
            sqlite3_bind_int(s, 6, inbound ? TextMessage::State::Delivered : TextMessage::State::Sending);
            sqlite3_bind_int64(s, 7, timestamp);
            sqlite3_bind_text(s, 8, content.data(), static_cast<int>(content.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(s, 9, 100000 + n);
            check(sqlite3_step(s));
            sqlite3_reset(s);
        }
        sqlite3_exec(handle, "commit", nullptr, nullptr, nullptr);
    }

private:
    void check(int result) {
        if (result == SQLITE_DONE) return;
        std::fprintf(stderr, "bench: raw insert failed: %s\n", sqlite3_errmsg(m_store.handle()));
        std::exit(2);
    }

    Store& m_store;
    RawQuery m_insert, m_counters, m_read;
};

}  // namespace

int main(int argc, char** argv) {
    Store store;
    std::string const uri = store.readUri();
    std::string const uriId = store.readUriId();
    auto raw = std::make_shared<RawQuery>(store.handle(),
                                          std::string(rawColumns) + "where C.UriId = ?1 order by TM.TextMessageId asc");
    auto rawPage = std::make_shared<RawQuery>(
        store.handle(),
        std::string(rawColumns) + "where C.UriId = ?1 and TM.Ordinal < ?2 order by TM.Ordinal desc limit ?3");
    auto rawWriter = std::make_shared<RawWriter>(store);
    auto rawByOrdinal =
        std::make_shared<RawQuery>(store.handle(), std::string(rawColumns) + "where C.UriId = ?1 and TM.Ordinal = ?2");

    // Each load, both ways; before selects the page (none: the newest).
    auto oursPage = [&store, uri](boost::optional<std::uint64_t> before, TextMessage::List& messages) {
        if (!TextMessage::loadPage(store.db(), uri, pageSize, before, messages)) {
            std::fprintf(stderr, "bench: loadPage failed\n");
            std::exit(2);
        }
    };
    auto rawPageLoad = [rawPage, uriId](std::int64_t before, std::vector<Row>& rows) {
        sqlite3_stmt* s = rawPage->get();
        sqlite3_bind_text(s, 1, uriId.data(), static_cast<int>(uriId.size()), SQLITE_STATIC);
        sqlite3_bind_int64(s, 2, before);
        sqlite3_bind_int64(s, 3, pageSize);
        rawPage->load(rows);
        std::reverse(rows.begin(), rows.end());
    };
    auto oursAll = [&store, uri](TextMessage::List& messages) {
        if (!TextMessage::loadAll(store.db(), uri, messages)) {
            std::fprintf(stderr, "bench: loadAll failed\n");
            std::exit(2);
        }
    };
    auto rawAll = [raw, uriId](std::vector<Row>& rows) {
        sqlite3_bind_text(raw->get(), 1, uriId.data(), static_cast<int>(uriId.size()), SQLITE_STATIC);
        raw->load(rows);
    };
    // A page's worth of messages, each looked up by its ordinal.
    auto const conversationUri = pav::data::Uri::parse(uri);
    auto oursByOrdinal = [&store, conversationUri](TextMessage::List& messages) {
        messages.clear();
        for (std::uint64_t ordinal = firstLookedUp; ordinal < firstLookedUp + pageSize; ++ordinal)
            messages.emplace_back(new TextMessage(TextMessage::lookupByOrdinal(store.db(), conversationUri, ordinal)));
    };
    auto rawByOrdinalLoad = [rawByOrdinal, uriId](std::vector<Row>& rows) {
        rows.clear();
        sqlite3_stmt* s = rawByOrdinal->get();
        for (std::uint64_t ordinal = firstLookedUp; ordinal < firstLookedUp + pageSize; ++ordinal) {
            sqlite3_bind_text(s, 1, uriId.data(), static_cast<int>(uriId.size()), SQLITE_STATIC);
            sqlite3_bind_int64(s, 2, static_cast<std::int64_t>(ordinal));
            rawByOrdinal->append(rows);
        }
    };
    std::int64_t const newest = INT64_MAX;
    std::int64_t const oldest = pageSize + 1;

    {
        TextMessage::List messages;
        std::vector<Row> rows;
        oursPage(boost::none, messages);
        rawPageLoad(newest, rows);
        require(rows.size() == pageSize && same(messages, rows), "newest page of messages");
        require(rows.back().ordinal == messageCount, "newest page ends with the newest message");
        oursPage(std::uint64_t(oldest), messages);
        rawPageLoad(oldest, rows);
        require(rows.size() == pageSize && same(messages, rows), "oldest page of messages");
        oursAll(messages);
        rawAll(rows);
        require(rows.size() == messageCount && same(messages, rows), "all messages");
        oursByOrdinal(messages);
        rawByOrdinalLoad(rows);
        require(rows.size() == pageSize && same(messages, rows), "messages by ordinal");

        store.insertOurs();
        auto ours = store.written();
        store.clearWritten();
        rawWriter->insert();
        auto reference = store.written();
        store.clearWritten();
        require(ours.size() == messageCount + 1 && ours == reference, "inserted messages");
    }

    pav::bench::Pairs pairs;
    pairs.add(
        "store: newest 50 of 10,000 messages", pageSize, "rows/s",
        [&](benchmark::State& state) {
            TextMessage::List messages;
            for (auto _ : state) oursPage(boost::none, messages);
        },
        [&](benchmark::State& state) {
            std::vector<Row> rows;
            for (auto _ : state) rawPageLoad(newest, rows);
        });
    pairs.add(
        "store: oldest 50 of 10,000 messages", pageSize, "rows/s",
        [&](benchmark::State& state) {
            TextMessage::List messages;
            for (auto _ : state) oursPage(std::uint64_t(oldest), messages);
        },
        [&](benchmark::State& state) {
            std::vector<Row> rows;
            for (auto _ : state) rawPageLoad(oldest, rows);
        });
    pairs.add(
        "store: 50 messages by ordinal", pageSize, "rows/s",
        [&](benchmark::State& state) {
            TextMessage::List messages;
            for (auto _ : state) oursByOrdinal(messages);
        },
        [&](benchmark::State& state) {
            std::vector<Row> rows;
            for (auto _ : state) rawByOrdinalLoad(rows);
        });
    pairs.add(
        "store: all 10,000 messages", messageCount, "rows/s",
        [&](benchmark::State& state) {
            TextMessage::List messages;
            for (auto _ : state) oursAll(messages);
        },
        [&](benchmark::State& state) {
            std::vector<Row> rows;
            for (auto _ : state) rawAll(rows);
        });
    pairs.add(
        "store: insert 10,000 messages in one transaction", messageCount, "rows/s",
        [&](benchmark::State& state) {
            for (auto _ : state) {
                store.insertOurs();
                state.PauseTiming();
                store.clearWritten();
                state.ResumeTiming();
            }
        },
        [&](benchmark::State& state) {
            for (auto _ : state) {
                rawWriter->insert();
                state.PauseTiming();
                store.clearWritten();
                state.ResumeTiming();
            }
        });
    return pairs.run(argc, argv);
}
