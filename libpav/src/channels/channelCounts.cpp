#include "pavui/channels/channelCounts.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>

namespace pavui::channelCounts {

// The context is written out in each call: the translation tools read only literal texts.
QString comments(int count) {
    return QCoreApplication::translate("pavui::channelCounts", "%Ln comment(s)", nullptr, count);
}
QString hypes(int count) { return QCoreApplication::translate("pavui::channelCounts", "%Ln hype(s)", nullptr, count); }
QString reads(int count) { return QCoreApplication::translate("pavui::channelCounts", "%Ln read(s)", nullptr, count); }
QString pendingPosts(int count, int failed) {
    if (failed < 1) return QCoreApplication::translate("pavui::channelCounts", "%Ln pending post(s)", nullptr, count);
    return QCoreApplication::translate("pavui::channelCounts", "%1 of %Ln post(s) failed.", nullptr, count)
        .arg(QLocale().toString(failed));
}
QString posts(int count) { return QCoreApplication::translate("pavui::channelCounts", "%Ln post(s)", nullptr, count); }

}  // namespace pavui::channelCounts
