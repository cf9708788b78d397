// The driver's answers through a real zeld, read as its readers read them: an answer of any size
// arrives whole, whether its scene fits one object or must go in parts (a page of 70 KiB of texts,
// a clipboard of 1 MB), and each answers its own command.
#include "platform/pps/client.h"
#include "platform/pps/parts.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/driver/UiDriver.h"
#include "platform/system/Clipboard.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "platform/zeld/tests/RawPeer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

struct Answer {
    std::string result;
    QJsonObject scene;
    std::size_t parts = 0;
    // The answer object's whole text.
    std::size_t size = 0;
};

// The answer to the command of that id, read as a reader does while the driver's loop runs.
bool answer(pav::testing::ZeldProcess const& zeld, std::string const& id, Answer* got) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        pav::testing::RawPeer reader(UiDriver::scenePath, O_RDONLY);
        std::string const text = reader.read();
        std::string seq, name, parts, json;
        if (!zel::pps::attributeOf(text, "id", &name) || name != id) continue;
        zel::pps::attributeOf(text, "seq", &seq);
        zel::pps::attributeOf(text, "parts", &parts);
        zel::pps::attributeOf(text, "result", &got->result);
        got->parts = parts.empty() ? 0 : std::stoul(parts);
        got->size = text.size();
        if (got->parts == 0 ? !zel::pps::attributeOf(text, "scene", &json)
                            : !zel::pps::readParts(zeld.folder(), UiDriver::scenePath, seq, got->parts, &json))
            continue;
        got->scene = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
        return true;
    }
    return false;
}

// A page of one label, served by a driver through a zeld of its own.
class UiDriverAnswersTest : public ::testing::Test {
protected:
    UiDriverAnswersTest() {
        auto* content = new Container;
        content->add(m_label);
        m_page->setContent(content);
        Application::instance()->setScene(m_page);
    }
    ~UiDriverAnswersTest() override {
        Application::instance()->setScene(nullptr);
        delete m_page;
        wm::system::Clipboard().clear();
    }
    // The answer to a dump, the label showing the text.
    Answer dump(QString const& shown) {
        m_label->setText(shown);
        std::string const name = "a" + std::to_string(++m_id);
        Answer got;
        EXPECT_TRUE(m_control.write("id::" + name + "\ncmd::dump\n"));
        EXPECT_TRUE(answer(m_zeld, name, &got)) << "no answer to " << name;
        return got;
    }

    pav::testing::ZeldProcess m_zeld;
    Page* m_page = new Page;
    Label* m_label = new Label;
    UiDriver m_driver;
    pav::testing::RawPeer m_control{UiDriver::controlPath, O_WRONLY};
    int m_id = 0;
};

TEST_F(UiDriverAnswersTest, AnAnswerOfAnySizeArrivesWholeInOneObjectOrInParts) {
    ASSERT_TRUE(m_control.ok());
    // A page text and a clipboard of several bytes a character, that no part may cut.
    QString const page70 = QString("Löwe im Hafen ").repeated(6000).left(70 * 1024);
    QByteArray const clip = QString("Zel 🐟 ").repeated(150000).toUtf8().left(1024 * 1024 - 2);
    struct Case {
        QString shown;
        QByteArray clipboard;
        bool inParts;
    } const cases[] = {{"A short page", "", false}, {page70, "", true}, {"", clip, true}, {"Short again", "", false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(m_id);
        wm::system::Clipboard().insert("text/plain", c.clipboard);
        Answer const got = dump(c.shown);
        EXPECT_EQ("ok", got.result);
        EXPECT_EQ(c.inParts, got.parts > 0) << got.parts;
        QJsonArray const pages = got.scene["panes"].toArray()[0].toObject()["pages"].toArray();
        ASSERT_EQ(1, pages.size());
        QJsonArray const texts = pages[0].toObject()["texts"].toArray();
        EXPECT_EQ(c.shown.isEmpty() ? QJsonArray() : QJsonArray{c.shown}, texts);
        EXPECT_TRUE(got.scene["clipboard"].toString().toUtf8() == c.clipboard)
            << got.scene["clipboard"].toString().size() << " characters of the clipboard arrived";
    }
}

// zeld keeps the whole object, its name line and every attribute, within its largest frame: an
// answer that fills it to the byte is one object, a byte more goes in parts, and both arrive.
TEST_F(UiDriverAnswersTest, AnAnswerAtTheObjectsLimitIsOneObjectAndAByteMoreGoesInParts) {
    ASSERT_TRUE(m_control.ok());
    std::size_t const small = dump("x").size;
    ASSERT_GT(small, 0u);
    std::size_t const limit = zel::pps::maxFrameSize;
    for (std::size_t total : {limit - 1, limit, limit + 1}) {
        SCOPED_TRACE(total);
        QString const shown(int(1 + total - small), 'y');
        Answer const got = dump(shown);
        EXPECT_EQ(total > limit, got.parts > 0);
        if (got.parts == 0) {
            EXPECT_EQ(total, got.size);
        }
        QJsonArray const pages = got.scene["panes"].toArray()[0].toObject()["pages"].toArray();
        EXPECT_EQ(QJsonArray{shown}, pages[0].toObject()["texts"].toArray());
    }
}

}  // namespace
