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

#include <cstdio>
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
// order).
std::string message(chatTexts::Chat const& chat, int number) {
    bool const incoming = chatTexts::incoming(chat, number);
    std::int64_t const time = chatTexts::kNewestTime - 60 * std::int64_t(chat.size - number);
    int const picture = chatTexts::pictureAt(chat, number);
    std::string const content =
        picture < 0
            ? member("type", "Text") + "," + member("message", chatTexts::text(chat, number))
            : member("type", "PictureTransfer") + "," + member("pictureTransferId", chatTexts::pictureId(picture));
    return "{" + member("id", std::to_string(number)) + "," + member("conv", chat.id) + "," + member("status", "Read") +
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

std::string conversation(chatTexts::Chat const& chat) {
    std::string const peer = "[" + quoted(chatTexts::kPeerUri) + "]";
    return "{" + member("conversationUri", chatTexts::uriOf(chat)) + ",\"isConference\":false," +
           member("subject", "") + ",\"participants\":" + peer + ",\"initialParticipants\":" + peer + "," +
           member("numMessages", std::to_string(chat.size)) + "," + member("lastMessage", std::to_string(chat.size)) +
           "," + member("messageTimestamp", std::to_string(chatTexts::kNewestTime)) + "}";
}

std::string contact() {
    return "{" + member("uri", chatTexts::kPeerUri) + "," + member("displayName", "Bea") + ",\"maxVcardSize\":65536}";
}

std::string profile() {
    return "{" + member("name", "profile") + ",\"value\":{" + member("displayName", "Me") + "," +
           member("pin", "2a3b4c5d") + "," + member("uri", chatTexts::kSelfUri) + "}}";
}

std::string text(QJsonObject const& object, char const* key) { return object.value(key).toString().toStdString(); }

// Every record of the list type.
std::vector<std::string> all(std::string const& type, QTemporaryDir const& pictures) {
    std::vector<std::string> records;
    if (type == "picture")
        for (int picture = 0; picture < chatTexts::kPictures; ++picture)
            records.push_back(pictureRecord(pictures, picture));
    if (type == "conversation")
        for (chatTexts::Chat const& chat : chatTexts::kChats) records.push_back(conversation(chat));
    if (type == "user") records.push_back(contact());
    if (type == "global") records.push_back(profile());
    return records;
}

// The record an element of a request names, empty when there is none.
std::string lookUp(std::string const& type, QJsonObject const& key, QTemporaryDir const& pictures) {
    if (type == "message") {
        chatTexts::Chat const* chat = chatTexts::chatOf(text(key, "conv"));
        bool ok = false;
        int const number = key.value("id").toString().toInt(&ok);
        return chat && ok && number >= 1 && number <= chat->size ? message(*chat, number) : std::string();
    }
    if (type == "conversation") {
        for (chatTexts::Chat const& chat : chatTexts::kChats)
            if (text(key, "conversationUri") == chatTexts::uriOf(chat)) return conversation(chat);
    }
    if (type == "user" && text(key, "uri") == chatTexts::kPeerUri) return contact();
    if (type == "global" && text(key, "name") == "profile") return profile();
    if (type == "picture")
        for (int picture = 0; picture < chatTexts::kPictures; ++picture)
            if (text(key, "id") == chatTexts::pictureId(picture)) return pictureRecord(pictures, picture);
    return std::string();
}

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

PlayedCore::PlayedCore() {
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

void PlayedCore::prv_serve() {
    std::string frame(zel::pps::maxFrameSize + 1, '\0');
    for (;;) {
        pollfd watched[] = {{m_fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) continue;
        if (watched[1].revents) return;
        ssize_t const n = ::recv(m_fd, frame.data(), frame.size(), 0);
        if (n <= 0) return;
        prv_receive(frame.substr(0, std::size_t(n)));
    }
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
        prv_sendList(client, opening("listAll", type, listId, ""), type, listId, all(type, m_pictures));
    } else if (kind == "requestListElements") {
        std::vector<std::string> records;
        for (QJsonValue const& element : body.value("elements").toArray()) {
            std::string record = lookUp(type, element.toObject(), m_pictures);
            if (!record.empty()) records.push_back(std::move(record));
        }
        prv_sendList(client, opening("listElements", type, listId, cookie), type, listId, records);
    } else if (kind == "requestAllContacts") {
        prv_sendList(client, opening("listElements", "user", "", cookie), "user", "", all("user", m_pictures));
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
