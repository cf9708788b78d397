#include "testing/phone/History.h"

#include "testing/LoopRunner.h"
#include "testing/phone/HistoryFiles.h"
#include "testing/phone/HistoryRuns.h"
#include "testing/phone/HistoryViews.h"
#include "testing/phone/Json.h"
#include "testing/server/Control.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <sstream>

namespace pav::testing::phone {

using detail::Runs;
using Item = HistoryPlan::Item;
using Side = HistoryPlan::Side;

namespace {

// The other users' changes to a's contact list, as many at a time.
constexpr std::size_t st_contactsPerChange = 100;

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

std::string textRequest(std::string const& conversation, std::string const& text) {
    return request("textMessage", {{"to", Json::array({conversation})}, {"text", text}});
}

}  // namespace

// One chat of a's, side B being phone b or another user the server plays. a's conversation is the
// uri a starts it with, or the one the other's first text came in; b's the one a's came in.
class History::Chat {
public:
    struct Ends {
        Core* a = nullptr;
        User const* aUser = nullptr;
        // The other end's user on a.
        std::string partnerOnA;
        // Phone b's core and user, and a's user on b; none for another user.
        Core* b = nullptr;
        User const* bUser = nullptr;
        std::string aOnB;
        // Another user's PIN.
        std::string otherPin;
    };

    Chat(std::string name, std::vector<Item> items, Ends ends, std::string ownUri, server::ControlClient& control)
        : m_name(std::move(name)),
          m_ends(std::move(ends)),
          m_aUri(std::move(ownUri)),
          m_control(control),
          m_runs(
              std::move(items), [this](Item const& item) { prv_send(item); },
              [this](Side side) { return prv_arrived(side); }) {}

    std::string const& name() const { return m_name; }
    Runs& runs() { return m_runs; }
    std::string aConversation() const {
        if (m_started) return m_aUri;
        auto const found = m_ends.a->chatOf.find(m_ends.partnerOnA);
        return found == m_ends.a->chatOf.end() ? std::string() : found->second;
    }
    std::string bConversation() const {
        if (!m_ends.b) return std::string();
        auto const found = m_ends.b->chatOf.find(m_ends.aOnB);
        return found == m_ends.b->chatOf.end() ? std::string() : found->second;
    }
    // Whether each of a's and b's texts in it was reported Delivered to its sender.
    bool delivered() const {
        return prv_delivered(*m_ends.a, aConversation(), m_runs.texts(Side::A)) &&
               (!m_ends.b || prv_delivered(*m_ends.b, bConversation(), m_runs.texts(Side::B)));
    }

private:
    static Core::Conversation const* prv_conversation(Core const& core, std::string const& uri) {
        auto const found = core.conversations.find(uri);
        return found == core.conversations.end() ? nullptr : &found->second;
    }
    static bool prv_delivered(Core const& core, std::string const& uri, std::size_t texts) {
        Core::Conversation const* c = prv_conversation(core, uri);
        if (!c) return texts == 0;
        return c->outgoingTexts.size() >= texts &&
               std::all_of(c->outgoingTexts.begin(), c->outgoingTexts.end(),
                           [c](std::string const& id) { return c->delivered.count(id) != 0; });
    }
    std::size_t prv_arrived(Side side) const {
        if (side == Side::A) {
            Core::Conversation const* c = prv_conversation(*m_ends.a, aConversation());
            return c ? c->incoming.size() : 0;
        }
        // Another user's phone takes what a sends at once: a's core reports it Delivered.
        Core::Conversation const* c =
            m_ends.b ? prv_conversation(*m_ends.b, bConversation()) : prv_conversation(*m_ends.a, aConversation());
        if (!c) return 0;
        return m_ends.b ? c->incoming.size() : c->delivered.size();
    }
    void prv_send(Item const& item) {
        if (item.from == Side::A) {
            // a starts the chat unless the other's text started it.
            if (!m_started && aConversation().empty()) {
                m_ends.a->events.request(
                    request("startChat", {{"conversationUri", m_aUri}, {"invitee", m_ends.partnerOnA}}));
                m_started = true;
            }
            prv_sendFrom(*m_ends.a, *m_ends.aUser, aConversation(), item);
        } else if (m_ends.b) {
            prv_sendFrom(*m_ends.b, *m_ends.bUser, bConversation(), item);
        } else {
            m_control.send(server::controlCommand({"text", m_ends.otherPin, m_ends.aUser->pin, item.text}));
        }
    }
    static void prv_sendFrom(Core& core, User const& user, std::string const& conversation, Item const& item) {
        if (item.kind == Item::Text) {
            core.events.request(textRequest(conversation, item.text));
            return;
        }
        std::string const path = writeOutboxFile(user.home, item);
        core.events.request(request("fileTransferSend",
                                    {{"path", path}, {"description", item.text}, {"to", Json::array({conversation})}}));
    }

