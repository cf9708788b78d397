// The messaging core as the UI's pipe meets it, played for the long-chat benchmark: the server of
// the UI's object on the zeld that $ZEL_RUNTIME_DIR names, on a thread of its own. It answers the
// list requests as the core does (a header text, then chunks of at most the core's text size, the
// last one marked) from the chats of chatTexts.h, their contact and the user's profile, takes the
// read marks as the core does (the texts newly read changed to Read, the user's flag of unread texts
// cleared), and leaves every other request unanswered. It holds no texts: each record is made
// when it is asked for; the pictures' files are its own, in a folder made for them. A burst plays
// texts from the contact arriving one by one, each announced as the core announces a received text
// (the message added, the chat's counts changed, the contact no longer typing, the user's flag of
// unread texts set), or the user's texts sent (the message added Sending, the chat's counts changed,
// the message Sent, then Delivered), the oldest going once a chat holds its cap.
#ifndef LIBPAV_BENCH_PLAYEDCORE_H
#define LIBPAV_BENCH_PLAYEDCORE_H

#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace chatTexts {
struct Chat;
}

class PlayedCore {
public:
    // Serves from now on; throws std::runtime_error when the object can't be served or the pictures
    // can't be written.
    PlayedCore();
    ~PlayedCore();
    PlayedCore(PlayedCore const&) = delete;
    PlayedCore& operator=(PlayedCore const&) = delete;

    // The texts a chat keeps at most, as the core's store.
    static constexpr int kCap = 10000;

    // Texts numbered from the chat's size + 1 on, from the contact (or the user's, sent), one each
    // interval to the client that wrote last; returns at once. Each burst's texts come after the
    // last burst's.
    void burst(chatTexts::Chat const& chat, int texts, std::chrono::microseconds interval, bool sent = false);
    // The chats as chatTexts holds them again, every text of a burst gone.
    void reset();

private:
    // What a chat holds now: its texts first to last, those received from the user's read mark on
    // unread; those of a burst the user's when sent.
    struct Held {
        int first = 1;
        int last = 0;
        int readUpTo = 0;
        bool sent = false;
    };

    Held prv_held(chatTexts::Chat const& chat) const;
    std::string prv_message(chatTexts::Chat const& chat, int number) const;
    std::string prv_conversation(chatTexts::Chat const& chat) const;
    std::vector<std::string> prv_all(std::string const& type) const;
    std::string prv_lookUp(std::string const& type, QJsonObject const& key) const;
    // The next text of the burst, as the core announces it.
    void prv_sendNext();
    void prv_markRead(std::string const& client, QJsonObject const& request);
    void prv_sendGlobal(std::string const& client, char const* name, bool value);

    void prv_serve();
    void prv_receive(std::string const& frame);
    void prv_answer(std::string const& client, QJsonObject const& request);
    // The header text of the answer, then its records in chunks.
    void prv_sendList(std::string const& client, std::string const& header, std::string const& type,
                      std::string const& listId, std::vector<std::string> const& records);
    void prv_send(std::string const& client, std::string const& json);

    QTemporaryDir m_pictures;
    // What the thread serving and a caller share.
    mutable std::mutex m_lock;
    std::vector<Held> m_held;
    std::string m_lastClient;
    chatTexts::Chat const* m_burstChat = nullptr;
    int m_burstLeft = 0;
    std::chrono::microseconds m_interval{0};
    std::chrono::steady_clock::time_point m_due;
    bool m_hasNewMessage = false;
    int m_fd = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
};

#endif
