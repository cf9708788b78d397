// Copying message texts to the clipboard and the context actions "Copy Message" and "Resend" of
// message bubbles. Texts are translated in the context "QObject". UI thread only.
#ifndef PAVUI_COPYUTIL_H
#define PAVUI_COPYUTIL_H

#include <QtCore/QString>

namespace pav {
class ConversationManager;
class Message;
}  // namespace pav
namespace wm::rillwork {
class Control;
}

namespace pavui {

class CopyUtil {
public:
    // Replaces the clipboard with the text as UTF-8 "text/plain".
    static void copyToClipboard(const QString& text);
    // Copies, then says so: a toast of that text, which deletes itself when it ends.
    static void copyAndSay(const QString& text, const QString& said);
    // Copies, then shows the "Message Copied" toast.
    static void copyMessage(const QString& text);
    // "PING!!!" for a ping, else the message's text.
    static QString messageText(const pav::Message& message);
    // The bubble control's action set: "copyMessageAction" to its slot onCopyMessageClicked(), and
    // "resendMessageAction" to onResendMessageClicked() only while the message has failed. The set is
    // titled with the bubble's header and the message text.
    static void setupActions(const QString& headerText, const pav::Message& message, wm::rillwork::Control* control);
    // Titles the two actions; records a read of the locale.
    static void retranslateActions(wm::rillwork::Control* control);
    static void copyMessageClicked(const pav::Message& message);
    // Asks the core to send the message again.
    static void resendMessage(const pav::Message& message, pav::ConversationManager& conversations);
};

}  // namespace pavui

#endif
