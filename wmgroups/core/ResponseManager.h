// The one builder and sender of the groups service's UI messages: list messages split into chunks
// that fit a PPS write, and single custom replies.
#ifndef TUQ_CORE_RESPONSEMANAGER_H
#define TUQ_CORE_RESPONSEMANAGER_H

#include "wmgroups/core/ListMessage.h"

#include "runtime/json/parser/Object.h"

#include <boost/optional/optional.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::json {
class Object;
}

namespace tuq::core {

class ResponseManager {
public:
    // Writes one JSON text to a client, or to every client when the id is empty.
    using Send = std::function<bool(std::string const& json, std::string const& to)>;

    // A source of list elements, consumed once.
    class Emitter {
    public:
        virtual ~Emitter() = default;
        virtual bool hasMore() const = 0;
        // Appends the current element as one JSON object.
        virtual void writeElement(std::string& out) const = 0;
        virtual void next() = 0;
    };

    // Over a range of records (or pointers to them, or raw request objects echoed as received).
    template <typename Iterator>
    class ObjectEmitter : public Emitter {
    public:
        ObjectEmitter(Iterator begin, Iterator end) : m_current(begin), m_end(end) {}
        bool hasMore() const override { return m_current != m_end; }
        void writeElement(std::string& out) const override { prv_write(*m_current, out); }
        void next() override { ++m_current; }

    private:
        template <typename T>
        static void prv_write(T const& element, std::string& out) {
            element.writeJson(out);
        }
        template <typename T>
        static void prv_write(T const* element, std::string& out) {
            element->writeJson(out);
        }
        template <typename T, typename D>
        static void prv_write(std::unique_ptr<T, D> const& element, std::string& out) {
            element->writeJson(out);
        }
        static void prv_write(orv::json::parser::Object const& element, std::string& out) { element.write(out); }

        Iterator m_current;
        Iterator m_end;
    };

    template <typename Container>
    static ObjectEmitter<typename Container::const_iterator> emitter(Container const& elements) {
        return ObjectEmitter<typename Container::const_iterator>(elements.begin(), elements.end());
    }

    // The members of one custom reply's body.
    class CustomJsonEmitter {
    public:
        virtual ~CustomJsonEmitter() = default;
        virtual void write(orv::json::Object& body) const = 0;
    };

    template <typename T>
    class ObjectCustomJsonEmitter : public CustomJsonEmitter {
    public:
        explicit ObjectCustomJsonEmitter(T const& record) : m_record(record) {}
        void write(orv::json::Object& body) const override { m_record.writeJson(body); }

    private:
        T const& m_record;
    };

    // The byte limit of one message and the room kept for the closing "],"last":true}}".
    static constexpr std::size_t st_maxMessageSize = 31744;
    static constexpr std::size_t st_closingRoom = 15;

    explicit ResponseManager(Send send) : m_send(std::move(send)) {}

    // listAll goes to `to` (all clients when empty), every other kind to every client. True when
    // every message was written, or when there was nothing to send.
    bool sendListMessage(std::string const& listType, protocol::ListMessage::type kind, Emitter& source,
                         std::string const& cookie, boost::optional<std::string> const& listId, std::string const& to);
    bool sendMessage(std::string const& name, CustomJsonEmitter const& body, std::string const& cookie,
                     std::string const& to);
    // {"requestError":{"request": name, "error": why, "cookie": ...}} to the client whose request
    // failed: "StorageFull" or "StorageError" as the store failed it (storageError()).
    bool sendRequestError(std::string const& request, char const* error, std::string const& cookie,
                          std::string const& to);
    static char const* storageError(int resultCode);

    // The replies of a request being served wait: release() sends them in order, drop() forgets
    // them (the store failed the request, and what they told was not done).
    void hold() { m_holding = true; }
    void release();
    void drop();

private:
    bool prv_sendMessages(std::vector<std::string> const& messages, std::string const& to);

    Send m_send;
    bool m_holding = false;
    std::vector<std::pair<std::string, std::string>> m_held;
};

}  // namespace tuq::core

#endif
