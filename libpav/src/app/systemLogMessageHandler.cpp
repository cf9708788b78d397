#include "pavui/systemLogMessageHandler.h"

#include "platform/slog/slog2.h"

#include <QtCore/QString>

namespace pavui {

void systemLogMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& text) {
    unsigned char severity = 0;
    switch (type) {
    case QtDebugMsg:
    case QtInfoMsg: severity = 5; break;
    case QtWarningMsg: severity = 3; break;
    case QtCriticalMsg: severity = 2; break;
    case QtFatalMsg: severity = 1; break;
    default: return;
    }
    slog2c(nullptr, 0, severity, text.toUtf8().constData());
}

bool installSystemLogMessageHandler() {
    qInstallMessageHandler(systemLogMessageHandler);
    return true;
}

}  // namespace pavui
