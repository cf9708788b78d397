#include "platform/rillwork/driver/SceneRenderer.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/ArrayDataModel.h"
#include "platform/rillwork/AssetResolver.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/VirtualKeyboard.h"
#include "platform/rillwork/driver/SceneInput.h"
#include "platform/rillwork/driver/UiDriver.h"
#include "platform/rillwork/driver/detail/ScenePainter.h"
#include "platform/rillwork/multimedia/Camera.h"
#include "platform/rillwork/multimedia/QrCode.h"
#include "platform/rillwork/tests/support.h"
#include "platform/system/SystemToast.h"
#include "platform/wm/nfx.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

// Pixels of the rectangle that are not the frame's background.
int inked(QImage const& image, QRect const& rect) {
    int count = 0;
    QRect const inside = rect & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixel(x, y) != SceneRenderer::background) ++count;
    return count;
}

std::string str(QRect const& rect) {
    return QString("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()).toStdString();
}

// A page as the application shows it: a label, a button, a three-row list and a text field.
class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pane = new NavigationPane;
        auto* page = new Page;
        auto* content = new Container;
        content->setLayout(new StackLayout(content));
        m_label = new Label;
        m_label->setText("Recent chats");
        content->add(m_label);
        m_button = new Button;
        m_button->setText("Start chat");
        content->add(m_button);
        m_list = new ListView;
        auto* model = new ArrayDataModel(m_list);
        model->append(QVariantList{"Alice", "Bob", "Carol"});
        m_list->setDataModel(model);
        content->add(m_list);
        m_field = new TextField;
        m_field->setText("hello there");
        content->add(m_field);
        page->setContent(content);
        m_pane->push(page);
        Application::instance()->setScene(m_pane);
    }
    void TearDown() override {
        Application::instance()->setScene(nullptr);
        delete m_pane;
    }

    SceneRenderer m_renderer;
    NavigationPane* m_pane = nullptr;
    Label* m_label = nullptr;
    Button* m_button = nullptr;
    ListView* m_list = nullptr;
    TextField* m_field = nullptr;
};

TEST_F(SceneRendererTest, EachControlIsDrawnInsideTheRectangleLaidOutForIt) {
    QImage const image = m_renderer.render();
    ASSERT_EQ(image.size(), QSize(SceneRenderer::frameWidth, SceneRenderer::frameHeight));
    QRect const frame = image.rect();
    QList<QPair<char const*, QObject*>> const controls{
        {"label", m_label}, {"button", m_button}, {"list", m_list}, {"field", m_field}};
    QRect above;
    for (auto const& [name, control] : controls) {
        QRect const rect = m_renderer.rectOf(control);
        ASSERT_FALSE(rect.isEmpty()) << name;
        EXPECT_TRUE(frame.contains(rect)) << name << " at " << str(rect);
        EXPECT_GT(inked(image, rect), 0) << name << " at " << str(rect);
        // Stacked top to bottom in the order added.
        if (!above.isNull()) {
            EXPECT_GT(rect.top(), above.bottom()) << name << " at " << str(rect);
        }
        above = rect;
    }
    // Nothing is drawn below the last control, inside the outline of the page's container.
    QRect below = m_renderer.rectOf(m_pane->top()->content()).adjusted(1, 1, -1, -1);
    below.setTop(above.bottom() + 1);
    EXPECT_EQ(inked(image, below), 0) << str(below);

    ASSERT_EQ(m_renderer.drawnRows(m_list), 3);
    QRect previous;
    for (int i = 0; i < 3; ++i) {
        QRect const row = m_renderer.rectOf(m_list->rowAt({i}));
        EXPECT_TRUE(m_renderer.rectOf(m_list).contains(row)) << i << " at " << str(row);
        EXPECT_GT(inked(image, row.adjusted(0, 0, 0, -2)), 0) << i;
        if (i > 0) {
            EXPECT_GT(row.top(), previous.bottom()) << i;
        }
        previous = row;
    }
}

// A title bar shows as its visibility says: above the content, not at all, or over the content,
// which then starts at the page's top and is not seen under the bar.
TEST_F(SceneRendererTest, ATitleBarShowsAsItsVisibilitySays) {
    auto* bar = new TitleBar;
    bar->setTitle("Pick a group");
    Page* page = m_pane->top();
    page->setTitleBar(bar);
    m_field->setHintText("Message");
    struct Case {
        int visibility;
        bool drawn;
        int contentTop;
    } const cases[] = {
        {ChromeVisibility::Default, true, 88},
        {ChromeVisibility::Visible, true, 88},
        {ChromeVisibility::Hidden, false, 0},
        {ChromeVisibility::Overlay, true, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.visibility);
        bar->setVisibility(c.visibility);
        m_renderer.render();
        EXPECT_EQ(m_renderer.rectOf(bar).isNull(), !c.drawn);
        EXPECT_EQ(m_renderer.rectOf(page->content()).top(), c.contentTop);
        EXPECT_TRUE(m_renderer.faults().isEmpty()) << m_renderer.faults().join('\n').toStdString();
        // The label at the content's top is seen, but under a bar over the content.
        bool labelSeen = false;
        for (detail::DrawnItem const& item : m_renderer.items())
            if (item.node == m_label && item.kind == detail::DrawnItem::Text && !(item.ink & item.clip).isEmpty())
                labelSeen = true;
        EXPECT_EQ(labelSeen, c.visibility != ChromeVisibility::Overlay);
    }
}

