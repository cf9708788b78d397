#include "testing/sim/Outcome.h"

#include "runtime/string/base64.h"
#include "testing/sim/Ledger.h"
#include "testing/sim/SimPhone.h"
#include "testing/sim/Stamps.h"
#include "testing/sim/Store.h"

#include <openssl/evp.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace pav::testing::sim {

namespace {

// The core's stored message states that tell a sender its text arrived.
constexpr long deliveredState = 4, readState = 5;

// The run's texts and no other: "s3r7n12", "g2s3n12".
std::string const runText = "(Content glob 's[0-9]*r[0-9]*n[0-9]*' or Content glob 'g[0-9]*s[0-9]*n[0-9]*')";

std::size_t occurrences(std::string const& text, std::string const& piece) {
    std::size_t count = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
    return count;
}

std::string phoneName(unsigned index) { return "P" + std::to_string(index); }

}  // namespace

Outcome::Outcome(Plan const& plan, unsigned phones) : m_plan(plan), m_phones(phones) {
    for (std::size_t g = 0; g < plan.groups.size(); ++g) m_groupByName[plan.groups[g].name] = int(g);
    for (Plan::Text const& text : plan.texts) m_isText[text.text] = text.group >= 0;
}

void Outcome::read(Stores const& stores, Ledger& ledger, Stamps& stamps) {
    // Each store on its own: one that can't be read leaves the other's figures whole.
    try {
        prv_readCore(stores, ledger);
    } catch (Store::unreadable const& e) {
        m_unreadable.push_back(phoneName(stores.index) + "'s core store " + e.what());
    }
    try {
        if (!stores.groups.empty()) prv_readGroups(stores, ledger, stamps);
    } catch (Store::unreadable const& e) {
        m_unreadable.push_back(phoneName(stores.index) + "'s groups store " + e.what());
    }
    prv_readLog(stores);
}

void Outcome::prv_readCore(Stores const& stores, Ledger& ledger) {
    Store const store(stores.core, Store::Access::Read);
    // Received, in the order stored, each with the PIN of the participant it came from.
    std::vector<Ledger::Stored> received;
    for (Store::Row const& row : store.rows(
             "select t.Content, (select min(u.Pin) from UserPins u where u.UserId = p.UserId) from TextMessages t "
             "join Participants p using (ParticipantId) where t.IsInbound = 1 and " +
             runText + " order by t.TextMessageId;"))
        received.push_back({row[0], simIndex(row[1], m_phones), -1});
    ledger.stored(stores.index, received);
    std::vector<Ledger::Stored> own;
    std::size_t notDelivered = 0;
    for (Store::Row const& row :
         store.rows("select Content, State from TextMessages where IsInbound = 0 and " + runText + ";")) {
        own.push_back({row[0], int(stores.index), -1});
        long const state = std::strtol(row[1].c_str(), nullptr, 10);
        notDelivered += state != deliveredState && state != readState;
    }
    ledger.kept(stores.index, own);
    if (notDelivered) m_leftSending[stores.index] = notDelivered;
    m_ecoIds[stores.index] =
        store.value("select ifnull(u.WmidEcoIdIdent, '') from Profile p join Users u on p.UserId = u.UserId;");
    auto& keys = m_storedKeys[stores.index];
    for (Store::Row const& row :
         store.rows("select (select min(u.Pin) from UserPins u where u.UserId = c.UserId), c.EncryptedEncryptionKey "
                    "from Contacts c;"))
        keys[row[0]] = row[1];
}

