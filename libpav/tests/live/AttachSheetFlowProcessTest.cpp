// A chat's Attach sheet as a user takes it, on two whole phones whose users are contacts, Alice's
// pav driven only through its controls and the answers she gives the system pickers: a picture
// and a file (the file picker), a voice note (recorded on the sheet's Voice Note), a location
// (the place picker), a contact card (the contact picker, from her address book) and an
// appointment (the calendar's picker). Each arrives at Bob's core as that kind: the picture, the
// file, the note, the card and the appointment as transfers whose received bytes are the sent
// ones; the location with the place's fields.
#include "PavFlowPhonesTest.h"
#include "testing/Pictures.h"
#include "testing/Process.h"
#include "testing/phone/Json.h"
#include "testing/phone/Server.h"
#include "testing/phone/Story.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

const char* const st_appointment =
    "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Team lunch\r\nLOCATION:Harbour cafe\r\n"
    "DTSTART:20270105T120000Z\r\nDTEND:20270105T130000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing " + path.toUtf8() + ">");
}

// The one file below the folder whose name ends so; empty when there is none, or several.
QString fileBelow(const QString& folder, const QString& ending) {
    QStringList found;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        if (path.endsWith(ending)) found << path;
    }
    return found.size() == 1 ? found.first() : QString();
}

class AttachSheetFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    AttachSheetFlowProcessTest() : PavFlowPhonesTest("1d01", 677) {}

    // Bob's downloads folder, where his core's defaults put the files he accepts.
    std::string received() { return phone(1).root() + "/accounts/1000/shared/downloads"; }
    std::string outbox() { return phone(0).home() + "/tmp/transfer"; }

    // Bob's core's record of the incoming transfer of that name, of pictures ("picture") or of other
    // files ("fileTransfer").
    QJsonObject incoming(const QString& type, const QString& name) {
        for (const QJsonObject& record : test::recordsOf(phone(1).ui(Service::Core), type))
            if (record["incoming"].toBool() && record["suggestedFilename"].toString() == name) return record;
        return QJsonObject();
    }
    // Done when Bob's core completed the transfer of that name, its received bytes those sent.
    bool arrived(const QString& type, const QString& name, const QString& sent, const QString& pathField = "path") {
        const QJsonObject record = incoming(type, name);
        if (record["status"].toString() != "Done" && !record["success"].toBool()) return false;
        m_compared = name;
        m_received = bytesOf(record[pathField].toString());
        m_sent = bytesOf(sent);
        return true;
    }
    // The attachment just arrived as sent.
    void expectSame() {
        EXPECT_FALSE(m_sent.startsWith("<missing")) << m_sent.toStdString();
        EXPECT_EQ(m_received.size(), m_sent.size()) << m_compared.toStdString();
        EXPECT_TRUE(m_received == m_sent) << m_compared.toStdString();
    }
    // Alice opens the Attach sheet, answers the next picker so, and taps the kind.
    void attach(pav::testing::Script& script, const std::string& kind, const std::string& pick,
                const test::PavUser::Attributes& answer) {
        test::PavUser& alice = user(0);
        script.step(
            "Alice attaches a " + kind,
            [&alice, kind, pick, answer] {
                alice.drive("trigger Attach");
                if (!pick.empty()) alice.drive("pick " + pick, answer);
                alice.drive("tap " + kind);
            },
            [&alice] { return alice.look() && !alice.sheetOpen(); });
    }
    // She sends what the chat's input holds, once it shows its name.
    void sendStaged(pav::testing::Script& script, const QString& name) {
        test::PavUser& alice = user(0);
        script.step(
            "her chat holds " + name.toStdString() + "; she sends it",
            [&alice, name] {
                EXPECT_TRUE(alice.shows(name)) << alice.sceneText();
                alice.drive("trigger Send");
            },
            [&alice, name] { return alice.look() && alice.rowShows(name); });
    }

    // The file transfer Bob accepted.
    QString m_accepted;
    QString m_compared;
    QByteArray m_received;
    QByteArray m_sent;
};