// While the virtual keyboard shows, it lies over the frame's bottom and takes the taps there; a page
// that keeps its size is covered by it, one that makes room for it is drawn above it.
TEST_F(SceneRendererTest, ThePageMakesRoomForTheKeyboardOrGoesUnderIt) {
    nfx_initialize(0);
    virtualkeyboard_request_events(0);
    int const keyboard = 400;
    wm::AbstractNfxEventHandler::postEvent(virtualkeyboard_get_domain(), VIRTUALKEYBOARD_EVENT_VISIBLE, keyboard);
    m_field->setHintText("Message");
    Page* page = m_pane->top();
    for (int behaviour : {int(PageResizeBehavior::None), int(PageResizeBehavior::Resize)}) {
        SCOPED_TRACE(behaviour);
        page->setResizeBehavior(behaviour);
        QImage const picture = m_renderer.render();
        QRect const field = m_renderer.rectOf(m_field);
        bool const room = behaviour == PageResizeBehavior::Resize;
        EXPECT_EQ(m_renderer.rectOf(page).bottom(),
                  room ? SceneRenderer::frameHeight - keyboard - 1 : SceneRenderer::frameHeight - 1);
        EXPECT_EQ(field.bottom() < SceneRenderer::frameHeight - keyboard, room) << str(field);
        EXPECT_EQ(SceneInput::targetAt(m_renderer, field.center()), room ? m_field : nullptr);
        // The keyboard's own colour at the frame's bottom.
        EXPECT_EQ(QColor(picture.pixel(4, SceneRenderer::frameHeight - 2)), detail::look::bar);
    }
    wm::AbstractNfxEventHandler::postEvent(virtualkeyboard_get_domain(), VIRTUALKEYBOARD_EVENT_HIDDEN);
    m_renderer.render();
    EXPECT_EQ(SceneInput::targetAt(m_renderer, m_renderer.rectOf(m_field).center()), m_field);
    virtualkeyboard_stop_events(0);
    nfx_shutdown();
}

// A focused field brings the keyboard up on the next turn; the page it came up for is laid out as
// its resize behaviour said then: above the keyboard, or under it, its content moved up as far as
// the field needs to show above it. A field being typed that still does not show whole is a fault.
TEST_F(SceneRendererTest, TheKeyboardComesUpForTheFocusedFieldThatItMustNotCover) {
    Page* page = m_pane->top();
    struct Case {
        int behaviour;
        float fieldHeight;
        bool seen;
    } const cases[] = {{PageResizeBehavior::Resize, 0, true},
                       {PageResizeBehavior::None, 0, true},
                       // Taller than the room the keyboard leaves: it can't all show.
                       {PageResizeBehavior::None, 900, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.behaviour);
        page->setResizeBehavior(c.behaviour);
        m_field->setMinHeight(c.fieldHeight);
        m_field->requestFocus();
        tests::nextTurn();
        QImage const picture = m_renderer.render();
        QRect const keyboard = m_renderer.keyboardArea();
        EXPECT_EQ(keyboard.height(), VirtualKeyboard::portraitHeight);
        EXPECT_EQ(QColor(picture.pixel(2, SceneRenderer::frameHeight - 2)), detail::look::bar);
        QRect const field = m_renderer.rectOf(m_field);
        QStringList const under = m_renderer.faults().filter("under the keyboard");
        if (c.seen) {
            EXPECT_LT(field.bottom(), keyboard.top());
            EXPECT_TRUE(under.isEmpty()) << under.join('\n').toStdString();
            // Kept its size, the page's content went up under its top; made room for, it did not.
            EXPECT_EQ(m_renderer.rectOf(page).top(), 0);
            EXPECT_EQ(m_renderer.rectOf(page->content()).top() < 0, c.behaviour == PageResizeBehavior::None);
        } else {
            ASSERT_EQ(under.size(), 1) << m_renderer.faults().join('\n').toStdString();
            EXPECT_TRUE(under.first().startsWith("under the keyboard: TextField")) << under.first().toStdString();
        }
        m_field->loseFocus();
        tests::nextTurn();
        m_renderer.render();
        EXPECT_TRUE(m_renderer.keyboardArea().isEmpty());
        EXPECT_EQ(m_renderer.rectOf(page->content()).top(), 0);
        EXPECT_TRUE(m_renderer.faults().filter("under the keyboard").isEmpty());
    }
    m_field->setMinHeight(0);
}

