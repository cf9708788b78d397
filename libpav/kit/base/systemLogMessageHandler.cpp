#include "pavui/systemLogMessageHandler.h"

#include "platform/slog/slog2.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace pavui {

namespace {
// A text from outside may hold control characters that would garble the log: each goes out as \xNN.
// Tab and line feed stay (the logger marks a record's further lines); UTF-8 from a QString is well
// formed.
QByteArray escapedLine(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QByteArray line;
    line.reserve(utf8.size());
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7F)
            line += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0');
        else
            line += c;
    }
    return line;
}
}  // namespace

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
    slog2c(nullptr, 0, severity, escapedLine(text).constData());
}

bool installSystemLogMessageHandler() {
    qInstallMessageHandler(systemLogMessageHandler);
    return true;
}

}  // namespace pavui
