#include "pavui/channels/channelErrorText.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaEnum>

namespace pavui {

namespace {

// The core's names of a channel's creation errors and of a post's failure reasons, which share most
// of their texts.
const struct {
    const char* error;
    const char* text;
} st_texts[] = {
    {"NetworkFailure", QT_TRANSLATE_NOOP("pavui::channelErrorText", "A network failure occurred.")},
    {"ContentTooLarge", QT_TRANSLATE_NOOP("pavui::channelErrorText", "The content was too large.")},
    {"ImageTooLarge", QT_TRANSLATE_NOOP("pavui::channelErrorText", "The image was too large.")},
    {"ChannelUriInvalid", QT_TRANSLATE_NOOP("pavui::channelErrorText", "The channel ID was invalid.")},
    {"UnknownChannelId", QT_TRANSLATE_NOOP("pavui::channelErrorText", "The channel ID was invalid.")},
    {"ChannelUriExists", QT_TRANSLATE_NOOP("pavui::channelErrorText", "The channel ID already exists.")},
    {"ImageInvalidPath", QT_TRANSLATE_NOOP("pavui::channelErrorText", "The image had an invalid path.")},
    {"Timeout", QT_TRANSLATE_NOOP("pavui::channelErrorText", "A timeout occurred.")},
    {"AuthorizationFailure",
     QT_TRANSLATE_NOOP("pavui::channelErrorText", "The channel service could not verify your identity.")},
};

}  // namespace

QString channelErrorText(const QString& errorName) {
    for (const auto& row : st_texts)
        if (errorName == QLatin1String(row.error))
            return QCoreApplication::translate("pavui::channelErrorText", row.text);
    return QString();
}

QString postFailureText(pav::PostError::Type reason) {
    if (reason == pav::PostError::NotSet) return QString();
    return channelErrorText(QLatin1String(QMetaEnum::fromType<pav::PostError::Type>().valueToKey(reason)));
}

}  // namespace pavui
