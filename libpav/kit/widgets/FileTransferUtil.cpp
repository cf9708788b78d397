#include "pavui/FileTransferUtil.h"

#include "pav/FileTransfer.h"
#include "pav/PictureTransfer.h"
#include "platform/system/LocaleHandler.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

#include <cstring>

namespace pavui {

namespace {

QString prv_tr(const char* text) { return QCoreApplication::translate("QObject", text); }

struct AbortReasonRow {
    const char* reason;
    const char* text;
};

// By the names the core keeps in its store and sends ("AccessDenied", not "Access").
const AbortReasonRow st_abortReasons[] = {
    {"GeneralFailure", QT_TRANSLATE_NOOP("QObject", "Unknown error occurred.")},
    {"LocalUnsupported", QT_TRANSLATE_NOOP("QObject", "Unsupported file.")},
    {"RemoteUnsupported", QT_TRANSLATE_NOOP("QObject", "Unsupported file.")},
    {"Declined", QT_TRANSLATE_NOOP("QObject", "Declined")},
    {"LocalCancel", QT_TRANSLATE_NOOP("QObject", "Cancelled.")},
    {"RemoteCancel", QT_TRANSLATE_NOOP("QObject", "Cancelled.")},
    {"Expired", QT_TRANSLATE_NOOP("QObject", "Expired.")},
    {"TooLarge", QT_TRANSLATE_NOOP("QObject", "File is too large.")},
    {"WriteError", QT_TRANSLATE_NOOP("QObject", "Error writing file.")},
    {"FileNotFound", QT_TRANSLATE_NOOP("QObject", "File not found.")},
    {"AccessDenied", QT_TRANSLATE_NOOP("QObject", "Access denied.")},
    {"ReadError", QT_TRANSLATE_NOOP("QObject", "Read error.")},
    {"Timeout", QT_TRANSLATE_NOOP("QObject", "Timeout.")},
    {"RemoteInterrupted", QT_TRANSLATE_NOOP("QObject", "Interrupted.")},
    {"TooMany", QT_TRANSLATE_NOOP("QObject", "Error, too many transfers.")},
    {"ConversationEnded", QT_TRANSLATE_NOOP("QObject", "Conversation ended.")},
    {"RemoteIdentityChanged", QT_TRANSLATE_NOOP("QObject", "Remote's identity changed.")},
    {"StorageFull", QT_TRANSLATE_NOOP("QObject", "This phone's storage is full.")},
    {"StorageError", QT_TRANSLATE_NOOP("QObject", "This phone's storage failed.")},
};

// The noun of a transfer by content type: sentence start, then inside a sentence.
struct NounRow {
    const char* contentType;
    const char* capitalised;
    const char* lowerCase;
};

const NounRow st_nouns[] = {
    {"audio/amr", QT_TRANSLATE_NOOP("QObject", "Voice note"), QT_TRANSLATE_NOOP("QObject", "voice note")},
    {"text/x-vcard", QT_TRANSLATE_NOOP("QObject", "Contact card"), QT_TRANSLATE_NOOP("QObject", "contact card")},
    {"text/x-vcalendar", QT_TRANSLATE_NOOP("QObject", "Appointment"), QT_TRANSLATE_NOOP("QObject", "appointment")},
    {nullptr, QT_TRANSLATE_NOOP("QObject", "File"), QT_TRANSLATE_NOOP("QObject", "file")},
};

const NounRow& prv_noun(const QString& contentType) {
    const NounRow* row = st_nouns;
    while (row->contentType && contentType != QLatin1String(row->contentType)) ++row;
    return *row;
}

// A state text per direction; "%1" takes the noun of the form named by the row.
struct StatusRow {
    const char* status;
    const char* incoming;
    const char* outgoing;
};

const StatusRow st_pictureStatuses[] = {
    {"RequestSend", QT_TRANSLATE_NOOP("QObject", "Picture transfer is pending ..."),
     QT_TRANSLATE_NOOP("QObject", "Waiting for recipient to accept")},
    {"RequestHigherQuality", QT_TRANSLATE_NOOP("QObject", "Higher quality picture has been requested"),
     QT_TRANSLATE_NOOP("QObject", "Higher quality picture has been requested")},
    {"Progressing", QT_TRANSLATE_NOOP("QObject", "Receiving picture"), QT_TRANSLATE_NOOP("QObject", "Sending picture")},
};

struct SuffixRow {
    FileTransferUtil::FileType type;
    const char* suffixes;
};

const SuffixRow st_suffixes[] = {
    {FileTransferUtil::Picture, "bmp gif jpeg jpg png svg svgz tif tiff"},
    {FileTransferUtil::Audio, "amr mid midi m3u wma wav mp3 ogg"},
    {FileTransferUtil::Video, "3gp 3gpp 3g2 3gpp2 mp4 mpg mpeg qt mov wmv avi"},
    {FileTransferUtil::Document, "doc docx dot rtf"},
    {FileTransferUtil::Spreadsheet, "xls xlsx xlb xlt"},
    {FileTransferUtil::Presentation, "ppt pps pptx ppsx"},
    {FileTransferUtil::Pdf, "pdf"},
    {FileTransferUtil::Text, "html xhtml txt xml wpd"},
    {FileTransferUtil::Contact, "vcf"},
    {FileTransferUtil::Protected, "dcf dm dr"},
};

const QHash<QString, FileTransferUtil::FileType>& prv_typesBySuffix() {
    static const QHash<QString, FileTransferUtil::FileType> st_types = [] {
        QHash<QString, FileTransferUtil::FileType> types;
        for (const SuffixRow& row : st_suffixes)
            for (const QString& suffix : QString::fromLatin1(row.suffixes).split(QLatin1Char(' ')))
                types.insert(suffix, row.type);
        return types;
    }();
    return st_types;
}

}  // namespace

QString FileTransferUtil::formatFileSize(qint64 bytes) {
    const QLocale locale = wm::system::LocaleHandler(wm::system::LocaleType::Language).locale();
    const qint64 kiB = 1024;
    const qint64 miB = kiB * kiB;
    const qint64 giB = miB * kiB;
    if (bytes > giB) return prv_tr("%1 GB").arg(locale.toString(double(bytes) / double(giB), 'f', 2));
    if (bytes > miB) return prv_tr("%1 MB").arg(locale.toString(double(bytes) / double(miB), 'f', 2));
    if (bytes <= kiB) return prv_tr("%1 bytes").arg(locale.toString(double(bytes), 'g', 6));
    return prv_tr("%1 KB").arg(locale.toString(double(bytes) / double(kiB), 'f', 2));
}

QString FileTransferUtil::abortReasonText(const char* reason) {
    if (!reason) return QString();
    for (const AbortReasonRow& row : st_abortReasons)
        if (std::strcmp(row.reason, reason) == 0) return prv_tr(row.text);
    return QString();
}

QString FileTransferUtil::fileTransferStatusText(const pav::FileTransfer& transfer) {
    const NounRow& noun = prv_noun(transfer.contentType());
    const bool in = transfer.incoming();
    const QString& status = transfer.status();
    if (status == QLatin1String("Done"))
        return (in ? prv_tr("%1 received") : prv_tr("%1 sent")).arg(prv_tr(noun.capitalised));
    if (status == QLatin1String("Aborted")) return abortReasonText(transfer.abortReason().toUtf8().constData());
    if (status == QLatin1String("Progressing"))
        return (in ? prv_tr("Receiving %1") : prv_tr("Sending %1")).arg(prv_tr(noun.lowerCase));
    if (status == QLatin1String("Request"))
        return in ? prv_tr("Download is pending ...") : prv_tr("Waiting for recipient to accept");
    return QString();
}

QString FileTransferUtil::pictureTransferStatusText(const pav::PictureTransfer& picture) {
    const bool in = picture.incoming();
    const QString& status = picture.status();
    for (const StatusRow& row : st_pictureStatuses)
        if (status == QLatin1String(row.status)) return prv_tr(in ? row.incoming : row.outgoing);
    if (status != QLatin1String("Idle")) return QString();
    if (!picture.success()) return prv_tr("Picture transfer encountered an error");
    return in ? prv_tr("Picture received") : prv_tr("Picture sent");
}

FileTransferUtil::FileType FileTransferUtil::fileType(const QString& path) {
    return prv_typesBySuffix().value(QFileInfo(path).suffix().toLower(), Unknown);
}

QString FileTransferUtil::fileTypeIcon(FileType type) {
    const char* icon = nullptr;
    switch (type) {
    case Audio: icon = "music_160x160.png"; break;
    case Video: icon = "video_160x160.png"; break;
    case Document: icon = "doc_160x160.png"; break;
    case Spreadsheet: icon = "xls_160x160.png"; break;
    case Presentation: icon = "ppt_160x160.png"; break;
    case Pdf: icon = "pdf_160x160.png"; break;
    case Contact: icon = "vcf_160x160.png"; break;
    default: return QString();
    }
    return QStringLiteral("asset:///images/file/") + QLatin1String(icon);
}

QString FileTransferUtil::sanitizeFileName(const QString& name) {
    static const QRegularExpression st_reserved(QStringLiteral("[\\\\|/:<>*?\"]"));
    QString safe = name;
    safe.replace(st_reserved, QStringLiteral("_"));
    for (QChar& c : safe)
        if (c.category() == QChar::Other_Control) c = QLatin1Char('_');
    safe.replace(QLatin1String(".."), QLatin1String("_"));
    if (safe.isEmpty() || safe == QLatin1String(".")) return QStringLiteral("_");
    return safe;
}

}  // namespace pavui