void Outcome::prv_readGroups(Stores const& stores, Ledger& ledger, Stamps& stamps) {
    Store const store(stores.groups, Store::Access::Read);
    for (Store::Row const& row : store.rows("select UniqueName, DisplayName from Groups;")) {
        auto const group = m_groupByName.find(row[1]);
        if (group != m_groupByName.end()) m_groupByUniqueName[row[0]] = group->second;
    }
    std::string const pin = simPin(stores.index);
    std::vector<Ledger::Stored> received, own;
    // In the order the store took them (its rows' own order), whatever time their authors gave them.
    for (Store::Row const& row : store.rows(
             "select g.DisplayName, r.PinAuthor, substr(cast(r.Value as text), 2), r.TimeReceived from TUQRecords r "
             "join TUQTableIndex i using (GroupId, TableId) join Groups g on g.Id = r.GroupId "
             "where i.Name like 'IM:%' order by r.rowid;")) {
        auto const group = m_groupByName.find(row[0]);
        Ledger::Stored const stored{row[2], simIndex(row[1], m_phones),
                                    group == m_groupByName.end() ? -1 : group->second};
        if (row[1] == pin) {
            own.push_back(stored);
            continue;
        }
        received.push_back(stored);
        auto const text = m_isText.find(stored.text);
        if (text != m_isText.end() && text->second)
            stamps.mark(stored.text, true, stores.index, Mark::Received, std::strtod(row[3].c_str(), nullptr));
    }
    ledger.stored(stores.index, received);
    ledger.kept(stores.index, own);
    // Sent and Acked rows too: whose reports went with a killed service or daemon go again at its
    // start and when its transport is back.
    if (std::uint64_t const unsent =
            store.number("select count(*) from UnsentMessages where MessageType = 'TUQD' and State != 'Deleted';"))
        m_leftUnsent[stores.index] = unsent;
}

void Outcome::prv_readLog(Stores const& stores) {
    std::ifstream in(stores.coreLog);
    if (!in) {
        m_unreadable.push_back(phoneName(stores.index) + "'s core log " + stores.coreLog + ": can't be read");
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    for (char const* failure : {"Failed to encrypt the encryption key", "Unable to process ContactKeyExchange"})
        m_keyFailures += occurrences(text.str(), failure);
}

std::string const Outcome::keySalt = "pavsim-contacts";

std::string Outcome::saltConfig() { return "core.contactKeySalt = " + keySalt + "\n"; }

std::string Outcome::contactKey(std::string const& ecoId, std::string const& stored) {
    std::string sealed;
    if (ecoId.empty() || !orv::string::base64::decode(sealed, stored) || sealed.empty()) return "";
    std::string const salted = ecoId + keySalt;
    unsigned char own[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(salted.data(), salted.size(), own, &length, EVP_sha256(), nullptr) != 1) return "";
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    unsigned char const iv[16] = {};
    std::string plain(sealed.size() + 16, '\0');
    int written = 0, last = 0;
    auto* out = reinterpret_cast<unsigned char*>(&plain[0]);
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, own, iv) != 1 ||
        EVP_DecryptUpdate(context.get(), out, &written, reinterpret_cast<unsigned char const*>(sealed.data()),
                          int(sealed.size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), out + written, &last) != 1)
        return "";
    plain.resize(std::size_t(written + last));
    return plain;
}

void Outcome::compareKeys() {
    for (auto const& [a, b] : m_plan.contacts) {
        auto const stored = m_storedKeys.find(a);
        if (stored == m_storedKeys.end()) continue;  // its store was unreadable: said so already
        auto const key = stored->second.find(simPin(b));
        if (key == stored->second.end() || key->second.empty()) ++m_withoutKey[a];
    }
    for (auto const& [a, b] : m_plan.contacts) {
        if (a > b || !m_storedKeys.count(a) || !m_storedKeys.count(b)) continue;
        auto const& aKeys = m_storedKeys[a];
        auto const& bKeys = m_storedKeys[b];
        auto const aHolds = aKeys.find(simPin(b));
        auto const bHolds = bKeys.find(simPin(a));
        if (aHolds == aKeys.end() || bHolds == bKeys.end() || aHolds->second.empty() || bHolds->second.empty())
            continue;  // counted as without a key
        std::string const aKey = contactKey(m_ecoIds[a], aHolds->second);
        std::string const bKey = contactKey(m_ecoIds[b], bHolds->second);
        if (aKey.empty() || bKey.empty() || aKey != bKey)
            m_keysDiffer.push_back(phoneName(a) + " and " + phoneName(b) +
                                   (aKey.empty() || bKey.empty() ? " (a key that does not decrypt)" : ""));
    }
}

}  // namespace pav::testing::sim
