// Screens with a planted fault each (controls that overlap, a text cut, a text off the screen, a
// text showing markup, a crossed box where the image's file exists, a list row drawing none of its
// data's text): the renderer names the fault and the control, and scripts/check-screens fails on
// their pictures naming the screen; a sound screen passes.
#include "platform/rillwork/driver/SceneRenderer.h"

#include "platform/rillwork/Application.h"
#include "platform/rillwork/ArrayDataModel.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/tests/support.h"
#include "testing/TestPaths.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

Label* label(QString const& name, QString const& text) {
    auto* made = new Label;
    made->setObjectName(name);
    made->setText(text);
    return made;
}

struct Planted {
    char const* name;
    // Fills the page's container.
    std::function<void(Container*)> plant;
    // What the fault's line starts with and the control it names.
    char const* fault;
    char const* control;
};

std::vector<Planted> const& planted() {
    static std::vector<Planted> const st_cases{
        {"overlap",
         [](Container* page) {
             page->add(label("first", "First line"));
             Label* second = label("second", "Second line");
             second->setTopMargin(-24);
             page->add(second);
         },
         "overlap: ", "Label \"second\""},
        {"cut",
         [](Container* page) {
             auto* strip = new Container;
             strip->setPreferredHeight(16);
             strip->add(label("squeezed", "Squeezed into a strip"));
             page->add(strip);
         },
         "cut: ", "Label \"squeezed\""},
        {"offscreen",
         [](Container* page) {
             auto* row = new Container;
             auto* layout = new StackLayout;
             layout->setOrientation(LayoutOrientation::LeftToRight);
             row->setLayout(layout);
             auto* spacer = new Container;
             spacer->setPreferredWidth(600);
             row->add(spacer);
             Label* wide = label("wide", "Runs off the right edge");
             wide->setPreferredWidth(400);
             row->add(wide);
             page->add(row);
         },
         "off screen: ", "Label \"wide\""},
        {"markup",
         [](Container* page) {
             Label* raw = label("raw", "<b>3e23e816</b> is now a contact.");
             raw->setTextFormat(TextFormat::Plain);
             page->add(raw);
         },
         "markup: ", "Label \"raw\""},
        {"placeholder",
         [](Container* page) {
             tests::writeAsset("images/broken.png", "not a picture");
             auto* view = new ImageView;
             view->setObjectName("avatar");
             view->setImageSource(QUrl("asset:///images/broken.png"));
             page->add(view);
         },
         "placeholder: ", "ImageView \"avatar\""},
        {"blank-row",
         [](Container* page) {
             // The default row reads only "title": this row's data has texts it never draws.
             auto* list = new ListView;
             list->setObjectName("lists");
             auto* model = new ArrayDataModel(list);
             model->append(QVariantMap{{"name", "Picnic"}, {"numberOfItems", "3"}});
             list->setDataModel(model);
             page->add(list);
         },
         "blank row: ", "\"Picnic\""},
    };
    return st_cases;
}

class SceneFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pane = new NavigationPane;
        auto* page = new Page;
        m_content = new Container;
        page->setContent(m_content);
        m_pane->push(page);
        Application::instance()->setScene(m_pane);
    }
    void TearDown() override {
        Application::instance()->setScene(nullptr);
        delete m_pane;
    }
    // A sound screen: texts one under another, nothing cut.
    void sound() {
        m_content->add(label("title", "Recent chats"));
        m_content->add(label("line", "Bea: see you at the lake"));
    }

    NavigationPane* m_pane = nullptr;
    Container* m_content = nullptr;
    SceneRenderer m_renderer;
};

TEST_F(SceneFaultsTest, ASoundScreenHasNoFault) {
    sound();
    m_renderer.render();
    EXPECT_EQ(m_renderer.faults(), QStringList());
}

