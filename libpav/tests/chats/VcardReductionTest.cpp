// The vCard rewrites byte for byte, and shrunk photos: the card fits its limit, the photo decodes,
// its Base64 is what Python's base64 reads, a GIF becomes a PNG, and no work file stays.
#include "TemporaryHome.h"
#include "pav/FileSystemManager.h"
#include "pavui/chats/vcardReduction.h"
#include "testing/Pictures.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <string>

namespace pavui {
namespace {

using pav::testing::encodeAny;
using pav::testing::makePicture;

QByteArray bytes(const std::string& text) { return QByteArray::fromStdString(text); }

TEST(VcardReductionTest, PhotoLinesAndEncodingNamesAreRewrittenByteForByte) {
    const struct {
        QByteArray (*rewrite)(const QByteArray&);
        const char* in;
        const char* out;
    } cases[] = {
        {vcardWithoutPhoto, "BEGIN:VCARD\r\nFN:A\r\nPHOTO;ENCODING=BASE64;TYPE=JPEG:QUJD\r\nEND:VCARD\r\n",
         "BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\n"},
        // The photo is the last line: everything from it on goes.
        {vcardWithoutPhoto, "FN:A\r\nPHOTO;ENCODING=B:QUJD", "FN:A"},
        // A folded photo loses its first line only.
        {vcardWithoutPhoto, "FN:A\r\nPHOTO;ENCODING=B:QUJD\r\n RUZH\r\nEND:VCARD\r\n",
         "FN:A\r\n RUZH\r\nEND:VCARD\r\n"},
        // No line break before it: kept.
        {vcardWithoutPhoto, "PHOTO;ENCODING=B:QUJD\r\nEND:VCARD\r\n", "PHOTO;ENCODING=B:QUJD\r\nEND:VCARD\r\n"},
        {vcardWithoutPhoto, "FN:A\r\nphoto;ENCODING=B:QUJD\r\n", "FN:A\r\nphoto;ENCODING=B:QUJD\r\n"},
        {vcardWithoutPhoto, "", ""},
        {vcardWithShortPhotoEncoding, "PHOTO;ENCODING=BASE64:QQ==\r\nLOGO;ENCODING=BASE64:Qg==\r\n",
         "PHOTO;ENCODING=B:QQ==\r\nLOGO;ENCODING=BASE64:Qg==\r\n"},
        {vcardWithShortPhotoEncoding, "PHOTO;ENCODING=B:QQ==\r\n", "PHOTO;ENCODING=B:QQ==\r\n"},
        {vcardWithShortPhotoEncoding, "PHOTO;encoding=base64:QQ==", "PHOTO;encoding=base64:QQ=="},
    };
    for (const auto& c : cases) EXPECT_EQ(c.rewrite(c.in), QByteArray(c.out)) << c.in;
}

class VcardShrinkTest : public ::testing::Test {
protected:
    VcardShrinkTest() { pav::FileSystemManager::setSharedRoot(m_shared.path()); }
    ~VcardShrinkTest() override { pav::FileSystemManager::setSharedRoot(QString()); }

    // Every file under the shared area.
    QStringList sharedFiles() const {
        QStringList out;
        QDirIterator it(m_shared.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) out << it.next();
        return out;
    }
    // The Base64 text between the photo's ":" and the next CR or the end.
    static QByteArray photoText(const QByteArray& card) {
        const int colon = card.indexOf(':', card.indexOf("ENCODING=B"));
        const int end = card.indexOf('\r', colon);
        return end < 0 ? card.mid(colon + 1) : card.mid(colon + 1, end - colon - 1);
    }
    // Python's strict base64 decoding of the text.
    static QByteArray pythonDecoded(const QByteArray& text) {
        QProcess python;
        python.start("python3", {"-c",
                                 "import base64,sys; sys.stdout.buffer.write(base64.b64decode("
                                 "sys.stdin.buffer.read(), validate=True))"});
        python.write(text);
        python.closeWriteChannel();
        EXPECT_TRUE(python.waitForFinished(120000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return python.readAllStandardOutput();
    }
    static QByteArray card(const std::string& photo, const char* encoding = "ENCODING=BASE64", bool lastLine = false) {
        const QByteArray head = QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Ann\r\nPHOTO;") + encoding + ";TYPE=JPEG:";
        return head + bytes(photo).toBase64() + (lastLine ? "" : "\r\nEND:VCARD\r\n");
    }

    QTemporaryDir m_shared;
    pav::test::TemporaryHome m_home;
    const std::string m_jpeg = encodeAny(makePicture(400, 400, true), "jpeg", 90);
};

TEST_F(VcardShrinkTest, AShrunkCardFitsItsLimitAndItsPhotoDecodes) {
    const struct {
        const char* name;
        QByteArray card;
        const char* magic;
        bool endsWithPhoto;
    } cases[] = {
        {"long encoding name", card(m_jpeg), "\xFF\xD8", false},
        {"short encoding name", card(m_jpeg, "ENCODING=B"), "\xFF\xD8", false},
        {"photo as the last line", card(m_jpeg, "ENCODING=BASE64", true), "\xFF\xD8", true},
        {"a GIF becomes a PNG", card(encodeAny(makePicture(300, 300, true), "gif")), "\x89PNG", false},
    };
    for (const auto& c : cases) {
        const int limit = c.card.size() / 3;
        const QByteArray shrunk = vcardWithPhotoWithin(c.card, limit, "chat/transfer/t1/");
        EXPECT_LE(shrunk.size(), limit) << c.name;
        EXPECT_TRUE(shrunk.startsWith(c.card.left(c.card.indexOf(':', c.card.indexOf("ENCODING")) + 1))) << c.name;
        EXPECT_TRUE(shrunk.contains(";TYPE=JPEG:")) << c.name << ": the type is left alone";
        EXPECT_EQ(shrunk.endsWith("\r\nEND:VCARD\r\n"), !c.endsWithPhoto) << c.name;
        const QByteArray text = photoText(shrunk);
        EXPECT_FALSE(text.contains('\n')) << c.name;
        const QByteArray photo = pythonDecoded(text);
        EXPECT_TRUE(photo.startsWith(c.magic)) << c.name;
        EXPECT_FALSE(QImage::fromData(photo).isNull()) << c.name;
        EXPECT_EQ(sharedFiles(), QStringList()) << c.name;
    }
}

TEST_F(VcardShrinkTest, CardsThatCannotBeShrunkComeBackUnchangedAndLeaveNoFile) {
    const QByteArray good = card(m_jpeg);
    const struct {
        const char* name;
        QByteArray card;
        int limit;
        const char* transferId;
    } cases[] = {
        {"length equals the limit", good, good.size(), "t1"},
        {"the rest alone is too long", good, 100, "t1"},
        {"no encoded photo", "BEGIN:VCARD\r\nFN:" + QByteArray(5000, 'a') + "\r\nEND:VCARD\r\n", 100, "t1"},
        {"photo that is no picture", card(std::string(6000, 'x')), 4000, "t1"},
        {"no folder name", good, good.size() / 3, "/"},
        {"a dot for a folder", good, good.size() / 3, "a/.."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vcardWithPhotoWithin(c.card, c.limit, c.transferId), c.card) << c.name;
        EXPECT_EQ(sharedFiles(), QStringList()) << c.name;
    }
}

}  // namespace
}  // namespace pavui