// A dialog's field is typed above the keyboard: the dialog moves into the room it leaves.
TEST_F(SceneRendererTest, ADialogSitsAboveTheKeyboard) {
    Dialog dialog;
    auto* content = new Container;
    content->setLayout(new StackLayout(content));
    for (int i = 0; i < 6; ++i) {
        auto* label = new Label;
        label->setText(QString("Line %1").arg(i));
        content->add(label);
    }
    auto* field = new TextField;
    field->setHintText("Name");
    content->add(field);
    dialog.setContent(content);
    dialog.open();
    field->requestFocus();
    tests::nextTurn();
    m_renderer.render();
    QRect const keyboard = m_renderer.keyboardArea();
    ASSERT_FALSE(keyboard.isEmpty());
    EXPECT_LT(m_renderer.rectOf(&dialog).bottom(), keyboard.top());
    EXPECT_TRUE(m_renderer.faults().filter("under the keyboard").isEmpty())
        << m_renderer.faults().join('\n').toStdString();
    dialog.close();
    tests::nextTurn();
}

// Emoji the text face has no glyph for come in colour from the emoji face (the box a missing glyph
// leaves is grey); Arabic and Hebrew are drawn too.
TEST_F(SceneRendererTest, EmojiAreDrawnInColour) {
    auto const colourful = [](QImage const& image, QRect const& rect) {
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) count += QColor(image.pixel(x, y)).hsvSaturation() > 120;
        return count;
    };
    struct Case {
        char const* text;
        bool colour;
    } const cases[] = {{"🎉🐢🇩🇪👍🏽", true}, {"مرحبا שלום", false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        m_label->setText(QString::fromUtf8(c.text));
        QImage const picture = m_renderer.render();
        QRect const label = m_renderer.rectOf(m_label);
        EXPECT_EQ(colourful(picture, label) > 40, c.colour);
        EXPECT_GT(inked(picture, label), 100);
    }
}

// An emoji sequence is drawn whole, in colour and one picture wide, wherever a text is drawn: on a
// label's line, in a wrapped text, in a rich text and in a field. The sequences joined by joiners
// (a rower, a runner, the rainbow flag), the ones that are pictures by their selector (a heart),
// those that are pictures by default, a skin tone, a flag and a keycap.
TEST_F(SceneRendererTest, EmojiSequencesAreDrawnWholeInColour) {
    // What the text added to the picture without it: where, and how much of it in colour.
    auto const ink = [](QImage const& image, QImage const& without, QRect const& rect) {
        QRect drawn;
        int colour = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                if (image.pixel(x, y) == without.pixel(x, y)) continue;
                drawn |= QRect(x, y, 1, 1);
                colour += QColor(image.pixel(x, y)).hsvSaturation() > 100;
            }
        return qMakePair(drawn, colour);
    };
    char const* const sequences[] = {
        "🚣‍♀️", "🏃‍♂️", "🏳️‍🌈", "❤️", "😀", "👍🏽", "🇩🇪", "1️⃣", "👩‍🚒"};
    struct Place {
        char const* name;
        // Shows the text where it is drawn; the control that draws it.
        std::function<Control*(QString const&)> show;
    } const places[] = {
        {"a line",
         [&](QString const& text) {
             m_label->setMultiline(false);
             m_label->setTextFormat(TextFormat::Plain);
             m_label->setText(text);
             return static_cast<Control*>(m_label);
         }},
        {"a wrapped text",
         [&](QString const& text) {
             m_label->setMultiline(true);
             m_label->setText(text);
             return static_cast<Control*>(m_label);
         }},
        {"a rich text",
         [&](QString const& text) {
             m_label->setMultiline(false);
             m_label->setTextFormat(TextFormat::Html);
             m_label->setText(text.isEmpty() ? text : "<b>" + text + "</b>");
             return static_cast<Control*>(m_label);
         }},
        {"a field",
         [&](QString const& text) {
             m_field->setText(text);
             return static_cast<Control*>(m_field);
         }},
    };
    int const one = int(detail::look::bodyPixels * 1.25);
    for (Place const& place : places)
        for (char const* sequence : sequences) {
            SCOPED_TRACE(std::string(place.name) + ": " + sequence);
            place.show(QString());
            QImage const without = m_renderer.render();
            Control* const control = place.show(QString::fromUtf8(sequence));
            QImage const picture = m_renderer.render();
            auto const [drawn, colour] = ink(picture, without, m_renderer.rectOf(control));
            EXPECT_GT(colour, 40);
            EXPECT_LE(drawn.width(), one);
            EXPECT_GE(drawn.width(), detail::look::bodyPixels / 2);
        }
    m_label->setTextFormat(TextFormat::Auto);
}

// A wrapped text is laid out for what it says and the width it has: a narrower label wraps the
// same words into more lines, each within it, and another text of the same length shows its own
// words.
TEST_F(SceneRendererTest, AWrappedTextIsLaidOutForItsWordsAndItsWidth) {
    m_label->setMultiline(true);
    m_label->setHorizontalAlignment(HorizontalAlignment::Left);
    auto const shown = [&] {
        for (detail::DrawnItem const& item : m_renderer.items())
            if (item.kind == detail::DrawnItem::Text && item.node == m_label) return item.shown;
        return QString();
    };
    QString const first = "The lake froze early this year and the boats stayed in the harbour until spring";
    QString const second = "Wind came over the hills at dawn, so we met at the mill and walked the long way";
    ASSERT_EQ(first.size(), second.size());
    QFontMetrics const metrics(detail::TextLook().font);
    // Lines of the first text at each width drawn.
    QList<int> lines;
    for (int width : {600, 300, 600}) {
        SCOPED_TRACE(width);
        m_label->setPreferredWidth(width);
        for (QString const& text : {first, second}) {
            m_label->setText(text);
            m_renderer.render();
            ASSERT_EQ(m_renderer.rectOf(m_label).width(), width);
            QStringList const drawn = shown().split('\n');
            EXPECT_EQ(drawn.join(' '), text);
            for (QString const& line : drawn) EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
            if (text == first) lines << int(drawn.size());
        }
    }
    ASSERT_EQ(lines.size(), 3);
    EXPECT_GT(lines[1], lines[0]);
    EXPECT_EQ(lines[2], lines[0]);
}

