// What the topic files of DatabaseManager share: their log tag, the guard around one store call and
// the escaping of logged texts.
#ifndef TUQ_DATABASE_DETAIL_GUARDED_H
#define TUQ_DATABASE_DETAIL_GUARDED_H

#include "runtime/db/Database.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/utils/print.h"

#include <string>

namespace tuq::database::detail {

using utils::escaped;

inline constexpr char st_tag[] = "TUQ::database::DatabaseManager";

// Runs one store call; a database error is logged with the operation's text and gives failure.
template <typename Result, typename Call>
Result guarded(int severity, std::string const& text, Result failure, Call const& call) {
    try {
        return call();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(severity) << st_tag << text << e.what();
        return failure;
    }
}

// Runs one lookup whose failure value means "none": a store that fails to read (an I/O error, a
// full disk, busy) says nothing about what it holds, so that error is logged and raised; any other
// gives failure, as guarded does.
template <typename Result, typename Call>
Result lookedUp(int severity, std::string const& text, Result failure, Call const& call) {
    try {
        return call();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(severity) << st_tag << text << e.what();
        if (orv::db::isTransient(e.resultCode())) throw;
        return failure;
    }
}

}  // namespace tuq::database::detail

#endif
