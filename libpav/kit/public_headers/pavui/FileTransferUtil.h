// Texts and file helpers of the chat screens: size texts, transfer state texts, file types and their
// icons, and safe file names. Texts are translated in the context "QObject". UI thread only.
#ifndef PAVUI_FILETRANSFERUTIL_H
#define PAVUI_FILETRANSFERUTIL_H

#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace pav {
class FileTransfer;
class PictureTransfer;
}  // namespace pav

namespace pavui {

class FileTransferUtil {
public:
    // The kind of a file by its lower-case extension.
    enum FileType {
        Unknown = 0,
        Picture = 1,
        Audio = 2,
        Video = 3,
        Document = 4,
        Spreadsheet = 5,
        Presentation = 6,
        Pdf = 7,
        Text = 8,
        Contact = 9,
        Protected = 10
    };

    // "%1 bytes" up to 1024, then "%1 KB", "%1 MB", "%1 GB" with two decimals; numbers in the
    // platform's language locale.
    static QString formatFileSize(qint64 bytes);
    // The user text of a core abort reason; empty for a name it does not know.
    static QString abortReasonText(const char* reason);
    static QString fileTransferStatusText(const pav::FileTransfer& transfer);
    static QString pictureTransferStatusText(const pav::PictureTransfer& picture);
    // By the suffix after the last dot of the file name; Unknown without one.
    static FileType fileType(const QString& path);
    // "asset:///images/file/..." or empty.
    static QString fileTypeIcon(FileType type);
    static QString fileIcon(const QString& path) { return fileTypeIcon(fileType(path)); }
    // A name that stays one file in one folder: reserved characters, control characters and ".."
    // become "_"; never empty.
    static QString sanitizeFileName(const QString& name);
};

}  // namespace pavui

#endif
