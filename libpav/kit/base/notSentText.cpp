#include "pavui/notSentText.h"

#include <QtCore/QCoreApplication>

#include <iterator>

namespace pavui {

namespace {

// The chat page's context, where these texts were first translated.
const char* const st_context = "pavui::ConversationPane";

struct NotSentText {
    const char* error;
    const char* text;
    // A Ping's: it has no words to give back to the box.
    const char* ping;
};
const NotSentText st_notSentTexts[] = {
    {"StorageFull",
     QT_TRANSLATE_NOOP("pavui::ConversationPane",
                       "Not sent: the phone's storage is full. Your message is back in "
                       "the box; send it again once there is room."),
     QT_TRANSLATE_NOOP("pavui::ConversationPane", "Ping not sent: the phone's storage is full.")},
    {"Cut",
     QT_TRANSLATE_NOOP("pavui::ConversationPane",
                       "Too long for one message: only its first %1 characters were sent. The rest is back in "
                       "the box; send it too."),
     QT_TRANSLATE_NOOP("pavui::ConversationPane", "Ping not sent.")},
    {"NotFound",
     QT_TRANSLATE_NOOP("pavui::ConversationPane",
                       "Not sent: the chat is no longer there. Your message is back in the box."),
     QT_TRANSLATE_NOOP("pavui::ConversationPane", "Ping not sent: the chat is no longer there.")},
    {"",
     QT_TRANSLATE_NOOP("pavui::ConversationPane",
                       "Not sent: the phone's storage failed. Your message is back in the box; send it again."),
     QT_TRANSLATE_NOOP("pavui::ConversationPane", "Ping not sent: the phone's storage failed.")},
};

}  // namespace

QString notSentText(const QString& error, bool ping, int kept) {
    const NotSentText* row = &st_notSentTexts[std::size(st_notSentTexts) - 1];
    for (const NotSentText& each : st_notSentTexts)
        if (error == QLatin1String(each.error)) {
            row = &each;
            break;
        }
    const QString text = QCoreApplication::translate(st_context, ping ? row->ping : row->text);
    return text.contains(QLatin1String("%1")) ? text.arg(kept) : text;
}

}  // namespace pavui