TEST_F(SceneRendererTest, TextsAreDrawnFromWhatTheControlsHold) {
    QImage const withText = m_renderer.render();
    QRect const field = m_renderer.rectOf(m_field);
    QRect const label = m_renderer.rectOf(m_label);
    m_field->setText(QString());
    m_label->setText(QString());
    QImage const empty = m_renderer.render();
    EXPECT_EQ(m_renderer.rectOf(m_field), field);
    EXPECT_GT(inked(withText, field), inked(empty, field));
    // Inside the page's outline.
    EXPECT_EQ(inked(empty, label.adjusted(1, 1, -1, -1)), 0);
    EXPECT_GT(inked(withText, label.adjusted(1, 1, -1, -1)), 0);
}

// Pixels of the rectangle drawn in a blue, as the accent is.
int blue(QImage const& image, QRect const& rect) {
    int count = 0;
    QRect const inside = rect & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            QColor const c = image.pixelColor(x, y);
            if (c.blue() > c.red() + 60) ++count;
        }
    return count;
}

// A label a tap acts on reads as a link; the words a tap on which turns a check box beside them do
// not, nor does a label without a tap.
TEST_F(SceneRendererTest, ALabelATapActsOnIsDrawnAsALink) {
    QImage image = m_renderer.render();
    EXPECT_EQ(blue(image, m_renderer.rectOf(m_label)), 0) << "plain text";
    m_label->addGestureHandler(new TapHandler(m_label));
    image = m_renderer.render();
    EXPECT_GT(blue(image, m_renderer.rectOf(m_label)), 0) << "a link";

    Container* line = tests::stack(LayoutOrientation::LeftToRight);
    line->add(new CheckBox);
    auto* words = new Label;
    words->setText("Delete the group's pictures too");
    words->addGestureHandler(new TapHandler(words));
    line->add(words);
    qobject_cast<Container*>(qobject_cast<Page*>(m_pane->top())->content())->insert(0, line);
    image = m_renderer.render();
    EXPECT_EQ(blue(image, m_renderer.rectOf(words)), 0) << "a check box's words";

    // A label that acts on its own touches (a touch-up opens what it names) is a link too.
    auto* learn = new Label;
    learn->setText("Learn about administrators");
    qobject_cast<Container*>(qobject_cast<Page*>(m_pane->top())->content())->add(learn);
    image = m_renderer.render();
    EXPECT_EQ(blue(image, m_renderer.rectOf(learn)), 0) << "nothing acts on it yet";
    QObject::connect(learn, &VisualNode::touch, learn, [](TouchEvent*) {});
    image = m_renderer.render();
    EXPECT_GT(blue(image, m_renderer.rectOf(learn)), 0) << "a link";
}

// A dialog's or sheet's main button is the one that does its job: a Cancel beside Delete is drawn
// outlined though its document gave it no look, a lone Close stays the main button, and a sheet's
// accept action stands out on its title bar.
TEST_F(SceneRendererTest, TheMainButtonIsTheOneThatDoesTheJob) {
    Dialog dialog;
    auto* content = new Container;
    auto* cancel = new Button;
    cancel->setText("Cancel");
    content->add(cancel);
    auto* remove = new Button;
    remove->setText("Delete");
    content->add(remove);
    dialog.setContent(content);
    dialog.open();
    QImage image = m_renderer.render();
    EXPECT_EQ(image.pixel(m_renderer.rectOf(cancel).center()), 0xffffffffu) << "outlined";
    EXPECT_EQ(image.pixel(m_renderer.rectOf(remove).center() + QPoint(0, 20)), detail::look::accent.rgb());
    remove->setVisible(false);
    image = m_renderer.render();
    EXPECT_EQ(image.pixel(m_renderer.rectOf(cancel).center() + QPoint(0, 20)), detail::look::accent.rgb())
        << "a Cancel alone";
    dialog.close();

    Sheet sheet;
    auto* inner = new Page;
    auto* bar = new TitleBar;
    bar->setTitle("Invite");
    auto* dismiss = new ActionItem;
    dismiss->setTitle("Cancel");
    auto* send = new ActionItem;
    send->setTitle("Send");
    bar->setDismissAction(dismiss);
    bar->setAcceptAction(send);
    inner->setTitleBar(bar);
    sheet.setContent(inner);
    sheet.open();
    image = m_renderer.render();
    EXPECT_EQ(blue(image, m_renderer.rectOf(dismiss)), 0);
    EXPECT_GT(blue(image, m_renderer.rectOf(send)), 0);
    sheet.close();
}

