// The files of a conversation's attachments: size limits by file type, appointment and contact card
// files in the conversation's transfer folder (names made safe, owner-only appointments, a folder
// per appointment), and picked contact cards fitted without touching files outside the folder.
#include "libpav/tests/TemporaryHome.h"
#include "pav/FileSystemManager.h"
#include "pavui/chats/ConversationAttachmentFiles.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace pavui {
namespace {

using Files = ConversationAttachmentFiles;

const QString st_chat = "pavpim://conversation/c1";

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// A card whose photo is no picture: shrinking it fails, so only dropping it helps.
QByteArray cardWithPhoto(int photoBytes) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bea\r\nPHOTO;ENCODING=BASE64;TYPE=JPEG:" + QByteArray(photoBytes, 'A') +
           "\r\nEND:VCARD\r\n";
}

class ConversationAttachmentFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        pav::FileSystemManager::setSharedRoot(m_shared.path());
        m_folder = Files::transferFolder(st_chat);
        ASSERT_FALSE(m_folder.isEmpty());
    }
    void TearDown() override { pav::FileSystemManager::setSharedRoot(QString()); }

    pav::test::TemporaryHome m_home;
    QTemporaryDir m_shared;
    QTemporaryDir m_elsewhere;
    QString m_folder;
};

TEST_F(ConversationAttachmentFilesTest, LimitsFollowTheFileTypeByExtension) {
    struct Case {
        const char* path;
        qint64 size;
        bool tooLarge;
    } const cases[] = {
        {"/x/a.pdf", 6291456, false},  {"/x/a.pdf", 6291457, true},  {"/x/noext", 6291457, true},
        {"/x/a.png", 20971520, false}, {"/x/a.png", 20971521, true}, {"/x/a.JPG", 15728640, false},
        {"/x/a.heic", 15728640, true}, {"/x/a.vcs", 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Files::isTooLarge(c.path, c.size), c.tooLarge) << c.path << " " << c.size;
    EXPECT_TRUE(Files::transferFolder(st_chat).startsWith(m_shared.path()));
    EXPECT_EQ(Files::transferFolder("pavpim://conversation/.."), "");
}

TEST_F(ConversationAttachmentFilesTest, AppointmentNames) {
    struct Case {
        QString text;
        QString name;
    } const cases[] = {
        {"BEGIN:VEVENT\nSUMMARY:  Team lunch\r\nEND:VEVENT", "Team lunch.vcs"},
        {"BEGIN:VEVENT\nDTSTART:1\nEND:VEVENT", "Appointment.vcs"},
        {"SUMMARY:\nSUMMARY:Later", "Appointment.vcs"},
        {"SUMMARY:   ", ".vcs"},
        {"summary:lower\nX-SUMMARY:x", "Appointment.vcs"},
        {"SUMMARY:a/b\\c:d", "a_b_c_d.vcs"},
        {"SUMMARY:../../etc/passwd", "____etc_passwd.vcs"},
    };
    for (const Case& c : cases) EXPECT_EQ(Files::appointmentFileName(c.text), c.name) << c.text.toStdString();
}

TEST_F(ConversationAttachmentFilesTest, AppointmentsGetOwnerOnlyFilesInFoldersOfTheirOwn) {
    const QDateTime now(QDate(2013, 5, 2), QTime(10, 11, 12, 345));
    const QString text = "BEGIN:VEVENT\nSUMMARY:Team lunch\nEND:VEVENT\n";
    const QString first = Files::writeAppointment(m_folder, text, now);
    EXPECT_EQ(first, m_folder + "/2013-05-02T10.11.12.345/Team lunch.vcs");
    EXPECT_EQ(readFile(first), text.toUtf8());
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(first).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // The same moment again: a folder of its own, the first file untouched.
    const QString second = Files::writeAppointment(m_folder, "SUMMARY:Other\n", now);
    EXPECT_EQ(second, m_folder + "/2013-05-02T10.11.12.345-1/Other.vcs");
    EXPECT_EQ(readFile(first), text.toUtf8());
    EXPECT_EQ(readFile(second), "SUMMARY:Other\n");

    EXPECT_EQ(Files::writeAppointment(m_folder, "", now), "");
    EXPECT_EQ(Files::writeAppointment("", text, now), "");
}

TEST_F(ConversationAttachmentFilesTest, ContactCardsAreWrittenUnderASafeNameInTheFolder) {
    const QString path = Files::writeContactCard(m_folder, "../Bea/Smith", "BEGIN:VCARD\r\n");
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(m_folder).absolutePath());
    EXPECT_EQ(QFileInfo(path).fileName(), "__Bea_Smith.vcf");
    EXPECT_EQ(readFile(path), "BEGIN:VCARD\r\n");
    EXPECT_EQ(Files::writeContactCard(m_folder, "../Bea/Smith", "NEW"), path);
    EXPECT_EQ(readFile(path), "NEW");
    EXPECT_EQ(Files::writeContactCard(m_folder, "Bea", ""), "") << "no card, no file";
}

TEST_F(ConversationAttachmentFilesTest, CardsAreFittedToTheRecipient) {
    const QByteArray big = cardWithPhoto(4000);
    EXPECT_EQ(Files::fitVcard(big, 100, st_chat), big) << "within the limit";
    const QByteArray fitted = Files::fitVcard(big, 2, st_chat);
    EXPECT_FALSE(fitted.contains("PHOTO")) << fitted.constData();
    EXPECT_TRUE(fitted.contains("FN:Bea"));

    const QByteArray small = cardWithPhoto(10);
    QByteArray shortened = small;
    shortened.replace("ENCODING=BASE64", "ENCODING=B");
    EXPECT_EQ(Files::fitVcard(small, 15, st_chat), shortened) << "a 15 KiB recipient always gets it short";
    EXPECT_EQ(Files::fitVcard(small, 16, st_chat), small);
}

TEST_F(ConversationAttachmentFilesTest, APickedCardIsCopiedIntoTheFolderAndNeverRemovedElsewhere) {
    const auto upper = [](const QByteArray& data) { return data.toUpper(); };
    const QString outside = QDir(m_elsewhere.path()).filePath("bea.vcf");
    writeFile(outside, "card");
    const QString copy = Files::prepareVcardFile(outside, m_folder, upper);
    EXPECT_EQ(copy, m_folder + "/bea.vcf");
    EXPECT_EQ(readFile(copy), "CARD");
    EXPECT_EQ(readFile(outside), "card") << "the picked file stays as it was";

    // A card already in the folder is replaced by its fitted self.
    writeFile(copy, "again");
    EXPECT_EQ(Files::prepareVcardFile(copy, m_folder, upper), copy);
    EXPECT_EQ(readFile(copy), "AGAIN");
    EXPECT_EQ(QDir(m_folder).entryList(QDir::Files), QStringList({"bea.vcf"})) << "no work file left";

    const QString missing = QDir(m_elsewhere.path()).filePath("gone.vcf");
    EXPECT_EQ(Files::prepareVcardFile(missing, m_folder, upper), missing);
}

}  // namespace
}  // namespace pavui
