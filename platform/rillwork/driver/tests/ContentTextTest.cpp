// What a text's content flags show: emoticon codes standing alone as their faces, addresses as
// links a tap opens (an invocation of the address), and neither where the flags turn them off.
#include "platform/rillwork/driver/detail/ContentText.h"

#include "platform/rillwork/ArrayDataModel.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/driver/SceneInput.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/driver/tests/LabelRows.h"
#include "platform/rillwork/driver/tests/PageScene.h"
#include "platform/rillwork/tests/support.h"
#include "platform/system/InvokeManager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

TEST(ContentTextTest, EmoticonCodesStandingAloneShowTheirFaces) {
    struct Case {
        char const* text;
        char const* shown;
    } const cases[] = {
        {"Hi :)", "Hi \u263A"},
        {":-) and ;) and :D", "\u263A and \U0001F609 and \U0001F600"},
        {"O:) not :) here", "\U0001F607 not \u263A here"},
        {"<3 </3 (y)", "\u2665 </3 (y)"},
        {"http://x.org/a:)b and 12:30", "http://x.org/a:)b and 12:30"},
        {"no codes", "no codes"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(detail::withEmoticons(QString::fromUtf8(c.text)).toStdString(), c.shown) << c.text;
}

TEST(ContentTextTest, AddressesAreLinksToWhatTheyName) {
    struct Case {
        char const* text;
        char const* links;
    } const cases[] = {
        {"see https://example.com/a?b=1, then", "https://example.com/a?b=1"},
        {"www.lake.org.", "http://www.lake.org"},
        {"mail bea@example.com or call +44 20 7946 0958!", "mailto:bea@example.com tel:+442079460958"},
        {"at 12:30 on 3 May, 2 of 3", ""},
    };
    for (Case const& c : cases) {
        QStringList links;
        for (detail::TextLink const& link : detail::linksIn(QString::fromUtf8(c.text))) links << link.target.toString();
        EXPECT_EQ(links.join(' ').toStdString(), c.links) << c.text;
    }
    EXPECT_TRUE(detail::showsActiveText(TextContentFlag::ActiveText | TextContentFlag::Emoticons));
    EXPECT_FALSE(detail::showsActiveText(TextContentFlag::ActiveTextOff | TextContentFlag::Emoticons));
    EXPECT_TRUE(detail::showsEmoticons(TextContentFlag::ActiveTextOff | TextContentFlag::Emoticons));
    EXPECT_FALSE(detail::showsEmoticons(TextContentFlag::ActiveText));
}

// What a text shows is worked out once and kept: asked again, with the same flags, it is the same;
// the flags each have their own, and so does every text (one of the same length too); more texts
// than are kept leave the first to be worked out again.
TEST(ContentTextTest, WhatATextShowsIsKeptForItsTextAndFlags) {
    int const both = TextContentFlag::Emoticons | TextContentFlag::ActiveText;
    struct Case {
        char const* text;
        int flags;
        char const* shown;
        bool rich;
    } const cases[] = {
        {"Hi :) www.lake.org", both, "Hi \u263A <a href=\"http://www.lake.org\">www.lake.org</a>", true},
        {"Hi :) www.lake.org", TextContentFlag::Emoticons, "Hi \u263A www.lake.org", false},
        {"Hi :) www.lake.org", TextContentFlag::ActiveText, "Hi :) <a href=\"http://www.lake.org\">www.lake.org</a>",
         true},
        {"Hi :)", both | TextContentFlag::EmoticonsOff, "Hi :)", false},
        {"Hi :(", both, "Hi \u2639", false},
        // Of one length and with the same flags as the one before: each shows its own faces.
        {"Hi :)", both, "Hi \u263A", false},
        {"Hi :(", both, "Hi \u2639", false},
        {"Hi ;)", both, "Hi \U0001F609", false},
    };
    for (int round = 0; round < 2; ++round) {
        for (Case const& c : cases) {
            detail::ShownContent const shown = detail::shownContent(QString::fromUtf8(c.text), c.flags);
            EXPECT_EQ(shown.text.toStdString(), c.shown) << c.text << " " << c.flags;
            EXPECT_EQ(shown.rich, c.rich) << c.text << " " << c.flags;
        }
        // Many other texts in between: the first ones go and are worked out again.
        for (int i = 0; i < 1000; ++i) detail::shownContent(QString("text %1 :)").arg(i), both);
    }
}

class ContentTextScene : public wm::rillwork::tests::PageScene {
protected:
    SceneRenderer m_renderer;
};

// In a row as a chat's bubble: the link is drawn as one and a tap opens it; the rest of the row is
// the row's.
TEST_F(ContentTextScene, ALinkInARowIsOpenedByATapOnItAndTheRowByATapBesideIt) {
    auto* list = new ListView;
    list->setListItemProvider(new tests::LabelRows([](Container*, Label* text) {
        text->setMultiline(true);
        text->content()->setFlags(TextContentFlag::ActiveText | TextContentFlag::Emoticons);
    }));
    auto* model = new ArrayDataModel(list);
    model->append(QVariantList{"Look :) at https://example.com/lake then call", "Plain"});
    list->setDataModel(model);
    m_page->setContent(list);
    m_renderer.render();
    EXPECT_TRUE(m_renderer.faults().isEmpty()) << m_renderer.faults().join('\n').toStdString();
    QRect link;
    QString shown;
    for (detail::DrawnItem const& item : m_renderer.items()) {
        if (item.link.isValid()) link = item.rect;
        if (item.kind == detail::DrawnItem::Text && item.node == list->rowAt({0})->findChild<Label*>("text"))
            shown = item.shown;
    }
    EXPECT_EQ(shown.toStdString(), "Look \u263A at https://example.com/lake then call");
    ASSERT_FALSE(link.isNull());
    int const before = int(wm::system::InvokeManager::invocations().size());
    QSignalSpy triggered(list, &ListView::triggered);
    SceneInput input;
    EXPECT_TRUE(input.tap(m_renderer, link.center()));
    ASSERT_EQ(wm::system::InvokeManager::invocations().size(), before + 1);
    EXPECT_EQ(wm::system::InvokeManager::invocations().last().uri(), QUrl("https://example.com/lake"));
    EXPECT_EQ(wm::system::InvokeManager::invocations().last().action(), "wm.action.OPEN");
    EXPECT_EQ(triggered.size(), 0);
    QRect const row = m_renderer.rectOf(list->rowAt({0}));
    EXPECT_TRUE(input.tap(m_renderer, QPoint(row.left() + 20, row.center().y())));
    EXPECT_EQ(triggered.size(), 1);
    EXPECT_EQ(wm::system::InvokeManager::invocations().size(), before + 1);
    tests::nextTurn();
}

}  // namespace