TEST_F(SceneRendererTest, ADisabledButtonIsDrawnDifferently) {
    QImage const enabled = m_renderer.render();
    QRect const rect = m_renderer.rectOf(m_button);
    m_button->setEnabled(false);
    QImage const disabled = m_renderer.render();
    ASSERT_EQ(m_renderer.rectOf(m_button), rect);
    EXPECT_NE(enabled.copy(rect), disabled.copy(rect));
    // The rest of the page is the same.
    EXPECT_EQ(enabled.copy(m_renderer.rectOf(m_label)), disabled.copy(m_renderer.rectOf(m_label)));
}

TEST_F(SceneRendererTest, HiddenControlsTakeNoRoomAndRowsBeyondTheListAreNotDrawn) {
    auto* model = qobject_cast<ArrayDataModel*>(m_list->dataModel());
    for (int i = 0; i < 40; ++i) model->append(QString("Row %1").arg(i));
    m_button->setVisible(false);
    m_renderer.render();
    EXPECT_TRUE(m_renderer.rectOf(m_button).isNull());
    EXPECT_EQ(m_renderer.rectOf(m_list).top(), m_renderer.rectOf(m_label).bottom() + 1);
    // The list takes the room the field leaves and shows only the rows that fit.
    int const drawn = m_renderer.drawnRows(m_list);
    EXPECT_GT(drawn, 3);
    EXPECT_LT(drawn, 43);
    EXPECT_LE(m_renderer.rectOf(m_field).bottom(), SceneRenderer::frameHeight - 1);
}

TEST_F(SceneRendererTest, ImagesComeFromTheirFilesScaledIntoTheirBox) {
    tests::writeAsset("images/swatch.png", tests::pngBytes(4, 4));
    auto* view = new ImageView;
    view->setImageSource(QUrl("asset:///images/swatch.png"));
    view->setPreferredHeight(100);
    qobject_cast<Container*>(m_pane->top()->content())->add(view);
    QImage const image = m_renderer.render();
    QRect const rect = m_renderer.rectOf(view);
    ASSERT_EQ(rect.height(), 100);
    EXPECT_EQ(image.pixel(rect.center()), 0xff336699u);
    EXPECT_EQ(image.pixel(rect.center() + QPoint(0, 45)), 0xff336699u);
}

// A picture stays decoded while the pictures drawn go on showing it, and goes once one does not: a
// closed page's pictures are not held.
TEST_F(SceneRendererTest, ADecodedPictureIsKeptOnlyWhileItIsDrawn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto* content = qobject_cast<Container*>(m_pane->top()->content());
    auto* pictures = new Container;
    pictures->setLayout(new StackLayout(pictures));
    content->insert(0, pictures);
    QStringList files;
    for (int i = 0; i < 30; ++i) {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(qRgb(i * 8, 100, 200));
        files << dir.filePath(QString("picture-%1.png").arg(i));
        ASSERT_TRUE(picture.save(files.last()));
        auto* view = new ImageView;
        view->setImageSource(QUrl::fromLocalFile(files.last()));
        view->setPreferredHeight(4);
        pictures->add(view);
    }
    auto const kept = [&] {
        int count = 0;
        for (QString const& file : detail::ScenePainter::keptImageFiles()) count += files.contains(file) ? 1 : 0;
        return count;
    };
    m_renderer.render();
    EXPECT_EQ(kept(), 30);
    m_renderer.render();
    EXPECT_EQ(kept(), 30);
    // The last ten leave the page: their images go with the next picture.
    for (int i = 20; i < 30; ++i) {
        Control* view = pictures->at(20);
        pictures->remove(view);
        delete view;
    }
    m_renderer.render();
    EXPECT_EQ(kept(), 20);
    content->remove(pictures);
    delete pictures;
    m_renderer.render();
    EXPECT_EQ(kept(), 0);
}

// The application's own images (icons, bubbles) stay decoded when a picture does not draw them: the
// next page to draw them opens without decoding them again.
TEST_F(SceneRendererTest, AnAssetStaysDecodedWhenAPictureDoesNotDrawIt) {
    tests::writeAsset("images/kept.png", tests::pngBytes(4, 4));
    QString const file = AssetResolver::localFile(QUrl("asset:///images/kept.png"));
    auto* content = qobject_cast<Container*>(m_pane->top()->content());
    auto* view = new ImageView;
    view->setImageSource(QUrl("asset:///images/kept.png"));
    view->setPreferredHeight(4);
    content->add(view);
    m_renderer.render();
    ASSERT_TRUE(detail::ScenePainter::keptImageFiles().contains(file));
    content->remove(view);
    delete view;
    m_renderer.render();
    EXPECT_TRUE(detail::ScenePainter::keptImageFiles().contains(file));
}

