// Qt's logging goes to the system logger.
#ifndef PAVUI_SYSTEMLOGMESSAGEHANDLER_H
#define PAVUI_SYSTEMLOGMESSAGEHANDLER_H

#include <QtCore/QtGlobal>

class QMessageLogContext;
class QString;

namespace pavui {

// Writes the text unchanged with the severity of its type: debug and info 5, warning 3, critical 2,
// fatal 1; any other type writes nothing.
void systemLogMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text);
// Installs it for the process; true.
bool installSystemLogMessageHandler();

}  // namespace pavui

#endif
