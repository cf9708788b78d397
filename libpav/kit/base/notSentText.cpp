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
};
const NotSentText st_notSentTexts[] = {
    {"StorageFull", QT_TRANSLATE_NOOP("pavui::ConversationPane",
                                      "Not sent: the phone's storage is full. Your message is back in "
                                      "the box; send it again once there is room.")},
    {"NotFound", QT_TRANSLATE_NOOP("pavui::ConversationPane",
                                   "Not sent: the chat is no longer there. Your message is back in the box.")},
    {"", QT_TRANSLATE_NOOP("pavui::ConversationPane",
                           "Not sent: the phone's storage failed. Your message is back in the box; send it again.")},
};

}  // namespace

QString notSentText(const QString& error) {
    for (const NotSentText& row : st_notSentTexts)
        if (error == QLatin1String(row.error)) return QCoreApplication::translate(st_context, row.text);
    return QCoreApplication::translate(st_context, st_notSentTexts[std::size(st_notSentTexts) - 1].text);
}

}  // namespace pavui