// A barcode view shows its data's symbol, module for module, in black on its quiet zone; a camera
// a viewfinder saying what the camera does.
TEST_F(SceneRendererTest, ABarcodeViewDrawsItsSymbolAndACameraItsViewfinder) {
    auto* content = qobject_cast<Container*>(m_pane->top()->content());
    auto* code = new multimedia::QrCodeView;
    code->setData("pav:2a3b4c5d1a2b3c4d2a3b4c5d");
    content->insert(0, code);
    auto* camera = new multimedia::Camera;
    content->insert(1, camera);
    QImage const image = m_renderer.render();
    multimedia::QrCode const symbol = multimedia::QrCode::encode(code->data().toUtf8(), code->errorCorrectionLevel());
    QRect const rect = m_renderer.rectOf(code);
    int const modules = symbol.size() + 8;
    ASSERT_EQ(rect.width(), rect.height());
    ASSERT_GE(rect.width(), modules * 4) << str(rect);
    int const scale = rect.width() / modules;
    QPoint const origin =
        rect.topLeft() + QPoint((rect.width() - modules * scale) / 2, (rect.height() - modules * scale) / 2);
    int wrong = 0;
    for (int y = -4; y < symbol.size() + 4; ++y)
        for (int x = -4; x < symbol.size() + 4; ++x) {
            QRgb const pixel = image.pixel(origin + QPoint((x + 4) * scale + scale / 2, (y + 4) * scale + scale / 2));
            wrong += (pixel == 0xff000000u) != symbol.dark(x, y) ? 1 : 0;
        }
    EXPECT_EQ(wrong, 0);
    for (QString const& fault : m_renderer.faults()) EXPECT_FALSE(fault.contains("QrCodeView")) << fault.toStdString();

    auto const shows = [this](QString const& text) {
        for (detail::DrawnItem const& item : m_renderer.items())
            if (item.kind == detail::DrawnItem::Text && item.shown == text) return true;
        return false;
    };
    QRect const viewfinder = m_renderer.rectOf(camera);
    EXPECT_GE(viewfinder.width(), SceneRenderer::frameWidth * 3 / 4) << str(viewfinder);
    EXPECT_GE(viewfinder.height(), 240);
    EXPECT_TRUE(shows("Camera off"));
    camera->open(multimedia::CameraUnit::Rear);
    camera->startViewfinder();
    QImage const running = m_renderer.render();
    EXPECT_TRUE(shows("Rear camera"));
    EXPECT_NE(image.copy(viewfinder), running.copy(viewfinder));
    // Without data a barcode view takes no room.
    code->setData(QString());
    m_renderer.render();
    EXPECT_EQ(m_renderer.rectOf(code).height(), 0);
}

TEST_F(SceneRendererTest, AnImageViewShowsWhatWasSetLastOfItsSourceAndItsImage) {
    tests::writeAsset("images/swatch.png", tests::pngBytes(4, 4));
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(0xffcc0000);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    auto* view = new ImageView;
    view->setPreferredHeight(100);
    qobject_cast<Container*>(m_pane->top()->content())->add(view);
    auto const centre = [&] {
        QImage const image = m_renderer.render();
        return image.pixel(m_renderer.rectOf(view).center());
    };
    // As a document gives a stock picture and the page then one it made.
    view->setImageSource(QUrl("asset:///images/swatch.png"));
    view->setImage(Image(bytes));
    EXPECT_EQ(centre(), 0xffcc0000u);
    view->setImageSource(QUrl("asset:///images/swatch.png"));
    EXPECT_EQ(centre(), 0xff336699u);
    view->setImage(Image(bytes));
    view->resetImage();
    EXPECT_EQ(centre(), 0xff336699u);
}

// An animated picture that plays shows its frames in turn, each for its delay, whether the view
// shows it by its source or as an image: stopped at once it shows its first frame again, stopped at
// its loop's end on another anchor it plays the loop out and stays on its last.
TEST_F(SceneRendererTest, AnAnimatedPictureShowsTheFrameItsAnimatorIsAt) {
    QRgb const red = 0xffcc0000;
    QRgb const green = 0xff00aa00;
    QRgb const blue = 0xff0000cc;
    QByteArray const gif = tests::gifBytes({red, green, blue}, 2);
    tests::writeAsset("images/spinner.gif", gif);
    auto* view = new ImageView;
    view->setPreferredWidth(40);
    view->setPreferredHeight(40);
    view->setScalingMethod(ScalingMethod::Fill);
    qobject_cast<Container*>(m_pane->top()->content())->add(view);
    auto const shown = [&] {
        QImage const image = m_renderer.render();
        return image.pixel(m_renderer.rectOf(view).center());
    };
    for (bool bySource : {true, false}) {
        SCOPED_TRACE(bySource ? "by its source" : "as an image");
        Image const picture = bySource ? Image(QUrl("asset:///images/spinner.gif")) : Image(gif);
        if (bySource)
            view->setImageSource(QUrl("asset:///images/spinner.gif"));
        else
            view->setImage(picture);
        EXPECT_EQ(shown(), red);
        ImageAnimator animator;
        animator.setAnimatedImage(picture);
        EXPECT_EQ(picture.frameDelays(), QVector<int>({20, 20, 20}));
        animator.play();
        EXPECT_EQ(shown(), red);
        ASSERT_TRUE(QTest::qWaitFor([&] { return animator.frame() == 1; }, 10000));
        EXPECT_EQ(shown(), green);
        animator.stop(0, 1);
        EXPECT_FALSE(animator.moving());
        EXPECT_EQ(shown(), red);

        animator.play();
        animator.stop(1, 2);
        EXPECT_FALSE(animator.isPlaying());
        EXPECT_TRUE(animator.moving()) << "the loop plays out";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !animator.moving(); }, 10000));
        EXPECT_EQ(animator.frame(), 2);
        EXPECT_EQ(shown(), blue);
    }
    EXPECT_EQ(Image(tests::pngBytes()).frameDelays(), QVector<int>()) << "a still picture has no frames";
}

