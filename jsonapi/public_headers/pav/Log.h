// A UI log line: "File.cpp[line]: text" on the Qt debug stream, built only when the filter wants it.
//   PAV_LOG(2) << m_name << ": Failed to open PPS channel. Error: " << strerror(errno);
//   PAV_USER_EVENT("sendClicked");
#ifndef PAV_LOG_H
#define PAV_LOG_H

#include "pav/LogFilter.h"

#include <QtCore/QDebug>

namespace pav::detail {

// The stream of one line; the line is written when the last copy goes.
QDebug logLine(const char* file, int line);
// A line without the file and line prefix.
QDebug bareLogLine();

}  // namespace pav::detail

#define PAV_LOG(level)                                     \
    if (!::pav::LogFilter::isEnabled(__FILE__, (level))) { \
    } else                                                 \
        ::pav::detail::logLine(__FILE__, __LINE__)

// The line of a user's action, at Info: "File.cpp[line]: UserEvent: name"; more may be streamed after.
#define PAV_USER_EVENT(name) PAV_LOG(::pav::LogFilter::Info) << "UserEvent: " << (name)

#define PAV_LOG_BARE(level)                                \
    if (!::pav::LogFilter::isEnabled(__FILE__, (level))) { \
    } else                                                 \
        ::pav::detail::bareLogLine()

#endif
