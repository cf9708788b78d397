#include "testing/sim/Plant.h"

#include "testing/sim/SimPhone.h"
#include "testing/sim/Store.h"

#include <fstream>
#include <stdexcept>

namespace pav::testing::sim {

namespace {

// The core's stored state of a text on its way out.
constexpr int sending = 2;

std::string const directText = "Content glob 's[0-9]*r[0-9]*n[0-9]*'";
std::string const firstReceived =
    "(select min(TextMessageId) from TextMessages where IsInbound = 1 and " + directText + ")";
std::string const groupTexts =
    "TUQRecords r join TUQTableIndex i using (GroupId, TableId) where i.Name like 'IM:%' and ";

// The phone's store of the kind, "" when it has none.
std::string storeOf(Outcome::Stores const& phone, bool groups) { return groups ? phone.groups : phone.core; }

// A store's first value of the statement, "" when it has none.
std::string firstValue(Store const& store, std::string const& sql) {
    auto const rows = store.rows(sql);
    return rows.empty() || rows.front().empty() ? std::string() : rows.front().front();
}

// Each planting: which store it changes, and the change on it; "" when this store has no room for it.
struct Planting {
    bool groups;
    std::string (*change)(Store& store, Outcome::Stores const& phone, Plan const& plan);
};

std::string lose(Store& store, Outcome::Stores const&, Plan const&) {
    std::string const text =
        firstValue(store, "select Content from TextMessages where TextMessageId = " + firstReceived);
    if (!text.empty()) store.change("delete from TextMessages where TextMessageId = " + firstReceived + ";");
    return text;
}

std::string doubleText(Store& store, Outcome::Stores const&, Plan const&) {
    std::string const text =
        firstValue(store, "select Content from TextMessages where TextMessageId = " + firstReceived);
    if (text.empty()) return text;
    store.change(
        "insert into TextMessages (Ordinal, PacketId, ConversationId, ParticipantId, Type, IsInbound, State, "
        "Timestamp, "
        "Content) select (select max(Ordinal) + 1 from TextMessages), PacketId, ConversationId, ParticipantId, Type, "
        "IsInbound, State, Timestamp, Content from TextMessages where TextMessageId = " +
        firstReceived + ";");
    return text;
}

std::string reorder(Store& store, Outcome::Stores const& phone, Plan const&) {
    // Two texts one member sent to the group one after the other, swapped in the receiver's store: one
    // text out of order, whichever index the query plan takes.
    auto const pair = store.rows(
        "select r.rowid, hex(r.Value), s.rowid, hex(s.Value), substr(cast(s.Value as text), 2) from TUQRecords r "
        "join TUQTableIndex i using (GroupId, TableId) join TUQRecords s on s.GroupId = r.GroupId and s.TableId = "
        "r.TableId and s.PinAuthor = r.PinAuthor and s.rowid > r.rowid where i.Name like 'IM:%' and r.PinAuthor != '" +
        simPin(phone.index) + "' order by r.rowid, s.rowid limit 1;");
    if (pair.empty()) return "";
    Store::Row const& found = pair[0];
    store.change("update TUQRecords set Value = x'" + found[3] + "' where rowid = " + found[0] + ";" +
                 "update TUQRecords set Value = x'" + found[1] + "' where rowid = " + found[2] + ";");
    return found[4];
}

std::string misplace(Store& store, Outcome::Stores const& phone, Plan const& plan) {
    // A text the run sent to another phone, in place of one this phone got.
    if (firstValue(store, "select " + firstReceived).empty()) return "";
    for (Plan::Text const& text : plan.texts) {
        if (text.group >= 0 || text.to == phone.index) continue;
        store.change("update TextMessages set Content = '" + text.text + "' where TextMessageId = " + firstReceived +
                     ";");
        return text.text;
    }
    return "";
}

std::string splitKeys(Store& store, Outcome::Stores const&, Plan const&) {
    // The key of one contact stored for another.
    auto const two = store.rows("select ContactId from Contacts where length(EncryptedEncryptionKey) > 0 limit 2;");
    if (two.size() < 2) return "";
    store.change(
        "update Contacts set EncryptedEncryptionKey = (select EncryptedEncryptionKey from Contacts where "
        "ContactId = " +
        two[1][0] + ") where ContactId = " + two[0][0] + ";");
    return firstValue(store,
                      "select min(Pin) from UserPins where UserId = (select UserId from Contacts where ContactId = " +
                          two[0][0] + ")");
}

std::string leaveSending(Store& store, Outcome::Stores const&, Plan const&) {
    std::string const first =
        "(select min(TextMessageId) from TextMessages where IsInbound = 0 and " + directText + ")";
    std::string const text = firstValue(store, "select Content from TextMessages where TextMessageId = " + first);
    if (!text.empty())
        store.change("update TextMessages set State = " + std::to_string(sending) + " where TextMessageId = " + first +
                     ";");
    return text;
}

std::string leaveUnsent(Store& store, Outcome::Stores const& phone, Plan const&) {
    if (firstValue(store, "select 1 from " + groupTexts + "r.PinAuthor = '" + simPin(phone.index) + "'").empty())
        return "";
    // One never sent, one the server took whose report never came.
    for (char const* state : {"Initial", "Sent"})
        store.change(
            "insert into UnsentMessages (MessageId, DestinationPin, MessageType, Message, State, PreviousSendTime, "
            "SendRetryCounter, NoDeliveryConfirmation) values ((select coalesce(max(MessageId), 0) + 1 from "
            "UnsentMessages), null, 'TUQD', x'01', '" +
            std::string(state) + "', 0, 0, 0);");
    return "two group messages, one never sent, one sent and never reported";
}

Planting const& plantingOf(Fault fault) {
    static std::map<Fault, Planting> const plantings = {
        {Fault::Lost, {false, lose}},         {Fault::Doubled, {false, doubleText}},
        {Fault::Reordered, {true, reorder}},  {Fault::Misplaced, {false, misplace}},
        {Fault::Keys, {false, splitKeys}},    {Fault::Sending, {false, leaveSending}},
        {Fault::Unsent, {true, leaveUnsent}},
    };
    return plantings.at(fault);
}

char const* nameOf(Fault fault) {
    for (auto const& [known, name] : faultNames())
        if (known == fault) return name;
    return "?";
}

}  // namespace

std::vector<std::pair<Fault, char const*>> const& faultNames() {
    static std::vector<std::pair<Fault, char const*>> const names = {
        {Fault::Lost, "lost"},           {Fault::Doubled, "doubled"},
        {Fault::Reordered, "reordered"}, {Fault::Misplaced, "misplaced"},
        {Fault::Keys, "keys"},           {Fault::Sending, "sending"},
        {Fault::Unsent, "unsent"},       {Fault::Unreadable, "unreadable"},
    };
    return names;
}

std::string plant(Fault fault, Plan const& plan, std::vector<Outcome::Stores> const& phones) {
    std::string const name = nameOf(fault);
    if (fault == Fault::Unreadable) {
        // Its first page no database's: no statement can read it.
        std::fstream file(phones.front().core, std::ios::in | std::ios::out | std::ios::binary);
        file << std::string(100, 'x');
        if (!file) throw std::runtime_error("can't plant " + name + " in " + phones.front().core);
        return name + ": P0's core store";
    }
    Planting const& planting = plantingOf(fault);
    for (Outcome::Stores const& phone : phones) {
        std::string const path = storeOf(phone, planting.groups);
        if (path.empty()) continue;
        Store store(path, Store::Access::Write);
        std::string const what = planting.change(store, phone, plan);
        if (!what.empty()) return name + ": " + what + " at P" + std::to_string(phone.index);
    }
    throw std::runtime_error("no store to plant " + name + " in");
}

}  // namespace pav::testing::sim
