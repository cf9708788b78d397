// The server's accounts, played on a server peer for phones that move an account: each phone that
// registers anew opens an account (its registration id and key, the password it chose, the identity
// account it named, its PINs, the profile it uploads, and the e-mail address of the phone's own
// account when the server is told how to find it). An identity-account lookup answers with the
// account of that identity and its PINs; a re-registration of a known account or a recovery by the
// account's e-mail address adds the phone to the account; the e-mail recovery sends an
// authentication mail whose token the phone hands back for the old device's PIN; the profile
// download gives what was uploaded; a device switch answers the new device and tells the old one.
// Every encrypted value is opened and made with the key the phone negotiated.
#ifndef PAV_TESTING_SERVER_ACCOUNTSERVER_H
#define PAV_TESTING_SERVER_ACCOUNTSERVER_H

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pav::testing::server {

class KeyNegoServer;
class ServerPeer;
struct Entry;

class AccountServer {
public:
    // The registration id of a phone that registers anew.
    using NewId = std::function<std::int64_t(std::string const& pin)>;

    // An authentication mail the server sent.
    struct Mail {
        std::string address;
        std::string subject;
        std::string body;
    };

    // Answers on the peer from now on; the peer and the key negotiation must outlive it.
    AccountServer(ServerPeer& peer, KeyNegoServer& keyNego, NewId newId);

    // Each authentication mail the server sends, as it sends it (a run's server mails the phones).
    using MailObserver = std::function<void(Mail const&)>;
    void onMail(MailObserver observer) { m_mailObserver = std::move(observer); }
    // The answer to a profile request: the account's profile kept or given.
    std::vector<std::string> answerProfile(Entry const& entry) { return prv_profile(entry); }

    // The account of the phone registered with this PIN has the e-mail address.
    void setEmail(std::string const& pin, std::string const& address);
    // A phone joined an account (opened it, restored it, or registered for a device switch).
    using JoinObserver = std::function<void(std::string const& pin, std::int64_t registrationId)>;
    void onJoined(JoinObserver observer) { m_joinObserver = std::move(observer); }
    // A device switch moved the account from the old phone to the new.
    using SwitchObserver =
        std::function<void(std::string const& oldPin, std::string const& newPin, std::int64_t registrationId)>;
    void onSwitched(SwitchObserver observer) { m_switchObserver = std::move(observer); }
    // The e-mail address of a phone ("" when it has none): an account it opens from now on has it,
    // as the real server knows its users' addresses.
    using AddressOf = std::function<std::string(std::string const& pin)>;
    void addressesOf(AddressOf addressOf) { m_addressOf = std::move(addressOf); }
    // The PINs of the account, lowest first; empty for an unknown id.
    std::vector<std::string> pinsOf(std::int64_t registrationId) const;
    std::vector<Mail> const& mails() const { return m_mails; }

private:
    struct Account {
        std::int64_t id = 0;
        std::string password;
        std::string ecoId;
        std::string email;
        std::set<std::string> pins;
        std::string displayName;
        std::string personalMessage;
        // Of the last authentication mail.
        std::string token;
    };

    std::vector<std::string> prv_newRegistration(Entry const& entry);
    std::vector<std::string> prv_reRegistration(Entry const& entry);
    std::vector<std::string> prv_recoveryRegistration(Entry const& entry);
    std::vector<std::string> prv_identity(Entry const& entry);
    std::vector<std::string> prv_email(Entry const& entry);
    std::vector<std::string> prv_profile(Entry const& entry);
    std::vector<std::string> prv_deviceSwitch(Entry const& entry);

    // The phone joins the account: the answer to its registration request.
    std::string prv_registered(Account& account, std::string const& pin, std::uint32_t requestId);
    // The value opened, or made, with the phone's key; "" when it can't.
    std::string prv_open(std::string const& pin, std::string const& encrypted) const;
    std::string prv_seal(std::string const& pin, std::string const& value) const;
    Account* prv_byEmail(std::string const& address);
    Account* prv_byId(std::int64_t id);

    ServerPeer& m_peer;
    KeyNegoServer& m_keyNego;
    NewId m_newId;
    std::map<std::int64_t, Account> m_accounts;
    std::vector<Mail> m_mails;
    MailObserver m_mailObserver;
    AddressOf m_addressOf;
    JoinObserver m_joinObserver;
    SwitchObserver m_switchObserver;
};

}  // namespace pav::testing::server

#endif
