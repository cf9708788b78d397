// The file transfer bubbles over the whole services bundle, their records fed as the core's
// "fileTransfer" list by a scripted PPS daemon; what the UI wrote to the core read back.
#ifndef LIBPAV_TESTS_TRANSFERBUBBLESUPPORT_H
#define LIBPAV_TESTS_TRANSFERBUBBLESUPPORT_H

#include "AssetDir.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ScriptedDaemon.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/FileSystemManager.h"
#include "pav/FileTransferManager.h"
#include "pav/MessageType.h"
#include "pav/PAVServices.h"
#include "pav/PPSManager.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/bubbles/BubbleElement.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/system/InvokeManager.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace pavui::test {

inline BubbleElement transferRow(bool incoming, const QString& id = "f1") {
    pav::Message m = pav::Message::create("12", incoming, pav::MessageStatus::Sent, "pavpim://user/id/b",
                                          pav::MessageType::FileTransfer, 1781092800);
    m.editFields().conv = "c1";
    m.editFields().payload = id;
    BubbleElement r;
    r.message = m;
    r.section = MessageSection::Full;
    r.flags = 1;
    r.colorIndex = 2;
    r.senderName = "Bea";
    return r;
}

template <class T = QObject>
T* child(QObject* root, const char* name) {
    return root->findChild<T*>(QLatin1String(name));
}

inline QString labelText(QObject* root, const char* name) {
    auto* label = child<wm::rillwork::Label>(root, name);
    return label ? label->text() : QStringLiteral("<missing>");
}

inline void tap(QObject* root, const char* name) {
    auto* view = child<wm::rillwork::ImageView>(root, name);
    ASSERT_NE(view, nullptr) << name;
    view->findChild<wm::rillwork::TapHandler*>()->tap();
}

// The whole services bundle on a scripted PPS daemon playing the core; the shared folders in a
// temporary folder; files of the test in m_files.
class ScriptedCoreBubbleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LocaleManager::instance(); }
    void SetUp() override {
        wm::system::InvokeManager::reset();
        pav::FileSystemManager::setSharedRoot(m_shared.path());
        m_services = AllServices::create();
        m_core = m_daemon.connection(1);
        ASSERT_GE(m_core, 0);
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        releaseHeld();
        m_services.reset();
        iface::testing::turnLoop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pav::FileSystemManager::setSharedRoot(QString());
    }
    // What the derived fixture holds of the services goes before them.
    virtual void releaseHeld() {}
    QString filePath(const QString& name) const { return QDir(m_files.path()).filePath(name); }
    static void writeFile(const QString& path, const QByteArray& data) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void deliver(const QString& json) {
        ASSERT_TRUE(m_daemon.write(m_core, "@pav\nmsg::pav\ndat:json:" + json.toStdString() + "\n"));
    }
    // Delivers the element: the first time as the whole list of its type, then as a change of it.
    void deliverElement(const char* type, const QJsonObject& element, bool& listed) {
        const QString text = QString::fromUtf8(QJsonDocument(element).toJson(QJsonDocument::Compact));
        const QString quoted = QString("\"%1\"").arg(QLatin1String(type));
        if (!listed) {
            deliver(R"({"listAll":{"type":)" + quoted + "}}");
            deliver(R"({"listChunk":{"type":)" + quoted + R"(,"elements":[)" + text + R"(],"last":true}})");
            listed = true;
        } else {
            deliver(R"({"listChange":{"type":)" + quoted + R"(,"elements":[)" + text + "]}}");
        }
    }
    // What the UI wrote to the core since the last call, without list requests.
    QStringList sentToCore() {
        iface::testing::turnLoop();
        m_services->pavServices()->pavPipe()->requests().send(pav::Requests::make("testMarker", pav::JsonWriter::Null));
        QStringList sent;
        for (std::string frame = m_daemon.read(m_core); !frame.empty(); frame = m_daemon.read(m_core)) {
            const QString line = QString::fromStdString(frame);
            if (line.contains("testMarker")) return sent;
            if (!line.contains("requestList")) sent << line.section("json:", 1).trimmed();
        }
        ADD_FAILURE() << "the marker never came";
        return sent;
    }

    pav::test::TemporaryHome m_home;
    pav::test::ScriptedDaemon m_daemon;
    const pav::test::AssetDir m_assets{"libpav/assets"};
    QTemporaryDir m_shared;
    QTemporaryDir m_files;
    QSharedPointer<AllServices> m_services;
    int m_core = -1;
};

class TransferBubbleTest : public ScriptedCoreBubbleTest {
protected:
    void releaseHeld() override { m_list.reset(); }
    // The record as the core lists it: a finished received PDF unless fields say otherwise.
    QJsonObject transfer(const QJsonObject& fields) const {
        QJsonObject t{{"id", "f1"},
                      {"incoming", true},
                      {"status", "Done"},
                      {"abortReason", ""},
                      {"path", filePath("report.pdf")},
                      {"contentType", "application/pdf"},
                      {"description", ""},
                      {"userUri", "pavpim://user/id/b"},
                      {"totalSize", 3072},
                      {"currentSize", 3072},
                      {"suggestedFilename", "report.pdf"}};
        for (auto it = fields.begin(); it != fields.end(); ++it) t[it.key()] = it.value();
        return t;
    }
    // Lists the record and waits until the manager's live list holds it.
    void publish(const QJsonObject& fields) {
        const QJsonObject t = transfer(fields);
        // Held so that the manager keeps the list.
        if (!m_list) {
            m_list = m_services->pavServices()->transferManager()->fileTransfers();
            iface::testing::turnLoop();
        }
        deliverElement("fileTransfer", t, m_listed);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const pav::FileTransfer now =
                    m_services->pavServices()->transferManager()->fileTransfer(t["id"].toString());
                return now.status() == t["status"].toString() && now.path() == t["path"].toString() &&
                       now.contentType() == t["contentType"].toString() &&
                       now.currentSize() == t["currentSize"].toInt() &&
                       now.description() == t["description"].toString() &&
                       now.suggestedFilename() == t["suggestedFilename"].toString() &&
                       now.abortReason() == t["abortReason"].toString();
            },
            5000));
        iface::testing::turnLoop();
    }

    bool m_listed = false;
    QExplicitlySharedDataPointer<iface::ObservableListImpl<pav::FileTransfer>> m_list;
};

}  // namespace pavui::test

#endif