    std::string m_name;
    Ends m_ends;
    std::string m_aUri;
    server::ControlClient& m_control;
    bool m_started = false;
    Runs m_runs;
};

History::History(User a, User b, std::string const& control, HistoryPlan const& plan)
    : m_plan(plan),
      m_a(std::move(a)),
      m_b(std::move(b)),
      m_aCore(std::make_unique<Core>(m_a.runtime)),
      m_bCore(std::make_unique<Core>(m_b.runtime)),
      m_aGroups(std::make_unique<Groups>(m_a.runtime)),
      m_bGroups(std::make_unique<Groups>(m_b.runtime)),
      m_control(control) {}

History::~History() = default;

std::string History::bigChatUri() { return "pavpim://conversation/bigchatx"; }

std::string History::conversationUri(std::size_t n) {
    std::string letters = "hist";
    for (int i = 0; i < 4; ++i, n /= 25) letters += char('a' + n % 25);
    return "pavpim://conversation/" + letters;
}

void History::prv_pump() {
    for (Core* core : {m_aCore.get(), m_bCore.get()})
        for (ListEvent const& event : core->events.take()) core->take(event);
    for (Groups* groups : {m_aGroups.get(), m_bGroups.get()})
        for (ListEvent const& event : groups->events.take()) groups->take(event);
    // Each file offered is taken into the receiver's downloads, as its user picks it there.
    for (auto [core, user] : {std::pair<Core*, User*>{m_aCore.get(), &m_a}, {m_bCore.get(), &m_b}}) {
        for (auto const& [id, transfer] : core->transfers) {
            if (!transfer.incoming || transfer.status != "Request" || !m_accepted.insert(user->pin + id).second)
                continue;
            std::string const path = downloadPath(user->shared, transfer.name.empty() ? id : transfer.name);
            core->events.request(request("fileTransferAccept", {{"id", id}, {"path", path}}));
        }
    }
    if (!m_control.poll() && m_failure.empty()) m_failure = "the server's control socket closed";
    for (; m_checked < m_control.answers().size(); ++m_checked) {
        std::string const& answer = m_control.answers()[m_checked];
        if (answer.rfind("ok", 0) != 0 && m_failure.empty()) m_failure = "the server answered: " + answer;
    }
}

bool History::prv_answered() {
    prv_pump();
    return m_control.outstanding() == 0;
}

void History::prv_step(pav::testing::Script& script, std::string const& name, std::function<void()> action,
                       std::function<bool()> until) {
    auto const started = std::make_shared<std::chrono::steady_clock::time_point>();
    script.step(
        name,
        [started, action] {
            *started = std::chrono::steady_clock::now();
            if (action) action();
        },
        [this, name, started, until] {
            if (!until()) return false;
            double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - *started).count();
            char took[32];
            std::snprintf(took, sizeof took, "%.1f s", seconds);
            m_made.push_back(name + ": " + took);
            return true;
        });
}

void History::make(pav::testing::Script& script) {
    script.failWhen([this] { return m_failure; });
    prv_step(
        script, "history: open the phones' services and the server's control",
        [this] {
            if (!m_control.ok()) m_failure = "no control socket of the test server";
        },
        [this] {
            bool open = true;
            for (Core* core : {m_aCore.get(), m_bCore.get()}) open = core->events.open() && open;
            for (Groups* groups : {m_aGroups.get(), m_bGroups.get()}) open = groups->events.open() && open;
            return open;
        });
    prv_contactSteps(script);
    prv_chatSteps(script);
    prv_groupSteps(script);
    prv_channelSteps(script);
    prv_bigChatSteps(script);
}

void History::prv_listUsers(pav::testing::Script& script, std::string const& name,
                            std::function<bool()> const& complete) {
    auto const listings = std::make_shared<std::size_t>(0);
    prv_step(
        script, name,
        [this, listings] {
            *listings = m_aCore->userListings + 1;
            m_aCore->events.request(request("requestListAll", {{"type", "user"}}));
            m_bCore->events.request(request("requestListAll", {{"type", "user"}}));
        },
        [this, listings, complete] {
            prv_pump();
            return m_aCore->userListings >= *listings && m_bCore->userListings >= *listings && complete();
        });
}

