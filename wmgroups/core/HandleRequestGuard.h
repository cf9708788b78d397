// One step of a request handler (a loader, an element, a send): database, JSON and other errors
// are logged and the step counts as failed.
#ifndef TUQ_CORE_HANDLEREQUESTGUARD_H
#define TUQ_CORE_HANDLEREQUESTGUARD_H

#include "runtime/db/exceptions.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <exception>

namespace tuq::core {

template <typename Action>
bool guardedStep(Action const& action) {
    try {
        return action();
    } catch (orv::db::db_error const& error) {
        ORV_LOG(3) << "TUQ::core::HandleRequest: Ignoring db error: " << error.what();
    } catch (orv::json::parser::exception const& error) {
        ORV_LOG(3) << "TUQ::core::HandleRequest: Ignoring json error: " << error.what();
    } catch (std::exception const& error) {
        ORV_LOG(3) << "TUQ::core::HandleRequest: Ignoring error: " << error.what();
    }
    return false;
}

}  // namespace tuq::core

#endif
