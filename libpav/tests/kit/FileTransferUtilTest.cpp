// The chat screens' file helpers as tables: size texts under two locales, abort and transfer
// state texts, file types and icons, safe file names, the address of a shared location, and how
// long a voice note plays.
#include "iface/tests/support.h"
#include "pav/FileTransfer.h"
#include "pav/Location.h"
#include "pav/PictureTransfer.h"
#include "pavui/FileTransferUtil.h"
#include "pavui/bubbles/voiceNoteLength.h"
#include "pavui/locationAddressText.h"
#include "platform/system/LocaleHandler.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace pavui {
namespace {

using U = FileTransferUtil;

class FileTransferUtilTest : public ::testing::Test {
protected:
    void TearDown() override {
        wm::system::LocaleHandler::setSystemLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    }
};

TEST_F(FileTransferUtilTest, SizesTakeTheSmallerUnitAtEachBoundaryAndTheLocalesDigits) {
    const qint64 kiB = 1024, miB = kiB * kiB, giB = miB * kiB;
    struct Case {
        qint64 bytes;
        const char* english;
        const char* german;
    };
    const Case cases[] = {
        {0, "0 bytes", "0 bytes"},           {-5, "-5 bytes", "-5 bytes"},
        {kiB, "1,024 bytes", "1.024 bytes"}, {kiB + 1, "1.00 KB", "1,00 KB"},
        {1536, "1.50 KB", "1,50 KB"},        {miB, "1,024.00 KB", "1.024,00 KB"},
        {miB + 1, "1.00 MB", "1,00 MB"},     {giB, "1,024.00 MB", "1.024,00 MB"},
        {giB + 1, "1.00 GB", "1,00 GB"},     {5 * giB + giB / 2, "5.50 GB", "5,50 GB"},
    };
    for (const Case& c : cases) EXPECT_EQ(U::formatFileSize(c.bytes), c.english) << c.bytes;
    wm::system::LocaleHandler::setSystemLocale(QLocale(QLocale::German, QLocale::Germany));
    for (const Case& c : cases) EXPECT_EQ(U::formatFileSize(c.bytes), c.german) << c.bytes;
}

TEST_F(FileTransferUtilTest, AbortReasonsAreComparedExactlyAndAnUnknownOneIsEmpty) {
    const std::pair<const char*, const char*> cases[] = {
        {"GeneralFailure", "Unknown error occurred."},
        {"LocalUnsupported", "Unsupported file."},
        {"RemoteUnsupported", "Unsupported file."},
        {"Declined", "Declined"},
        {"LocalCancel", "Cancelled."},
        {"RemoteCancel", "Cancelled."},
        {"Expired", "Expired."},
        {"TooLarge", "File is too large."},
        {"WriteError", "Error writing file."},
        {"FileNotFound", "File not found."},
        {"AccessDenied", "Access denied."},
        {"ReadError", "Read error."},
        {"Timeout", "Timeout."},
        {"RemoteInterrupted", "Interrupted."},
        {"TooMany", "Error, too many transfers."},
        {"ConversationEnded", "Conversation ended."},
        {"RemoteIdentityChanged", "Remote's identity changed."},
        {"StorageFull", "This phone's storage is full."},
        {"StorageError", "This phone's storage failed."},
        {"storagefull", ""},
        {"declined", ""},
        {"Access", ""},
        {"Timeout ", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(U::abortReasonText(c.first), c.second) << c.first;
    EXPECT_EQ(U::abortReasonText(nullptr), "");
}

TEST_F(FileTransferUtilTest, TransferTextsByContentTypeDirectionAndStatus) {
    struct Case {
        const char* contentType;
        bool incoming;
        const char* status;
        const char* abortReason;
        const char* text;
    };
    const Case cases[] = {
        {"audio/amr", false, "Progressing", "", "Sending voice note"},
        {"audio/amr", true, "Progressing", "", "Receiving voice note"},
        {"text/x-vcard", true, "Done", "", "Contact card received"},
        {"text/x-vcalendar", false, "Done", "", "Appointment sent"},
        {"application/pdf", true, "Done", "", "File received"},
        {"AUDIO/AMR", false, "Progressing", "", "Sending file"},
        {"text/x-vcard", true, "Request", "", "Download is pending ..."},
        {"text/x-vcard", false, "Request", "", "Waiting for recipient to accept"},
        {"audio/amr", true, "Aborted", "TooLarge", "File is too large."},
        {"audio/amr", false, "Aborted", "Declined", "Declined"},
        {"application/pdf", false, "Aborted", "StorageFull", "This phone's storage is full."},
        {"application/pdf", false, "Aborted", "StorageError", "This phone's storage failed."},
        {"audio/amr", false, "Aborted", "NoSuchReason", ""},
        {"audio/amr", false, "done", "", ""},
        {"audio/amr", false, "", "", ""},
    };
    for (const Case& c : cases) {
        pav::FileTransfer transfer("1", c.status, c.abortReason, "", c.contentType, "", "", c.incoming, 1, 0, "");
        EXPECT_EQ(U::fileTransferStatusText(transfer), c.text) << c.contentType << " " << c.status;
    }
}

TEST_F(FileTransferUtilTest, PictureTextsByDirectionStatusAndSuccess) {
    struct Case {
        bool incoming;
        const char* status;
        bool success;
        const char* text;
    };
    const Case cases[] = {
        {true, "RequestSend", false, "Picture transfer is pending ..."},
        {false, "RequestSend", false, "Waiting for recipient to accept"},
        {true, "RequestHigherQuality", false, "Higher quality picture has been requested"},
        {false, "RequestHigherQuality", true, "Higher quality picture has been requested"},
        {true, "Progressing", false, "Receiving picture"},
        {false, "Progressing", false, "Sending picture"},
        {true, "Idle", true, "Picture received"},
        {false, "Idle", true, "Picture sent"},
        {true, "Idle", false, "Picture transfer encountered an error"},
        {false, "Idle", false, "Picture transfer encountered an error"},
        {false, "Deleted", true, ""},
    };
    for (const Case& c : cases) {
        pav::PictureTransfer picture;
        picture.setIncoming(c.incoming);
        picture.setStatus(c.status);
        picture.setSuccess(c.success);
        EXPECT_EQ(U::pictureTransferStatusText(picture), c.text) << c.status << " " << c.incoming;
    }
}

TEST_F(FileTransferUtilTest, FileTypesTakeTheLastSuffixOfTheNameInLowerCaseAndTheirIcons) {
    struct Case {
        const char* path;
        U::FileType type;
        const char* icon;
    };
    const Case cases[] = {
        {"/photos/IMG_1.JPG", U::Picture, ""},
        {"a.svgz", U::Picture, ""},
        {"song.mp3", U::Audio, "asset:///images/file/music_160x160.png"},
        {"clip.3gpp2", U::Video, "asset:///images/file/video_160x160.png"},
        {"letter.DocX", U::Document, "asset:///images/file/doc_160x160.png"},
        {"sheet.xlt", U::Spreadsheet, "asset:///images/file/xls_160x160.png"},
        {"deck.pptx", U::Presentation, "asset:///images/file/ppt_160x160.png"},
        {"paper.pdf", U::Pdf, "asset:///images/file/pdf_160x160.png"},
        {"page.html", U::Text, ""},
        {"card.vcf", U::Contact, "asset:///images/file/vcf_160x160.png"},
        {"song.dcf", U::Protected, ""},
        {"archive.tar.gz", U::Unknown, ""},
        {"README", U::Unknown, ""},
        {"/dir.pdf/README", U::Unknown, ""},
        {"trailing.", U::Unknown, ""},
        {"", U::Unknown, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(U::fileType(c.path), c.type) << c.path;
        EXPECT_EQ(U::fileIcon(c.path), c.icon) << c.path;
    }
}

TEST_F(FileTransferUtilTest, SanitisedNamesStayOneNonEmptyFileInTheFolder) {
    const std::pair<QString, QString> cases[] = {
        {"a:b/c", "a_b_c"},
        {"\\|/:<>*?\"", "_________"},
        {"Jane Doe.vcf", "Jane Doe.vcf"},
        {"../../etc/passwd", "____etc_passwd"},
        {"..", "_"},
        {"...", "_."},
        {"a..b", "a_b"},
        {".", "_"},
        {"", "_"},
        {QString::fromUtf8("tab\there\nnl\x7f"), "tab_here_nl_"},
        {QString::fromUtf8("J\xc3\xbcrgen \xe2\x98\x85.vcf"), QString::fromUtf8("J\xc3\xbcrgen \xe2\x98\x85.vcf")},
        {"  spaced  ", "  spaced  "},
    };
    for (const auto& c : cases) EXPECT_EQ(U::sanitizeFileName(c.first), c.second) << c.first.toStdString();
}

TEST_F(FileTransferUtilTest, LocationAddressesListTheFilledFieldsThenTheCountrysEnglishName) {
    struct Case {
        const char* street;
        const char* city;
        const char* state;
        const char* postalCode;
        const char* country;
        const char* text;
    };
    const Case cases[] = {
        {"", "Berlin", "", "", "DE", "Berlin\nGermany"},
        {"1 Main St", "Springfield", "IL", "62701", "US", "1 Main St\nSpringfield\nIL\n62701\nUnited States"},
        {"", "", "", "", "FR", "France"},
        {"", "Paris", "", "", "ZZ", "Paris"},
        {"Rue 1", "", "", "75001", "", "Rue 1\n75001"},
        {"", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        pav::Location location;
        auto& f = location.editFields();
        f.street = c.street;
        f.city = c.city;
        f.state = c.state;
        f.postalCode = c.postalCode;
        f.country = c.country;
        EXPECT_EQ(locationAddressText(location), c.text) << c.city << c.country;
    }
}

// Frames of 20 ms each, their sizes from their headers' types, in both bands.
TEST_F(FileTransferUtilTest, AVoiceNoteLastsTwentyMillisecondsAFrame) {
    const auto frames = [](const char* magic, unsigned char header, int speech, int count) {
        QByteArray data(magic);
        for (int i = 0; i < count; ++i) data += char(header) + QByteArray(speech, '\x5a');
        return data;
    };
    struct Case {
        const char* what;
        QByteArray data;
        int ms;
    };
    const Case cases[] = {
        {"narrow band 12.2 kbit/s", frames("#!AMR\n", 7 << 3 | 4, 31, 50), 1000},
        {"narrow band 4.75 kbit/s", frames("#!AMR\n", 0, 12, 3), 60},
        {"wide band 23.85 kbit/s", frames("#!AMR-WB\n", 8 << 3 | 4, 60, 5), 100},
        {"no-data frames count", frames("#!AMR\n", 15 << 3, 0, 4), 80},
        {"a frame cut short ends it", frames("#!AMR\n", 7 << 3, 31, 2).left(6 + 32 + 10), 20},
        {"a type no frame has ends it", frames("#!AMR\n", 7 << 3, 31, 1) + char(12 << 3) + frames("", 0, 12, 4), 20},
        {"just the header", QByteArray("#!AMR\n"), 0},
        {"no AMR", QByteArray("ID3\x03"), -1},
        {"nothing", QByteArray(), -1},
    };
    for (const Case& c : cases) EXPECT_EQ(amrDurationMs(c.data), c.ms) << c.what;

    QTemporaryDir dir;
    // The recorder stops a note at two minutes, showing 01:59, and its file runs a few frames on:
    // the bubble reads the note as the recorder showed it.
    const struct {
        int frames;
        const char* shown;
    } notes[] = {{3001, "01:00"}, {5999, "01:59"}, {6000, "01:59"}, {6002, "01:59"}, {6500, "01:59"}};
    for (const auto& n : notes) {
        QFile note(dir.filePath("hello.amr"));
        ASSERT_TRUE(note.open(QIODevice::WriteOnly | QIODevice::Truncate));
        note.write(frames("#!AMR\n", 0, 12, n.frames));
        note.close();
        EXPECT_EQ(voiceNoteLength(note.fileName()), n.shown) << n.frames;
    }
    EXPECT_EQ(voiceNoteLength(dir.filePath("missing.amr")), "");
    EXPECT_EQ(voiceNoteLength(QString()), "");
}

// The bubble's length reads as the recorder's time did: whole seconds, not rounded up.
TEST_F(FileTransferUtilTest, AVoiceNotesTimeIsItsWholeSeconds) {
    const struct {
        int ms;
        const char* shown;
    } cases[] = {{0, "00:00"},     {999, "00:00"},    {5900, "00:05"},  {6000, "00:06"},
                 {65000, "01:05"}, {119980, "01:59"}, {120000, "02:00"}};
    for (const auto& c : cases) EXPECT_EQ(voiceNoteTime(c.ms), c.shown) << c.ms;
}

}  // namespace
}  // namespace pavui