void History::prv_contactSteps(pav::testing::Script& script) {
    prv_listUsers(script, "history: a and b know each other", [this] {
        return m_aCore->userOfPin.count(lower(m_b.pin)) && m_bCore->userOfPin.count(lower(m_a.pin));
    });
    prv_step(
        script, "history: the server's other users",
        [this] {
            for (auto const& other : m_plan.others())
                m_control.send(server::controlCommand({"other", other.pin, other.name}));
        },
        [this] { return prv_answered(); });
    prv_step(
        script, "history: the other users join a's contact list",
        [this] {
            auto const& others = m_plan.others();
            for (std::size_t from = 0; from < others.size(); from += st_contactsPerChange) {
                std::vector<std::string> command{"contacts", m_a.pin};
                for (std::size_t i = from; i < std::min(others.size(), from + st_contactsPerChange); ++i)
                    command.push_back(others[i].pin);
                m_control.send(server::controlCommand(command));
            }
        },
        [this] { return prv_answered() && m_aCore->contacts.size() >= m_plan.others().size(); });
    prv_listUsers(script, "history: a knows the other users", [this] {
        for (auto const& other : m_plan.others())
            if (!m_aCore->userOfPin.count(other.pin)) return false;
        return true;
    });
    prv_step(
        script, "history: the other users' personal messages",
        [this] {
            m_updatesBefore = m_aCore->recentUpdates;
            for (auto const& status : m_plan.statuses())
                m_control.send(
                    server::controlCommand({"status", m_plan.others()[status.other].pin, m_a.pin, status.message}));
        },
        [this] { return prv_answered() && m_aCore->recentUpdates >= m_updatesBefore + m_plan.statuses().size(); });
}

std::unique_ptr<History::Chat> History::prv_otherChat(HistoryPlan::OtherChat const& chat, std::size_t n) {
    HistoryPlan::Other const& other = m_plan.others()[chat.other];
    Chat::Ends ends;
    ends.a = m_aCore.get();
    ends.otherPin = other.pin;
    ends.aUser = &m_a;
    ends.partnerOnA = m_aCore->userOfPin.at(other.pin);
    return std::make_unique<Chat>(other.name, chat.texts, ends, conversationUri(n), m_control);
}

void History::prv_chatSteps(pav::testing::Script& script) {
    // The oldest alone, then the rest, a second of the core's clock later.
    prv_step(
        script, "history: a's oldest chat, with " + m_plan.oldestChatName(),
        [this] { m_chats.push_back(prv_otherChat(m_plan.otherChats().front(), 0)); },
        [this] {
            prv_pump();
            return m_chats.front()->runs().advance();
        });
    prv_step(script, "history: a second on the core's clock since the oldest chat", {}, [this] {
        auto const found = m_aCore->conversations.find(m_chats.front()->aConversation());
        return found != m_aCore->conversations.end() && std::uint32_t(std::time(nullptr)) > found->second.newest;
    });
    prv_step(
        script, "history: a's chats with the other users",
        [this] {
            auto const& chats = m_plan.otherChats();
            for (std::size_t i = 1; i < chats.size(); ++i) m_chats.push_back(prv_otherChat(chats[i], i));
        },
        [this] {
            prv_pump();
            bool done = true;
            std::size_t finished = 0;
            for (auto const& chat : m_chats) {
                bool const complete = chat->runs().advance();
                finished += complete;
                done = complete && done;
            }
            m_progress["chats with other users"] = std::to_string(finished) + " of " + std::to_string(m_chats.size());
            return done && prv_answered();
        });
}

void History::prv_bigChatSteps(pav::testing::Script& script) {
    prv_step(
        script, "history: a's and b's chat",
        [this] {
            Chat::Ends ends;
            ends.a = m_aCore.get();
            ends.b = m_bCore.get();
            ends.aUser = &m_a;
            ends.bUser = &m_b;
            ends.partnerOnA = m_aCore->userOfPin.at(lower(m_b.pin));
            ends.aOnB = m_bCore->userOfPin.at(lower(m_a.pin));
            m_bigChat = std::make_unique<Chat>("b", m_plan.bigChat(), ends, bigChatUri(), m_control);
        },
        [this] {
            prv_pump();
            Runs& runs = m_bigChat->runs();
            m_progress["a's and b's chat"] =
                std::to_string(runs.sent()) + " of " + std::to_string(runs.items().size()) + " sent";
            return runs.advance();
        });
    prv_step(script, "history: every text of a's and b's chat Delivered, every file there", {}, [this] {
        prv_pump();
        for (Core* core : {m_aCore.get(), m_bCore.get()})
            for (auto const& [id, transfer] : core->transfers)
                if (transfer.status != "Done") return false;
        return m_bigChat->delivered();
    });
}

std::string History::progress() const {
    std::ostringstream out;
    for (std::string const& made : m_made) out << made << "\n";
    for (auto const& [part, done] : m_progress) out << part << ": " << done << "\n";
    out << "a: " << m_aCore->contacts.size() << " contacts, " << m_aCore->conversations.size() << " chats, "
        << m_aCore->recentUpdates << " updates\n";
    if (!m_failure.empty()) out << "failed: " << m_failure << "\n";
    return out.str();
}

}  // namespace pav::testing::phone
