#include "PlayedCore.h"

#include "chatTexts.h"
#include "platform/pps/client.h"

#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <stdexcept>

namespace {

constexpr char const* kObject = "/pps/services/pavcore/pav?server";
constexpr char const* kName = "pav";
// The core's longest text to the UI, and what closes a last chunk (],"last":true}}).
constexpr std::size_t kMaxText = 31744;
constexpr std::size_t kClosing = 15;

std::string quoted(std::string const& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

std::string member(char const* key, std::string const& value) { return quoted(key) + ":" + quoted(value); }

// A text or a picture's message as the core writes it for the UI (its writer's members, in its
// order). Texts a burst added are the user's when sent, else the contact's.
std::string message(chatTexts::Chat const& chat, int number, char const* status, bool sent) {
    bool const incoming = number > chat.size ? !sent : chatTexts::incoming(chat, number);
    std::int64_t const time = chatTexts::kNewestTime - 60 * std::int64_t(chat.size - number);
    int const picture = chatTexts::pictureAt(chat, number);
    std::string const content =
        picture < 0
            ? member("type", "Text") + "," + member("message", chatTexts::text(chat, number))
            : member("type", "PictureTransfer") + "," + member("pictureTransferId", chatTexts::pictureId(picture));
    return "{" + member("id", std::to_string(number)) + "," + member("conv", chat.id) + "," + member("status", status) +
           "," + member("timestamp", std::to_string(time)) + "," +
           member("senderUri", incoming ? chatTexts::kPeerUri : chatTexts::kSelfUri) +
           ",\"incoming\":" + (incoming ? "true" : "false") + "," + content + "}";
}

std::string pictureFile(QTemporaryDir const& folder, int picture) {
    return folder.filePath(QString::asprintf("harbour-%02d.jpg", picture + 1)).toStdString();
}

// The number of the picture's message in the chat of pictures.
int pictureNumber(int picture) {
    for (int number = 1; number <= chatTexts::kPictured.size; ++number)
        if (chatTexts::pictureAt(chatTexts::kPictured, number) == picture) return number;
    return -1;
}

// A picture received or sent whole, as the core lists it.
std::string pictureRecord(QTemporaryDir const& folder, int picture) {
    bool const incoming = chatTexts::incoming(chatTexts::kPictured, pictureNumber(picture));
    std::string const file = pictureFile(folder, picture);
    std::string const size = std::to_string(QFileInfo(QString::fromStdString(file)).size());
    return "{" + member("id", chatTexts::pictureId(picture)) + "," + member("status", "Idle") + "," +
           member("mostRecentError", "") + "," + member("suggestedFilename", file.substr(file.rfind('/') + 1)) +
           ",\"incoming\":" + (incoming ? "true" : "false") + "," + member("description", "") +
           ",\"success\":true,\"totalSize\":" + size + "," + member("largestPicturePath", file) + "," +
           member("userUri", incoming ? chatTexts::kPeerUri : chatTexts::kSelfUri) +
           ",\"higherQualityAvailable\":false," + member("smallestPicturePath", file) + "," +
           member("contentType", "image/jpeg") + ",\"currentSize\":" + size + "}";
}

// A chat's record as the core lists it, holding the texts first to last; the chat's change once a
// text came is its counts alone.
std::string conversation(chatTexts::Chat const& chat, int first, int last, bool whole) {
    std::int64_t const time = chatTexts::kNewestTime - 60 * std::int64_t(chat.size - last);
    std::string const counts = member("numMessages", std::to_string(last - first + 1)) + "," +
                               member("lastMessage", std::to_string(last)) + "," +
                               member("messageTimestamp", std::to_string(time));
    if (!whole) return "{" + member("conversationUri", chatTexts::uriOf(chat)) + "," + counts + "}";
    std::string const peer = "[" + quoted(chatTexts::kPeerUri) + "]";
    return "{" + member("conversationUri", chatTexts::uriOf(chat)) + ",\"isConference\":false," +
           member("subject", "") + ",\"participants\":" + peer + ",\"initialParticipants\":" + peer + "," + counts +
           "}";
}

std::string contact() {
    return "{" + member("uri", chatTexts::kPeerUri) + "," + member("displayName", "Bea") + ",\"maxVcardSize\":65536}";
}

std::string profile() {
    return "{" + member("name", "profile") + ",\"value\":{" + member("displayName", "Me") + "," +
           member("pin", "2a3b4c5d") + "," + member("uri", chatTexts::kSelfUri) + "}}";
}

std::string text(QJsonObject const& object, char const* key) { return object.value(key).toString().toStdString(); }

// {"kind":{"type":...[,"id":...][,"cookie":...]}} without its closing braces.
std::string opening(char const* kind, std::string const& type, std::string const& listId, std::string const& cookie) {
    std::string out = "{" + quoted(kind) + ":{" + member("type", type);
    if (!listId.empty()) out += "," + member("id", listId);
    if (!cookie.empty()) out += "," + member("cookie", cookie);
    return out;
}

}  // namespace

// The pictures' files: a gradient of its own for each, as a camera's JPEG.
bool writePictures(QTemporaryDir const& folder) {
    for (int picture = 0; picture < chatTexts::kPictures; ++picture) {
        QImage image(chatTexts::kPictureWidth, chatTexts::kPictureHeight, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, image.width(), image.height());
        gradient.setColorAt(0, QColor::fromHsv(picture * 17 % 360, 160, 220));
        gradient.setColorAt(1, QColor::fromHsv((picture * 17 + 120) % 360, 200, 90));
        painter.fillRect(image.rect(), gradient);
        painter.end();
        if (!image.save(QString::fromStdString(pictureFile(folder, picture)), "JPEG", 85)) return false;
    }
    return true;
}

PlayedCore::PlayedCore() : m_held(std::size(chatTexts::kChats)) {
    reset();
    if (!m_pictures.isValid() || !writePictures(m_pictures))
        throw std::runtime_error("played core: can't write the pictures");
    m_fd = zel::pps::open(kObject, O_RDWR | O_CREAT, 0660);
    if (m_fd < 0 || ::pipe2(m_wake, O_CLOEXEC) != 0)
        throw std::runtime_error("played core: can't serve the UI's object");
    m_thread = std::thread([this] { prv_serve(); });
}

PlayedCore::~PlayedCore() {
    char const stop = 's';
    if (::write(m_wake[1], &stop, 1) == 1) m_thread.join();
    for (int fd : {m_fd, m_wake[0], m_wake[1]}) ::close(fd);
}

void PlayedCore::reset() {
    std::lock_guard<std::mutex> const lock(m_lock);
    for (std::size_t i = 0; i < m_held.size(); ++i) {
        int const size = chatTexts::kChats[i].size;
        m_held[i] = Held{1, size, size, false};
    }
    m_burstChat = nullptr;
    m_burstLeft = 0;
    m_hasNewMessage = false;
}

void PlayedCore::burst(chatTexts::Chat const& chat, int texts, std::chrono::microseconds interval, bool sent) {
    {
        std::lock_guard<std::mutex> const lock(m_lock);
        m_burstChat = chatTexts::chatOf(chat.id);
        if (m_burstChat) m_held[std::size_t(m_burstChat - chatTexts::kChats)].sent = sent;
        m_burstLeft = m_burstChat ? texts : 0;
        m_interval = interval;
        m_due = std::chrono::steady_clock::now();
    }
    char const wake = 'b';
    if (::write(m_wake[1], &wake, 1) != 1) throw std::runtime_error("played core: can't start the burst");
}

PlayedCore::Held PlayedCore::prv_held(chatTexts::Chat const& chat) const {
    for (std::size_t i = 0; i < m_held.size(); ++i)
        if (std::string(chatTexts::kChats[i].id) == chat.id) return m_held[i];
    return Held{1, chat.size, chat.size, false};
}

std::string PlayedCore::prv_message(chatTexts::Chat const& chat, int number) const {
    Held const held = prv_held(chat);
    bool const sent = held.sent && number > chat.size;
    return message(chat, number, sent || number > held.readUpTo ? "Delivered" : "Read", sent);
}

std::string PlayedCore::prv_conversation(chatTexts::Chat const& chat) const {
    Held const held = prv_held(chat);
    return conversation(chat, held.first, held.last, true);
}

std::vector<std::string> PlayedCore::prv_all(std::string const& type) const {
    std::vector<std::string> records;
    if (type == "picture")
        for (int picture = 0; picture < chatTexts::kPictures; ++picture)
            records.push_back(pictureRecord(m_pictures, picture));
    if (type == "conversation")
        for (chatTexts::Chat const& chat : chatTexts::kChats) records.push_back(prv_conversation(chat));
    if (type == "user") records.push_back(contact());
    if (type == "global") records.push_back(profile());
    return records;
}

std::string PlayedCore::prv_lookUp(std::string const& type, QJsonObject const& key) const {
    if (type == "message") {
        chatTexts::Chat const* chat = chatTexts::chatOf(text(key, "conv"));
        bool ok = false;
        int const number = key.value("id").toString().toInt(&ok);
        if (!chat || !ok) return std::string();
        Held const held = prv_held(*chat);
        return number >= held.first && number <= held.last ? prv_message(*chat, number) : std::string();
    }
    if (type == "conversation") {
        for (chatTexts::Chat const& chat : chatTexts::kChats)
            if (text(key, "conversationUri") == chatTexts::uriOf(chat)) return prv_conversation(chat);
    }
    if (type == "user" && text(key, "uri") == chatTexts::kPeerUri) return contact();
    if (type == "global" && text(key, "name") == "profile") return profile();
    if (type == "picture")
        for (int picture = 0; picture < chatTexts::kPictures; ++picture)
            if (text(key, "id") == chatTexts::pictureId(picture)) return pictureRecord(m_pictures, picture);
    return std::string();
}

void PlayedCore::prv_serve() {
    std::string frame(zel::pps::maxFrameSize + 1, '\0');
    for (;;) {
        int wait = -1;
        {
            std::lock_guard<std::mutex> const lock(m_lock);
            if (m_burstLeft > 0) {
                auto const left =
                    std::chrono::ceil<std::chrono::milliseconds>(m_due - std::chrono::steady_clock::now());
                wait = int(std::max<std::int64_t>(0, left.count()));
            }
        }
        pollfd watched[] = {{m_fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(watched, 2, wait) < 0) continue;
        if (watched[1].revents) {
            char wake = 0;
            if (::read(m_wake[0], &wake, 1) != 1 || wake == 's') return;
        }
        if (watched[0].revents) {
            ssize_t const n = ::recv(m_fd, frame.data(), frame.size(), 0);
            if (n <= 0) return;
            prv_receive(frame.substr(0, std::size_t(n)));
        }
        prv_sendNext();
    }
}

void PlayedCore::prv_sendNext() {
    std::lock_guard<std::mutex> const lock(m_lock);
    auto const now = std::chrono::steady_clock::now();
    while (m_burstLeft > 0 && m_due <= now) {
        chatTexts::Chat const& chat = *m_burstChat;
        Held& held = m_held[std::size_t(m_burstChat - chatTexts::kChats)];
        ++held.last;
        // At its cap a chat lets its oldest text go for each new one.
        if (held.last - held.first + 1 > kCap) ++held.first;
        std::string const uri = chatTexts::uriOf(chat);
        std::string const elements = ",\"elements\":[";
        std::string const changes = opening("listChange", "message", uri, "") + elements;
        if (held.sent) {
            // The user's text, sent and delivered; none of the user's own is unread.
            held.readUpTo = held.last;
            prv_send(m_lastClient, opening("listAdd", "message", uri, "") + elements +
                                       message(chat, held.last, "Sending", true) + "]}}");
            prv_send(m_lastClient, opening("listChange", "conversation", "", "") + elements +
                                       conversation(chat, held.first, held.last, false) + "]}}");
            for (char const* status : {"Sent", "Delivered"})
                prv_send(m_lastClient, changes + "{" + member("id", std::to_string(held.last)) + "," +
                                           member("conv", chat.id) + "," + member("status", status) + "}]}}");
        } else {
            prv_send(m_lastClient, opening("listAdd", "message", uri, "") + elements +
                                       message(chat, held.last, "Delivered", false) + "]}}");
            prv_send(m_lastClient, opening("listChange", "conversation", "", "") + elements +
                                       conversation(chat, held.first, held.last, false) + "]}}");
            prv_send(m_lastClient, "{\"typingNotification\":{" + member("conversationUri", uri) + "," +
                                       member("userUri", chatTexts::kPeerUri) + ",\"typing\":false}}");
            if (!m_hasNewMessage) {
                m_hasNewMessage = true;
                prv_sendGlobal(m_lastClient, "hasNewMessage", true);
            }
        }
        --m_burstLeft;
        m_due += m_interval;
    }
}

void PlayedCore::prv_markRead(std::string const& client, QJsonObject const& request) {
    chatTexts::Chat const* chat = nullptr;
    for (chatTexts::Chat const& listed : chatTexts::kChats)
        if (text(request, "conversationUri") == chatTexts::uriOf(listed)) chat = &listed;
    bool ok = false;
    int const upTo = request.value("id").toString().toInt(&ok);
    if (!chat || !ok || text(request, "status") != "Read") return;
    Held& held = m_held[std::size_t(chat - chatTexts::kChats)];
    if (held.sent) return;
    std::string elements;
    for (int number = std::max(held.readUpTo + 1, held.first); number <= std::min(upTo, held.last); ++number)
        elements += (elements.empty() ? "" : ",") + std::string("{") + member("id", std::to_string(number)) + "," +
                    member("conv", chat->id) + "," + member("status", "Read") + "}";
    held.readUpTo = std::max(held.readUpTo, std::min(upTo, held.last));
    if (elements.empty()) return;
    prv_send(client,
             opening("listChange", "message", chatTexts::uriOf(*chat), "") + ",\"elements\":[" + elements + "]}}");
    bool unread = false;
    for (std::size_t i = 0; i < m_held.size(); ++i) unread = unread || m_held[i].readUpTo < m_held[i].last;
    if (m_hasNewMessage && !unread) {
        m_hasNewMessage = false;
        prv_sendGlobal(client, "hasNewMessage", false);
    }
}

void PlayedCore::prv_sendGlobal(std::string const& client, char const* name, bool value) {
    prv_send(client, opening("listChange", "global", "", "") + ",\"elements\":[{" + member("name", name) +
                         ",\"value\":" + (value ? "true" : "false") + "}]}}");
}

void PlayedCore::prv_receive(std::string const& frame) {
    // "@pav.<client>", the client's lines; joins and ends of clients (+@, -@) ask for nothing.
    std::string const head = std::string("@") + kName + ".";
    if (frame.compare(0, head.size(), head) != 0) return;
    std::size_t const lineEnd = frame.find('\n');
    std::string const client = frame.substr(head.size(), lineEnd - head.size());
    std::size_t const at = frame.find("\ndat:json:");
    if (at == std::string::npos) return;
    std::size_t const from = at + 10;
    std::size_t const to = frame.find('\n', from);
    QJsonObject const request =
        QJsonDocument::fromJson(QByteArray::fromStdString(frame.substr(from, to - from))).object();
    std::lock_guard<std::mutex> const lock(m_lock);
    m_lastClient = client;
    prv_answer(client, request);
}

void PlayedCore::prv_answer(std::string const& client, QJsonObject const& request) {
    std::string const kind = request.keys().value(0).toStdString();
    QJsonObject const body = request.value(QString::fromStdString(kind)).toObject();
    std::string const type = text(body, "type");
    std::string const listId = text(body, "id");
    std::string const cookie = text(body, "cookie");
    if (kind == "requestListAll") {
        // Answered without the cookie.
        prv_sendList(client, opening("listAll", type, listId, ""), type, listId, prv_all(type));
    } else if (kind == "requestListElements") {
        std::vector<std::string> records;
        for (QJsonValue const& element : body.value("elements").toArray()) {
            std::string record = prv_lookUp(type, element.toObject());
            if (!record.empty()) records.push_back(std::move(record));
        }
        prv_sendList(client, opening("listElements", type, listId, cookie), type, listId, records);
    } else if (kind == "requestAllContacts") {
        prv_sendList(client, opening("listElements", "user", "", cookie), "user", "", prv_all("user"));
    } else if (kind == "messageStatus") {
        prv_markRead(client, body);
    }
}
void PlayedCore::prv_sendList(std::string const& client, std::string const& header, std::string const& type,
                              std::string const& listId, std::vector<std::string> const& records) {
    prv_send(client, header + "}}");
    std::string const open = opening("listChunk", type, listId, "") + ",\"elements\":[";
    std::string chunk = open;
    bool empty = true;
    for (std::string const& record : records) {
        if (!empty && chunk.size() + record.size() + kClosing > kMaxText) {
            prv_send(client, chunk + "]}}");
            chunk = open;
            empty = true;
        }
        if (!empty) chunk += ',';
        chunk += record;
        empty = false;
    }
    prv_send(client, chunk + "],\"last\":true}}");
}

void PlayedCore::prv_send(std::string const& client, std::string const& json) {
    std::string const frame = std::string("@") + kName + "." + client + "\nmsg::" + kName + "\ndat:json:" + json + "\n";
    ::send(m_fd, frame.data(), frame.size(), MSG_NOSIGNAL);
}
