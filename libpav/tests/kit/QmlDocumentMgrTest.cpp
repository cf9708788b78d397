// The document cache: one document per URL text, roots of the wanted kind or none (the wrong kind
// deleted), failed documents kept, uncached documents on request, and firstGet() once, before the
// first document is made.
#include "iface/tests/support.h"
#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/QmlDocument.h"
#include "testing/TestPaths.h"

#include <QtQml/qqml.h>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace pavui {
namespace {

using wm::rillwork::Dialog;
using wm::rillwork::Page;
using wm::rillwork::QmlDocument;
using wm::rillwork::Sheet;

// A QML object that counts its living instances; a page declaring one shows whether it still lives.
class Probe : public QObject {
    Q_OBJECT
public:
    explicit Probe(QObject* parent = nullptr) : QObject(parent) { ++st_alive; }
    ~Probe() override { --st_alive; }
    static inline int st_alive = 0;
};

void registerProbe(const char* module) { qmlRegisterType<Probe>(module, 1, 0, "Probe"); }

// Documents outside the asset folder, reached by file URL texts.
class TempDocuments {
public:
    QString write(const QString& name, const QByteArray& text) {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            ADD_FAILURE() << "cannot write " << name.toStdString();
        file.write(text);
        return QUrl::fromLocalFile(file.fileName()).toString();
    }

private:
    QTemporaryDir m_dir;
};

const QByteArray st_probePage =
    "import QtQml 2.0\nimport wm.rillwork 1.0\nimport pavtest 1.0\nPage { property QtObject probe: Probe {} }\n";

class QmlDocumentMgrTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        st_previousAssets = qgetenv("PAV_ASSET_DIR");
        qputenv("PAV_ASSET_DIR", QByteArray::fromStdString(pav::testing::sourceDir() + "/libpav/assets"));
        static const bool st_registered = (registerProbe("pavtest"), true);
        Q_UNUSED(st_registered);
    }
    static void TearDownTestSuite() { qputenv("PAV_ASSET_DIR", st_previousAssets); }

    QmlDocumentMgr* m_mgr = QmlDocumentMgr::instance();
    static inline QByteArray st_previousAssets;
};

TEST_F(QmlDocumentMgrTest, OneTextLoadsOneDocumentThatMakesDistinctRoots) {
    const QString url = "asset:///SetupIncompleteCard.qml";
    QSharedPointer<QmlDocument> document = m_mgr->get(url);
    ASSERT_FALSE(document->hasErrors());

    std::unique_ptr<Page> first(m_mgr->createRootObject<Page>(url));
    std::unique_ptr<Page> second(m_mgr->createRootObject<Page>(url));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->objectName(), "setupIncompleteCard");
    auto* exit = second->findChild<wm::rillwork::Button*>("Exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), "Exit");
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(m_mgr->get(url), document);

    // The text is the key: another text for the same file is another document.
    QSharedPointer<QmlDocument> other = m_mgr->get("asset:///./SetupIncompleteCard.qml");
    EXPECT_NE(other, document);
    EXPECT_FALSE(other->hasErrors());
}

TEST_F(QmlDocumentMgrTest, SheetsAndDialogsTakeTheGivenParent) {
    QObject owner;
    Sheet* sheet = m_mgr->createRootObject<Sheet>("asset:///GroupPasswordSheet.qml", &owner);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->parent(), &owner);
    ASSERT_NE(sheet->content(), nullptr);
    EXPECT_NE(sheet->content()->findChild<QObject*>("passwordContainer"), nullptr);

    Dialog* dialog = m_mgr->createRootObject<Dialog>("asset:///InformationDialog.qml", &owner);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parent(), &owner);
    EXPECT_EQ(dialog->property("actionLabel").toString(), "OK");
    for (const char* name : {"infoTitle", "infoContent", "okButtonLabel"})
        EXPECT_NE(dialog->findChild<QObject*>(name), nullptr) << name;
}