TEST_F(SceneRendererTest, TabsShowTheirMarkersAndSheetsAndToastsLieAbove) {
    TabbedPane tabs;
    tabs.setShowTabsOnActionBar(true);
    for (QString title : {"Chats", "Contacts"}) {
        auto* tab = new Tab;
        tab->setTitle(title);
        tabs.add(tab);
    }
    tabs.at(0)->setContent(m_pane);
    tabs.at(1)->setUnreadContentCount(3);
    Application::instance()->setScene(&tabs);
    QImage image = m_renderer.render();
    QRect const chats = m_renderer.rectOf(tabs.at(0));
    QRect const contacts = m_renderer.rectOf(tabs.at(1));
    EXPECT_EQ(chats.bottom(), SceneRenderer::frameHeight - 1);
    EXPECT_EQ(contacts.top(), chats.top());
    EXPECT_LT(m_renderer.rectOf(m_field).bottom(), chats.top());
    auto const reddish = [&](QRect const& rect) {
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                QColor const c = image.pixelColor(x, y);
                if (c.red() > 180 && c.green() < 90) ++count;
            }
        return count;
    };
    EXPECT_EQ(reddish(chats), 0);
    EXPECT_GT(reddish(contacts), 0);

    QPoint const button = m_renderer.rectOf(m_button).center();
    QRgb const buttonInk = image.pixel(button);
    Sheet sheet;
    auto* sheetPage = new Page;
    auto* note = new Label;
    note->setText("Pick a contact");
    sheetPage->setContent(note);
    sheet.setContent(sheetPage);
    sheet.open();
    wm::system::SystemToast toast;
    toast.setBody("Alice was added");
    toast.show();
    image = m_renderer.render();
    EXPECT_NE(image.pixel(button), buttonInk);
    EXPECT_GT(inked(image, m_renderer.rectOf(note)), 0);
    QRect const shownToast = m_renderer.rectOf(&toast);
    ASSERT_FALSE(shownToast.isEmpty());
    EXPECT_GT(inked(image, shownToast), shownToast.width() * shownToast.height() / 2);
    sheet.close();
    toast.cancel();
    m_pane->setParent(nullptr);
    tabs.at(0)->setContent(nullptr);
    Application::instance()->setScene(m_pane);
}

// A tab's description is drawn whole under its title: in its slot of the tab bar, and in its row
// of the sidebar when the tabs are kept off the bar.
TEST_F(SceneRendererTest, ATabsDescriptionIsDrawnUnderItsTitle) {
    TabbedPane tabs;
    tabs.setShowTabsOnActionBar(true);
    for (QString title : {"Chats", "Contacts", "Groups", "Updates", "Channels", "Invites"}) {
        auto* tab = new Tab;
        tab->setTitle(title);
        tabs.add(tab);
    }
    tabs.at(0)->setContent(m_pane);
    tabs.at(1)->setDescription("501 Contacts");
    tabs.at(3)->setDescription("12 New Updates");
    Application::instance()->setScene(&tabs);
    auto const drawn = [&](Tab const* tab, QString const& text) {
        for (detail::DrawnItem const& item : m_renderer.items())
            if (item.kind == detail::DrawnItem::Text && item.node == tab && item.shown == text) return item;
        return detail::DrawnItem();
    };
    for (bool onBar : {true, false}) {
        SCOPED_TRACE(onBar ? "the tab bar" : "the sidebar");
        tabs.setShowTabsOnActionBar(onBar);
        tabs.setSidebarState(onBar ? SidebarState::Hidden : SidebarState::VisibleFull);
        m_renderer.render();
        for (int i : {1, 3}) {
            Tab const* tab = tabs.at(i);
            detail::DrawnItem const title = drawn(tab, tab->title());
            detail::DrawnItem const description = drawn(tab, tab->description());
            ASSERT_FALSE(description.rect.isEmpty()) << tab->description().toStdString();
            EXPECT_FALSE(description.elided);
            EXPECT_FALSE(title.elided);
            EXPECT_GT(description.ink.top(), title.ink.bottom());
            EXPECT_TRUE(m_renderer.rectOf(tab).contains(description.ink));
        }
        // The fixture's field has no label on purpose: only the tabs' faults count here.
        EXPECT_EQ(m_renderer.faults().filter("Tab").join('\n').toStdString(), "");
    }
    tabs.setSidebarState(SidebarState::Hidden);
    m_pane->setParent(nullptr);
    tabs.at(0)->setContent(nullptr);
    Application::instance()->setScene(m_pane);
}