TEST_F(SceneFaultsTest, EachPlantedFaultIsNamedWithItsControl) {
    for (Planted const& fault : planted()) {
        SCOPED_TRACE(fault.name);
        m_content->removeAll();
        sound();
        fault.plant(m_content);
        m_renderer.render();
        QStringList const faults = m_renderer.faults();
        ASSERT_FALSE(faults.isEmpty());
        bool named = false;
        for (QString const& line : faults)
            named = named || (line.startsWith(fault.fault) && line.contains(fault.control));
        EXPECT_TRUE(named) << faults.join('\n').toStdString();
        // The sound part of the screen is not blamed.
        for (QString const& line : faults) EXPECT_FALSE(line.contains("\"title\"")) << line.toStdString();
    }
}

// Rows that draw their data's text, and rows whose data holds only addresses, are no blank rows.
TEST_F(SceneFaultsTest, RowsShowingTheirTextOrHoldingOnlyAddressesAreNotBlank) {
    auto* list = new ListView;
    auto* model = new ArrayDataModel(list);
    model->append(QVariantMap{{"title", "Picnic"}, {"uri", "tuqpim://groupList/1-Picnic"}});
    model->append(QVariantMap{{"uri", "tuqpim://groupList/1-Chores"}, {"path", "/tmp/x.png"}, {"done", true}});
    list->setDataModel(model);
    m_content->add(list);
    m_renderer.render();
    EXPECT_TRUE(m_renderer.faults().isEmpty()) << m_renderer.faults().join('\n').toStdString();
}

TEST_F(SceneFaultsTest, WhatScrolledUnderTheTitleBarOverlapsNothing) {
    auto* page = qobject_cast<Page*>(m_pane->top());
    ASSERT_NE(page, nullptr);
    auto* title = new TitleBar;
    title->setTitle("Bea, Cal, Dee and Eve: the lake");
    page->setTitleBar(title);
    // A list scrolled to its end: its first shown row is cut by the title bar, its texts hidden.
    auto* list = new ListView;
    auto* model = new ArrayDataModel(list);
    for (int i = 0; i < 30; ++i) model->append(QString("Message number %1").arg(i));
    list->setDataModel(model);
    list->scrollToPosition(ScrollPosition::End);
    page->setContent(list);
    m_renderer.render();
    EXPECT_TRUE(m_renderer.faults().isEmpty()) << m_renderer.faults().join('\n').toStdString();
}

// scripts/check-screens on a folder of pictures: its exit status and what it printed.
QPair<int, QString> checkScreens(QString const& folder) {
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(QString::fromStdString(pav::testing::sourceDir() + "/scripts/check-screens"), {"--pictures", folder});
    if (!check.waitForFinished(-1)) return {-1, check.errorString()};
    return {check.exitCode(), QString::fromUtf8(check.readAll())};
}

TEST_F(SceneFaultsTest, CheckScreensFailsOnEachPlantedScreenNamingItAndPassesASoundOne) {
    QTemporaryDir sound;
    QTemporaryDir faulty;
    m_content->removeAll();
    this->sound();
    ASSERT_EQ(m_renderer.save(QDir(sound.path()).filePath("01-sound.png")), "");
    auto const passed = checkScreens(sound.path());
    EXPECT_EQ(passed.first, 0) << passed.second.toStdString();

    int index = 1;
    for (Planted const& fault : planted()) {
        m_content->removeAll();
        this->sound();
        fault.plant(m_content);
        QString const file = QString("%1-%2.png").arg(index++, 2, 10, QChar('0')).arg(fault.name);
        ASSERT_EQ(m_renderer.save(QDir(faulty.path()).filePath(file)), "");
    }
    auto const failed = checkScreens(faulty.path());
    EXPECT_EQ(failed.first, 1) << failed.second.toStdString();
    index = 1;
    for (Planted const& fault : planted()) {
        QString const file = QString("%1-%2.png").arg(index++, 2, 10, QChar('0')).arg(fault.name);
        bool named = false;
        for (QString const& line : failed.second.split('\n'))
            named = named || (line.contains(file + ": " + fault.fault) && line.contains(fault.control));
        EXPECT_TRUE(named) << file.toStdString() << " in\n" << failed.second.toStdString();
    }
}

}  // namespace
