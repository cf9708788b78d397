// A node's translation and rotation move what it draws, where it is recorded and what a tap there
// reaches, while its layout stays: a pager's neighbours beside the page shown are not seen, one
// dragged half in is drawn where it went and cut by what holds it, a turned picture is drawn turned.
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/driver/Finger.h"
#include "platform/rillwork/driver/SceneInput.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/driver/tests/PageScene.h"
#include "platform/rillwork/tests/support.h"

#include <QBuffer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

std::string str(QRect const& rect) {
    return QString("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()).toStdString();
}

// The texts drawn, as the record has them, with the part of each the screen shows.
QStringList drawnTexts(SceneRenderer const& renderer) {
    QStringList texts;
    for (detail::DrawnItem const& item : renderer.items())
        if (item.kind == detail::DrawnItem::Text && !(item.ink & item.clip).isEmpty()) texts << item.shown;
    return texts;
}

// A pager as the picture viewer lays it out: three pages docked over each other in a holder 720
// wide, the previous and the next a page's width (and a gap) to either side of the one shown.
class SceneMovesTest : public wm::rillwork::tests::PageScene {
protected:
    void SetUp() override {
        PageScene::SetUp();
        auto* content = new Container;
        m_holder = new Container;
        m_holder->setLayout(new DockLayout);
        m_holder->setPreferredWidth(720);
        m_holder->setPreferredHeight(600);
        for (int i = 0; i < 3; ++i) {
            auto* page = new Container;
            page->setHorizontalAlignment(HorizontalAlignment::Fill);
            page->setVerticalAlignment(VerticalAlignment::Fill);
            auto* caption = new Label;
            caption->setText(QString("Picture %1 of 3").arg(i + 1));
            page->add(caption);
            auto* like = new Button;
            like->setText(QString("Like %1").arg(i + 1));
            page->add(like);
            m_holder->add(page);
            m_pages << page;
            m_likes << like;
        }
        content->add(m_holder);
        m_page->setContent(content);
        place(0);
    }

    // The pages where a drag of offset leaves them: the second shown, its neighbours beside it.
    void place(int offset) {
        for (int i = 0; i < 3; ++i) m_pages[i]->setTranslationX(float((i - 1) * 740 + offset));
    }

    Container* m_holder = nullptr;
    QList<Container*> m_pages;
    QList<Button*> m_likes;
    SceneRenderer m_renderer;
};

TEST_F(SceneMovesTest, APagersNeighboursBesideThePageShownAreNotDrawnNorReached) {
    m_renderer.render();
    EXPECT_EQ(drawnTexts(m_renderer).join(" | ").toStdString(), "Picture 2 of 3 | Like 2");
    EXPECT_TRUE(m_renderer.rectOf(m_pages[0]).isNull());
    EXPECT_TRUE(m_renderer.rectOf(m_likes[2]).isNull());
    EXPECT_EQ(m_renderer.rectOf(m_pages[1]), m_renderer.rectOf(m_holder));
    EXPECT_TRUE(m_renderer.faults().isEmpty()) << m_renderer.faults().join('\n').toStdString();

    // Each Like is pressed only as the page it is on is shown.
    for (int shown = 0; shown < 3; ++shown) {
        SCOPED_TRACE(shown);
        place((1 - shown) * 740);
        SceneInput input;
        user::Finger finger(input);
        QList<QSignalSpy*> spies;
        for (Button* like : m_likes) spies << new QSignalSpy(like, &Button::clicked);
        for (int i = 0; i < 3; ++i) {
            QString const error = finger.tap(m_likes[i]);
            EXPECT_EQ(error.isEmpty(), i == shown) << error.toStdString();
        }
        for (int i = 0; i < 3; ++i) EXPECT_EQ(spies[i]->size(), i == shown ? 1 : 0) << i;
        qDeleteAll(spies);
        EXPECT_TRUE(finger.renderer().faults().isEmpty()) << finger.renderer().faults().join('\n').toStdString();
    }
}

TEST_F(SceneMovesTest, APageDraggedHalfInIsDrawnWhereItWentCutByItsHolder) {
    place(-400);
    m_renderer.render();
    QRect const holder = m_renderer.rectOf(m_holder);
    QRect const next = m_renderer.rectOf(m_pages[2]);
    EXPECT_EQ(str(next), str(holder.translated(340, 0)));
    EXPECT_EQ(str(m_renderer.rectOf(m_pages[1])), str(holder.translated(-400, 0)));
    EXPECT_TRUE(m_renderer.rectOf(m_pages[0]).isNull());
    // The next page's button is pressed where it is drawn, not where its layout put it.
    QRect const like = m_renderer.rectOf(m_likes[2]);
    ASSERT_FALSE(like.isNull());
    EXPECT_EQ(like.left(), m_renderer.rectOf(m_likes[1]).left() + 740);
    QPoint const inside(like.left() + 20, like.center().y());
    EXPECT_EQ(SceneInput::targetAt(m_renderer, inside), m_likes[2]);
    // Its layout place, the holder's left, holds the shown page's button moved left out of view.
    EXPECT_EQ(SceneInput::targetAt(m_renderer, QPoint(holder.left() + 20, like.center().y())), nullptr);
    // The holder cuts what goes past its edge.
    for (detail::DrawnItem const& item : m_renderer.items()) {
        if (item.node == m_likes[2]) {
            EXPECT_LE((item.rect & item.clip).right(), holder.right());
        }
    }
}

TEST_F(SceneMovesTest, ATurnedPictureIsDrawnTurnedAboutItsCentre) {
    // 60 × 20, its left half red, its right half blue: turned a quarter clockwise, red on top.
    QImage picture(60, 20, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) picture.setPixel(x, y, qRgb(255, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    auto* content = new Container;
    auto* view = new ImageView;
    view->setImage(Image(bytes));
    view->setPreferredWidth(300);
    view->setPreferredHeight(100);
    view->setScalingMethod(ScalingMethod::Fill);
    view->setRotationZ(90);
    view->setTopMargin(300);
    content->add(view);
    m_page->setContent(content);

    QImage const drawn = m_renderer.render();
    QRect const at = m_renderer.rectOf(view);
    EXPECT_EQ(at.size(), QSize(100, 300)) << str(at);
    QPoint const centre = at.center();
    EXPECT_EQ(QColor(drawn.pixel(centre.x(), at.top() + 20)), QColor(Qt::red));
    EXPECT_EQ(QColor(drawn.pixel(centre.x(), at.bottom() - 20)), QColor(Qt::blue));
    // Turned half round, red goes right.
    view->setRotationZ(180);
    QImage const turned = m_renderer.render();
    QRect const half = m_renderer.rectOf(view);
    EXPECT_EQ(half.size(), QSize(300, 100)) << str(half);
    EXPECT_EQ(QColor(turned.pixel(half.right() - 20, half.center().y())), QColor(Qt::red));
}

}  // namespace