// Each toast sits where its position asks, between the page's title bar and its action bar: at the
// top, in the middle (also for a number no position has) or above the bar; two at one edge stack
// without touching, the newest nearest it.
TEST_F(SceneRendererTest, AToastSitsWhereItsPositionAsks) {
    auto* page = qobject_cast<Page*>(m_pane->top());
    auto* title = new TitleBar;
    title->setTitle("Chats");
    page->setTitleBar(title);
    auto* send = new ActionItem;
    send->setTitle("Send");
    send->setActionBarPlacement(ActionBarPlacement::OnBar);
    page->addAction(send);
    struct Case {
        char const* name;
        int position;
    };
    Case const cases[] = {{"top", wm::system::SystemUiPosition::TopCenter},
                          {"middle", wm::system::SystemUiPosition::MiddleCenter},
                          {"bottom", wm::system::SystemUiPosition::BottomCenter},
                          {"unknown", 7}};
    for (Case const& row : cases) {
        SCOPED_TRACE(row.name);
        wm::system::SystemToast older;
        older.setBody("Alice was added");
        older.setPosition(row.position);
        older.show();
        wm::system::SystemToast newer;
        newer.setBody("Bob was added");
        newer.setPosition(row.position);
        newer.show();
        m_renderer.render();
        QRect const top = m_renderer.rectOf(title);
        QRect const bar = m_renderer.rectOf(send);
        QRect const first = m_renderer.rectOf(&older);
        QRect const second = m_renderer.rectOf(&newer);
        ASSERT_FALSE(top.isNull() || bar.isNull() || first.isEmpty() || second.isEmpty());
        for (QRect const& toast : {first, second}) {
            EXPECT_GT(toast.top(), top.bottom()) << str(toast);
            EXPECT_LT(toast.bottom(), bar.top()) << str(toast);
        }
        EXPECT_FALSE(first.intersects(second)) << str(first) << " and " << str(second);
        int const middle = (top.bottom() + bar.top()) / 2;
        QRect const both = first | second;
        switch (row.position) {
        case wm::system::SystemUiPosition::TopCenter:
            EXPECT_LT(both.bottom(), middle) << str(both);
            EXPECT_LT(second.top(), first.top());
            break;
        case wm::system::SystemUiPosition::BottomCenter:
            EXPECT_GT(both.top(), middle) << str(both);
            EXPECT_GT(second.top(), first.top());
            break;
        default: EXPECT_LT(std::abs(both.center().y() - middle), 40) << str(both); break;
        }
        older.cancel();
        newer.cancel();
    }
}

// A toast in the middle of the room the keyboard leaves goes beside the field being typed, whose
// text stays in sight ("This field is full" shows while the user types on).
TEST_F(SceneRendererTest, AToastShownWhileAFieldIsTypedLeavesTheFieldInSight) {
    // What is above the field as high as that: the field under the toast's middle, or over it.
    m_list->setVisible(false);
    for (float above : {180.0f, 260.0f, 330.0f}) {
        SCOPED_TRACE(above);
        m_label->setMinHeight(above);
        m_field->requestFocus();
        tests::nextTurn();
        wm::system::SystemToast toast;
        toast.setBody("This field is full (64 characters)");
        toast.show();
        m_renderer.render();
        ASSERT_FALSE(m_renderer.keyboardArea().isEmpty());
        QRect const field = m_renderer.rectOf(m_field);
        QRect const shown = m_renderer.rectOf(&toast);
        ASSERT_FALSE(field.isNull() || shown.isEmpty());
        EXPECT_FALSE(shown.intersects(field)) << str(shown) << " over " << str(field);
        EXPECT_LT(shown.bottom(), m_renderer.keyboardArea().top()) << str(shown);
        EXPECT_TRUE(m_renderer.faults().filter("under the toast: TextField").isEmpty())
            << m_renderer.faults().join('\n').toStdString();
        toast.cancel();
        m_field->loseFocus();
        tests::nextTurn();
    }
    m_label->setMinHeight(0);
    m_list->setVisible(true);
}

TEST_F(SceneRendererTest, TheDriversScreenshotWritesAPngOfTheFrame) {
    UiDriver driver{nullptr, false};
    QTemporaryDir dir;
    QString const path = QDir(dir.path()).filePath("chats.png");
    EXPECT_EQ(driver.execute({{"cmd", "screenshot " + path}}), "");
    QImage const shot(path);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(SceneRenderer::frameWidth, SceneRenderer::frameHeight));
    EXPECT_EQ(shot.convertToFormat(QImage::Format_ARGB32), m_renderer.render());

    EXPECT_EQ(driver.execute({{"cmd", "screenshot"}}), "screenshot needs an absolute path");
    EXPECT_EQ(driver.execute({{"cmd", "screenshot shot.png"}}), "screenshot needs an absolute path");
    QString const missing = QDir(dir.path()).filePath("no/such/folder/x.png");
    QString const error = driver.execute({{"cmd", "screenshot " + missing}});
    EXPECT_TRUE(error.startsWith("can't write " + missing)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(missing));
    // The path can also come as the target.
    QString const second = QDir(dir.path()).filePath("second.png");
    EXPECT_EQ(driver.execute({{"cmd", "screenshot"}, {"target", second}}), "");
    EXPECT_TRUE(QFile::exists(second));
}

}  // namespace
