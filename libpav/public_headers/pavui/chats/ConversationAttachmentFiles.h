// The files a conversation's attachments make and check: the size limits of a staged file, the
// appointment and contact card files written in the conversation's transfer folder, and a picked
// contact card fitted to what the recipient accepts. Nothing is written or removed outside that
// folder. UI thread only.
#ifndef PAVUI_CONVERSATIONATTACHMENTFILES_H
#define PAVUI_CONVERSATIONATTACHMENTFILES_H

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <functional>

namespace pavui {

class ConversationAttachmentFiles {
public:
    static constexpr qint64 st_pictureLimit = 20971520;
    static constexpr qint64 st_fileLimit = 6291456;
    // The largest card a recipient of this many KiB gets with its photo's encoding name shortened.
    static constexpr int st_shortEncodingLimit = 15360;

    using Fit = std::function<QByteArray(const QByteArray&)>;

    // The conversation's transfer folder, made when missing; "" when the URI names none.
    static QString transferFolder(const QString& conversationUri);
    // By the file's type from its extension: pictures up to 20 MiB, anything else up to 6 MiB.
    static qint64 sizeLimit(const QString& path);
    static bool isTooLarge(const QString& path, qint64 size) { return size > sizeLimit(path); }

    // The file name an appointment's vCalendar text gets: its first "SUMMARY:" line's text, trimmed,
    // and ".vcs"; "Appointment.vcs" without one. Made safe as one file name.
    static QString appointmentFileName(const QString& vCalendar);
    // Writes the appointment (owner read and write only) in a new folder of the transfer folder
    // named after the time; a folder already there is never reused. The file's path, or "".
    static QString writeAppointment(const QString& folder, const QString& vCalendar, const QDateTime& now);
    // Writes the card as "<display name>.vcf" in the folder, replacing one of that name; the name
    // made safe as one file name. The file's path, or "" when nothing could be written.
    static QString writeContactCard(const QString& folder, const QString& displayName, const QByteArray& vCard);

    // The card made to fit a recipient accepting maxVcardSizeKiB: its photo shrunk, else dropped,
    // when too long; the photo's encoding name always shortened for a 15 KiB recipient. The work
    // files of the shrinking go in the transfer folder of the conversation.
    static QByteArray fitVcard(const QByteArray& vCard, int maxVcardSizeKiB, const QString& conversationUri);
    // A staged card, fitted, as a file of the same name in the folder. A card inside the folder is
    // replaced; one from elsewhere is left as it is. The given path when the card cannot be read
    // or its copy written.
    static QString prepareVcardFile(const QString& path, const QString& folder, const Fit& fit);
};

}  // namespace pavui

#endif
