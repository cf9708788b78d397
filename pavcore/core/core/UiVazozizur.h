// The core's end of the UI protocol: its send operations to one UI client or to all of them.
#ifndef PAV_CORE_UIVAZOZIZUR_H
#define PAV_CORE_UIVAZOZIZUR_H

#include "pavcore/core/protocol/ListMessage.h"
#include "pavcore/core/protocol/SendArgs.h"
#include "pavcore/core/protocol/buildListMessage.h"

#include <functional>
#include <string>
#include <vector>

namespace pav::core {

class UiVazozizur {
public:
    // (message text, client id); an empty client id reaches every connected UI client.
    using SendCallback = std::function<void(std::string const& text, std::string const& clientId)>;

    explicit UiVazozizur(SendCallback send);
    UiVazozizur(UiVazozizur const&) = delete;
    UiVazozizur& operator=(UiVazozizur const&) = delete;

    // Logs the message once, then hands every text, in order, to the context's client.
    void sendListMessage(protocol::Texts const& texts, protocol::SendArgs const& args, protocol::ListMessage::type kind,
                         std::string const& listType);
    // The list sender of a range of records: an empty addition, change or removal sends nothing.
    template <typename Element = void, typename Iterator>
    void sendList(protocol::ListMessage::type kind, std::string const& listType, Iterator first, Iterator last,
                  protocol::SendArgs const& args) {
        using protocol::ListMessage;
        if (first == last &&
            (kind == ListMessage::listAdd || kind == ListMessage::listChange || kind == ListMessage::listRemove))
            return;
        protocol::Texts texts;
        protocol::buildListMessage<Element>(texts, kind, listType, first, last, args);
        sendListMessage(texts, args, kind, listType);
    }
    // One named reply that is not a list message.
    void sendTo(std::string const& text, std::string const& name, std::string const& clientId);
    // {"sparseElements":{"type": ..., "id": ..., "cookie": ..., "temporaryError": error}}
    // {"streamError":{"id": stream id}} to the client that asked for the stream.
    void sendStreamError(std::string const& streamId, std::string const& clientId);
    void sendSparseError(std::string const& listType, std::string const& errorName, protocol::SendArgs const& args);
    // One "global" element, already rendered, as a listChange to every client.
    void sendGlobal(std::string const& element);
    void sendBoolGlobal(std::string const& name, bool value);

private:
    void prv_logSend(std::string const& name, std::string const& clientId) const;

    SendCallback m_send;
};

}  // namespace pav::core

#endif
