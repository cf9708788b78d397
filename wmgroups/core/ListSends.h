// Sending one record, or a range of them, as a list message of the record's list type.
#ifndef TUQ_CORE_LISTSENDS_H
#define TUQ_CORE_LISTSENDS_H

#include "wmgroups/core/ListMessage.h"
#include "wmgroups/core/RequestContext.h"
#include "wmgroups/core/ResponseManager.h"

#include <boost/optional/optional.hpp>

#include <string>

namespace tuq::core {

template <typename T>
bool sendOne(ResponseManager& responses, std::string const& listType, protocol::ListMessage::type kind,
             T const& element, RequestContext const& context, boost::optional<std::string> const& listId) {
    T const* const begin = &element;
    ResponseManager::ObjectEmitter<T const*> source(begin, begin + 1);
    return responses.sendListMessage(listType, kind, source, context.cookie, listId, context.from);
}

template <typename Container>
bool sendAll(ResponseManager& responses, std::string const& listType, protocol::ListMessage::type kind,
             Container const& elements, RequestContext const& context, boost::optional<std::string> const& listId) {
    auto source = ResponseManager::emitter(elements);
    return responses.sendListMessage(listType, kind, source, context.cookie, listId, context.from);
}

}  // namespace tuq::core

#endif