TEST_F(AttachSheetFlowProcessTest, EachKindOfTheAttachSheetArrivesAsThatKindWithItsBytesOrFields) {
    Phone& a = phone(0);
    Phone& b = phone(1);
    test::PavUser& alice = user(0);
    const std::string folder = outbox();
    QDir().mkpath(QString::fromStdString(folder));
    pav::testing::writeWhole(folder + "/harbour.jpg",
                             pav::testing::encodePicture(pav::testing::makePicture(320, 240, true), "jpeg", 85));
    std::string notes;
    for (int i = 0; i < 5000; ++i) notes += char(i * 7 % 256);
    pav::testing::writeWhole(folder + "/notes.bin", notes);
    // Alice's address book holds the card she sends.
    const std::string book = a.home() + "/contacts.json";
    pav::testing::writeWhole(book, R"([{"id": 1, "displayName": "Cy Card", "company": "Harbour Ltd", )"
                                   R"("attributes": [{"kind": 1, "subKind": 0, "value": "+1 555 0199"}, )"
                                   R"({"kind": 4, "subKind": 0, "value": "cy@example.net"}]}])");
    const QString shared = QString::fromStdString(alice.app().sharedFolder());
    pav::testing::Script script;
    setUp(script);
    aliceAndBobOfThisVersion(script);
    test::openPav(script, alice, {"ZEL_DEVICE_CONTACTS=" + book});
    script.step(
        "Alice opens her chat with Bob from her Contacts tab",
        [&alice] {
            alice.drive("tab contacts");
            alice.drive("tap Bob");
        },
        [&alice] { return alice.look() && alice.shows("End Chat"); });

    attach(script, "Picture", "file", {{"path", folder + "/harbour.jpg"}});
    sendStaged(script, "harbour.jpg");
    script.step(
        "the picture arrives at Bob's core as a picture, its bytes as sent", [] {},
        [this, folder] {
            return arrived("picture", "harbour.jpg", QString::fromStdString(folder + "/harbour.jpg"),
                           "largestPicturePath");
        });
    script.step("(the same bytes)", [this] { expectSame(); });

    attach(script, "File", "file", {{"path", folder + "/notes.bin"}});
    sendStaged(script, "notes.bin");
    script.step(
        "the file is offered to Bob's core; accepted, it arrives with its bytes", [] {},
        [this, folder] {
            const QJsonObject offer = incoming("fileTransfer", "notes.bin");
            if (offer.isEmpty()) return false;
            if (offer["status"].toString() == "Request" && m_accepted.isEmpty()) {
                m_accepted = offer["id"].toString();
                phone(1)
                    .ui(Service::Core)
                    .request(request("fileTransferAccept",
                                     {{"id", m_accepted.toStdString()}, {"path", received() + "/notes.bin"}}));
            }
            return arrived("fileTransfer", "notes.bin", QString::fromStdString(folder + "/notes.bin"));
        });
    script.step("(the same bytes)", [this] { expectSame(); });

    attach(script, "Voice Note", "", {});
    script
        .step(
            "she taps the recorder to record", [&alice] { alice.drive("tap iconState"); },
            [&alice] { return alice.look() && alice.shows("Recording voice note"); })
        .step(
            "and again to stop", [&alice] { alice.drive("tap iconState"); },
            [&alice] { return alice.look() && alice.shows("Ready to send"); })
        .step(
            "she sends the note: it arrives at Bob's core as a voice note, its bytes as recorded",
            [&alice] { alice.drive("trigger Send"); },
            [this, shared] {
                const QString note = fileBelow(shared + "/voice", ".amr");
                for (const QJsonObject& record : test::recordsOf(phone(1).ui(Service::Core), "fileTransfer"))
                    if (record["incoming"].toBool() && record["contentType"].toString() == "audio/amr" &&
                        !note.isEmpty())
                        return arrived("fileTransfer", record["suggestedFilename"].toString(), note);
                return false;
            });
    script.step("(the same bytes, a recording)", [this] {
        expectSame();
        EXPECT_TRUE(m_received.startsWith("#!AMR\n")) << m_received.left(16).toStdString();
    });

    attach(script, "Location", "place",
           {{"name", "Harbour cafe"},
            {"latitude", "45.5"},
            {"longitude", "-73.6"},
            {"city", "Montreal"},
            {"street", "1 Quay Rd"},
            {"country", "CA"}});
    script.step(
        "the location arrives at Bob's core with the place's fields", [] {},
        [&b] {
            for (const QJsonObject& location : test::recordsOf(b.ui(Service::Core), "location"))
                if (location["name"].toString() == "Harbour cafe")
                    return location["latitude"].toString() == "45.5" && location["longitude"].toString() == "-73.6" &&
                           location["city"].toString() == "Montreal" && location["street"].toString() == "1 Quay Rd" &&
                           location["country"].toString() == "CA";
            return false;
        });

    attach(script, "Contact", "contact", {{"contact", "1"}});
    script.step(
        "the card arrives at Bob's core as a card, its bytes those Alice's pav wrote", [] {},
        [this, shared] {
            const QString card = fileBelow(shared + "/misc/tmp/transfer", "/Cy Card.vcf");
            const QJsonObject record = incoming("fileTransfer", "Cy Card.vcf");
            return !card.isEmpty() && record["contentType"].toString() == "text/x-vcard" &&
                   arrived("fileTransfer", "Cy Card.vcf", card);
        });
    script.step("(the same bytes, the card's fields)", [this] {
        expectSame();
        EXPECT_TRUE(m_received.contains("FN:Cy Card\r\n")) << m_received.toStdString();
        EXPECT_TRUE(m_received.contains("TEL:+1 555 0199\r\n")) << m_received.toStdString();
        EXPECT_TRUE(m_received.contains("EMAIL:cy@example.net\r\n")) << m_received.toStdString();
    });

    attach(script, "Appointment", "event", {{"data", st_appointment}});
    sendStaged(script, "Team lunch.vcs");
    script.step(
        "the appointment arrives at Bob's core as an appointment, its bytes the event's", [] {},
        [this, shared] {
            const QJsonObject record = incoming("fileTransfer", "Team lunch.vcs");
            const QString written = fileBelow(shared + "/misc/tmp/transfer", "/Team lunch.vcs");
            return !written.isEmpty() && record["contentType"].toString() == "text/x-vcalendar" &&
                   arrived("fileTransfer", "Team lunch.vcs", written);
        });
    script.step("(the same bytes, the event's)", [this] {
        expectSame();
        EXPECT_EQ(m_received, QByteArray(st_appointment));
    });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