TEST_F(QmlDocumentMgrTest, ARootOfAnotherKindIsDeletedAndNullReturned) {
    TempDocuments files;
    const QString url = files.write("ProbePage.qml", st_probePage);
    QObject owner;
    EXPECT_EQ(m_mgr->createRootObject<Sheet>(url, &owner), nullptr);
    EXPECT_EQ(m_mgr->createRootObject<Dialog>(url), nullptr);
    EXPECT_EQ(Probe::st_alive, 0);
    EXPECT_TRUE(owner.children().isEmpty());

    std::unique_ptr<Page> page(m_mgr->createRootObject<Page>(url));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Probe::st_alive, 1);
    page.reset();
    EXPECT_EQ(Probe::st_alive, 0);
    EXPECT_EQ(m_mgr->createRootObject<Dialog>("asset:///SetupIncompleteCard.qml"), nullptr);
}

TEST_F(QmlDocumentMgrTest, AFailedDocumentStaysCachedAndIsNotRetried) {
    TempDocuments files;
    const QString url = files.write("Broken.qml", "import wm.rillwork 1.0\nPage {\n");
    iface::testing::LogCapture log;
    EXPECT_EQ(m_mgr->createRootObject<Page>(url), nullptr);
    EXPECT_TRUE(m_mgr->get(url)->hasErrors());
    EXPECT_EQ(log.count("cannot load"), 1);

    files.write("Broken.qml", "import wm.rillwork 1.0\nPage {}\n");
    EXPECT_EQ(m_mgr->createRootObject<Page>(url), nullptr);
    EXPECT_EQ(log.count("cannot load"), 1);
}

TEST_F(QmlDocumentMgrTest, CreateDocumentMakesANewLoadedDocumentEachTime) {
    QObject owner;
    QmlDocument* first = QmlDocumentMgr::createDocument("SetupIncompleteCard.qml", &owner);
    QmlDocument* second = QmlDocumentMgr::createDocument("SetupIncompleteCard.qml", &owner);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->parent(), &owner);
    EXPECT_EQ(first->source(), QUrl("asset:///SetupIncompleteCard.qml"));
    EXPECT_FALSE(first->hasErrors());
    EXPECT_NE(first, m_mgr->get("asset:///SetupIncompleteCard.qml").data());

    std::unique_ptr<QmlDocument> unowned(QmlDocumentMgr::createDocument("InformationDialog.qml"));
    EXPECT_EQ(unowned->parent(), nullptr);
    std::unique_ptr<Dialog> dialog(unowned->createRootObject<Dialog>());
    EXPECT_NE(dialog, nullptr);
}

// The first request of a process: these run in a fresh process each, the manager untouched.
class QmlDocumentMgrDeathTest : public QmlDocumentMgrTest {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    // Counts firstGet(); the first one registers the type the document needs, as the application
    // registers its own.
    static void countFirstGets(int* count) {
        QObject::connect(QmlDocumentMgr::instance(), &QmlDocumentMgr::firstGet, [count] {
            if (++*count == 1) registerProbe("pavfirst");
        });
    }
};

const QByteArray st_firstPage =
    "import QtQml 2.0\nimport wm.rillwork 1.0\nimport pavfirst 1.0\nPage { property QtObject probe: Probe {} }\n";

TEST_F(QmlDocumentMgrDeathTest, FirstGetComesOnceBeforeTheFirstDocument) {
    EXPECT_EXIT(
        {
            int count = 0;
            countFirstGets(&count);
            TempDocuments files;
            std::unique_ptr<Page> page(
                QmlDocumentMgr::instance()->createRootObject<Page>(files.write("First.qml", st_firstPage)));
            bool made = page != nullptr;
            QmlDocumentMgr::instance()->get("asset:///SetupIncompleteCard.qml");
            delete QmlDocumentMgr::createDocument("InformationDialog.qml");
            std::_Exit(made && count == 1 ? 0 : 10 + count);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(QmlDocumentMgrDeathTest, CreateDocumentIsAFirstRequestToo) {
    EXPECT_EXIT(
        {
            int count = 0;
            countFirstGets(&count);
            TempDocuments files;
            std::unique_ptr<QmlDocument> document(QmlDocumentMgr::createDocument("SetupIncompleteCard.qml"));
            int afterCreate = count;
            std::unique_ptr<Page> page(
                QmlDocumentMgr::instance()->createRootObject<Page>(files.write("First.qml", st_firstPage)));
            std::_Exit(afterCreate == 1 && count == 1 && page ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace pavui

#include "QmlDocumentMgrTest.moc"
