// The messaging core as the UI's pipe meets it, played for the long-chat benchmark: the server of
// the UI's object on the zeld that $ZEL_RUNTIME_DIR names, on a thread of its own. It answers the
// list requests as the core does (a header text, then chunks of at most the core's text size, the
// last one marked) from the chats of chatTexts.h, their contact and the user's profile, and leaves
// every other request unanswered. It holds no texts: each record is made when it is asked for; the
// pictures' files are its own, in a folder made for them.
#ifndef LIBPAV_BENCH_PLAYEDCORE_H
#define LIBPAV_BENCH_PLAYEDCORE_H

#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include <string>
#include <thread>
#include <vector>

class PlayedCore {
public:
    // Serves from now on; throws std::runtime_error when the object can't be served or the pictures
    // can't be written.
    PlayedCore();
    ~PlayedCore();
    PlayedCore(PlayedCore const&) = delete;
    PlayedCore& operator=(PlayedCore const&) = delete;

private:
    void prv_serve();
    void prv_receive(std::string const& frame);
    void prv_answer(std::string const& client, QJsonObject const& request);
    // The header text of the answer, then its records in chunks.
    void prv_sendList(std::string const& client, std::string const& header, std::string const& type,
                      std::string const& listId, std::vector<std::string> const& records);
    void prv_send(std::string const& client, std::string const& json);

    QTemporaryDir m_pictures;
    int m_fd = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
};

#endif
