#include "pavcore/core/core/KeptSends.h"

#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/Batch.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/Statement.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <sstream>

namespace pav::core {

namespace {

char const st_className[] = "pav::core::KeptSends";

char const* kindName(KeptSends::Kind kind) { return kind == KeptSends::Kind::Cmime ? "CMIME" : "ORV_IM"; }

std::string joined(std::vector<std::string> const& pins) {
    std::string out;
    for (auto const& pin : pins) out += (out.empty() ? "" : " ") + pin;
    return out;
}

std::vector<std::string> split(std::string const& text) {
    std::vector<std::string> pins;
    std::istringstream in(text);
    for (std::string pin; in >> pin;) pins.push_back(pin);
    return pins;
}

// One request as its sender sends it.
std::string keyOf(KeptSends::Kind kind, std::vector<std::string> const& pins, std::string const& payload) {
    return std::to_string(int(kind)) + '\0' + joined(pins) + '\0' + payload;
}

}  // namespace

struct KeptSends::Forget {
    KeptSends* sends;
    std::weak_ptr<bool> alive;
    Row row;
    void operator()(orv::qmt::MessageOut const&, orv::qmt::RateLimiter::DequeueReason::type) const {
        if (alive.lock()) sends->prv_forget(row);
    }
};

KeptSends::KeptSends(db::MasterDb& database) : m_database(database) {
    orv::db::Statement statement(m_database.m_database,
                                 "create table if not exists KeptSends (\n"
                                 "  KeptSendId integer not null primary key autoincrement,\n"
                                 "  Kind integer not null,\n"
                                 "  Pins text not null,\n"
                                 "  Payload blob not null);");
    orv::db::Executor(statement).run();
}

void KeptSends::send(Kind kind, std::vector<std::string> const& pins, std::string const& payload, Send const& send) {
    auto const row = std::make_shared<Entry>();
    row->kept.kind = kind;
    row->kept.pins = pins;
    row->kept.payload = payload;
    if (send(prv_dequeue(row))) prv_keep(row);
}

std::size_t KeptSends::resume(Resend const& resend) {
    std::vector<Kept> const kept = load();
    if (kept.empty()) return 0;
    ORV_LOG(4) << st_className << ": Sending again, in order, the " << kept.size()
               << " datagrams an earlier run left waiting in its transport queues";
    std::size_t queued = 0;
    for (Kept const& each : kept) {
        m_resumed.insert(keyOf(each.kind, each.pins, each.payload));
        // The row stays in its place while the queue holds it again.
        auto const row = std::make_shared<Entry>(Entry{each, each.id, boost::none});
        if (resend(each, prv_dequeue(row)))
            ++queued;
        else
            prv_forget(row);
    }
    ORV_LOG(4) << st_className << ": The " << kept.size() << " datagrams an earlier run left went again; " << queued
               << " of them wait in the queues, kept";
    return kept.size();
}

bool KeptSends::takenBefore(Kind kind, std::vector<std::string> const& pins, std::string const& payload) {
    if (m_resumed.empty()) return false;
    auto const found = m_resumed.find(keyOf(kind, pins, payload));
    if (found == m_resumed.end()) return false;
    m_resumed.erase(found);
    ORV_LOG(4) << st_className << ": A " << kindName(kind)
               << " request an earlier run kept came again from its sender: it went again at the start, not twice";
    return true;
}

std::vector<KeptSends::Kept> KeptSends::load() const {
    std::vector<Kept> kept;
    try {
        orv::db::CachedStatement statement(m_database.m_database,
                                           "select KeptSendId, Kind, Pins, Payload from KeptSends order by KeptSendId");
        orv::db::Executor executor(statement);
        while (executor.nextRow()) {
            Kept each;
            each.id = executor.getInt64();
            each.kind = executor.getInt() == int(Kind::Cmime) ? Kind::Cmime : Kind::OrvIm;
            each.pins = split(executor.getString());
            each.payload = executor.getBlob();
            kept.push_back(std::move(each));
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Can't read what an earlier run left in its transport queues: " << e.what();
        kept.clear();
    }
    return kept;
}

KeptSends::Dequeue KeptSends::prv_dequeue(Row const& row) { return Forget{this, m_alive, row}; }

orv::qmt::RateLimiter::HandOff KeptSends::handOff() {
    std::weak_ptr<bool> const alive = m_alive;
    return {[this, alive](orv::qmt::MessageOut const&, Dequeue const& dequeue) {
                Forget const* const forget = dequeue.target<Forget>();
                if (!forget || !alive.lock() || !forget->row->id) return false;
                // Not every socket holds its datagrams for the batch's commit: what it holds commits now.
                if (m_batch && m_batch->holding()) m_batch->cut();
                return m_database.m_database.isAutocommit() && prv_forget(forget->row);
            },
            [this, alive](orv::qmt::MessageOut const&, Dequeue const& dequeue) {
                if (Forget const* const forget = dequeue.target<Forget>(); forget && alive.lock())
                    prv_restore(forget->row);
            }};
}

void KeptSends::prv_keep(Row const& row) {
    Kept const& kept = row->kept;
    try {
        orv::db::CachedStatement statement(
            m_database.m_database, "insert into KeptSends (Kind, Pins, Payload) values (@kind, @pins, @payload)");
        orv::db::Executor(statement)
            .bindInt("@kind", int(kept.kind))
            .bindString("@pins", joined(kept.pins))
            .bindBlob("@payload", kept.payload.data(), kept.payload.size())
            .run();
        row->id = m_database.m_database.lastInsertRowId();
        ORV_LOG(6) << st_className << ": Keeping the " << kindName(kept.kind) << " datagram the queue holds as row "
                   << *row->id << " until it goes";
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << st_className << ": Can't keep the " << kindName(kept.kind)
                   << " datagram the queue holds: it goes while the core runs, not after a restart: " << e.what();
    }
}

bool KeptSends::prv_forget(Row const& row) {
    if (!row->id) return false;
    try {
        orv::db::CachedStatement statement(m_database.m_database, "delete from KeptSends where KeptSendId = @id");
        orv::db::Executor(statement).bindInt64("@id", *row->id).run();
        row->left = row->id;
        row->id.reset();
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << st_className << ": Can't forget the kept datagram of row " << *row->id
                   << " that left its queue: the next start sends it again: " << e.what();
        return false;
    }
}

void KeptSends::prv_restore(Row const& row) {
    if (!row->left || row->id) return;
    Kept const& kept = row->kept;
    try {
        orv::db::CachedStatement statement(m_database.m_database,
                                           "insert into KeptSends (KeptSendId, Kind, Pins, Payload) "
                                           "values (@id, @kind, @pins, @payload)");
        orv::db::Executor(statement)
            .bindInt64("@id", *row->left)
            .bindInt("@kind", int(kept.kind))
            .bindString("@pins", joined(kept.pins))
            .bindBlob("@payload", kept.payload.data(), kept.payload.size())
            .run();
        row->id = row->left;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << st_className << ": Can't keep again the " << kindName(kept.kind) << " datagram of row "
                   << *row->left << " the transport refused for now: it goes while the core runs: " << e.what();
    }
}

}  // namespace pav::core
