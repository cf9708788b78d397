// What a run came to, read from each phone's stores (and its core's log) once its services stopped:
// the texts each holds as received and as its own, for the ledger; its own direct texts not
// Delivered and its group messages left unsent; its contacts' keys, compared with what each contact
// holds; the key exchanges its core logged as failed; the group stores' receive times, for the
// stamps. A store that can't be read is noted, never taken as empty.
#ifndef PAV_TESTING_SIM_OUTCOME_H
#define PAV_TESTING_SIM_OUTCOME_H

#include "testing/sim/Plan.h"

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace pav::testing::sim {

class Ledger;
class Stamps;

class Outcome {
public:
    Outcome(Plan const& plan, unsigned phones);

    struct Stores {
        unsigned index = 0;
        std::string core;    // the core's store
        std::string groups;  // the groups service's store; "" when it never ran
        std::string coreLog;
    };
    void read(Stores const& stores, Ledger& ledger, Stamps& stamps);
    // Once every phone was read: each pair of contacts holds one key on both phones.
    void compareKeys();

    // Per phone: its own direct texts not Delivered (nor Read) in its core's store, and the group
    // messages its groups service left unsent (sent and not reported among them).
    std::map<unsigned, std::size_t> const& leftSending() const { return m_leftSending; }
    std::map<unsigned, std::size_t> const& leftUnsent() const { return m_leftUnsent; }
    // Lines of the cores' logs that say a key exchange failed.
    std::size_t keyFailures() const { return m_keyFailures; }
    // Per phone, its contacts of the run it holds no key for.
    std::map<unsigned, std::size_t> const& withoutKey() const { return m_withoutKey; }
    // Pairs of contacts whose keys differ (or one of which can't be read), "P3 and P7".
    std::vector<std::string> const& keysDiffer() const { return m_keysDiffer; }
    // Stores and logs that could not be read, each with why.
    std::vector<std::string> const& unreadable() const { return m_unreadable; }
    // The run's groups by the unique names their stores gave them.
    std::map<std::string, int> const& groupsByUniqueName() const { return m_groupByUniqueName; }

    // The salt the run gives each phone's core for the key its contacts' keys are kept under, and
    // the configuration line that gives it.
    static std::string const keySalt;
    static std::string saltConfig();
    // The key a contact's stored key decrypts to under the phone's own contacts' key (SHA-256 of
    // its identity account and the salt); "" when it can't be decrypted. OpenSSL is the oracle.
    static std::string contactKey(std::string const& ecoId, std::string const& stored);

private:
    void prv_readCore(Stores const& stores, Ledger& ledger);
    void prv_readGroups(Stores const& stores, Ledger& ledger, Stamps& stamps);
    void prv_readLog(Stores const& stores);

    Plan const& m_plan;
    unsigned m_phones;
    std::map<std::string, int> m_groupByName;
    std::unordered_map<std::string, bool> m_isText;  // the run's texts: whether a group's
    std::map<unsigned, std::size_t> m_leftSending;
    std::map<unsigned, std::size_t> m_leftUnsent;
    std::size_t m_keyFailures = 0;
    std::map<unsigned, std::size_t> m_withoutKey;
    std::vector<std::string> m_keysDiffer;
    std::vector<std::string> m_unreadable;
    std::map<std::string, int> m_groupByUniqueName;
    // Per phone: its ecoId, and its contacts' stored keys by their PINs.
    std::map<unsigned, std::string> m_ecoIds;
    std::map<unsigned, std::map<std::string, std::string>> m_storedKeys;
};

}  // namespace pav::testing::sim

#endif
