// Every control that is not a container or a list: what it shows, how big it is, how it is drawn.
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/rillwork/driver/UserActions.h"
#include "platform/rillwork/driver/detail/ContentText.h"
#include "platform/rillwork/driver/detail/PickerWheels.h"
#include "platform/rillwork/driver/detail/SceneKinds.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace wm::rillwork::detail {

namespace {

// Texts keep this far from their control's sides.
constexpr int st_inset = 8;
constexpr int st_fieldHeight = 84;
constexpr int st_optionHeight = 64;
QString const st_arrow = QStringLiteral("▾");

bool prv_enabled(QObject const* node) {
    auto const* control = qobject_cast<Control const*>(node);
    return !control || control->isEnabled();
}

TextLook prv_look(SceneLayout& layout, QObject const* node, TextStyle const* style = nullptr) {
    TextLook look = layout.body().styled(style);
    if (!prv_enabled(node)) look.color = look::grey;
    return look;
}

int prv_lineHeight(TextLook const& look) { return QFontMetrics(look.font).height(); }

int prv_flexible(SceneLayout&, QObject*) { return -1; }

// Draws the image of a source into the rectangle, or a crossed box when the source names a file
// that can't be shown; nothing for no source.
void prv_source(SceneLayout& layout, QObject* node, QRect const& rect, QUrl const& source, ScenePainter::Fit fit) {
    if (source.isEmpty()) return;
    ScenePainter& painter = layout.painter();
    QImage const image = painter.load(source);
    QString const file = ScenePainter::fileOf(source);
    if (image.isNull()) {
        painter.placeholder(node, rect, file);
        return;
    }
    bool const corners = source.path().endsWith(QLatin1String(".amd"));
    painter.image(node, rect, image, corners ? ScenePainter::Fit::Corners : fit, file);
}

// ---- texts

// The content flags of what a label or text control shows.
int prv_flags(TextContentProperties const* content) { return content ? content->flags() : 0; }

// A plain text as its content flags show it: emoticons as their faces, addresses as links.
SceneText prv_content(SceneText text, int flags) {
    if (text.rich || (!showsEmoticons(flags) && !showsActiveText(flags))) return text;
    ShownContent const shown = shownContent(text.text, flags);
    return SceneText{shown.text, shown.rich};
}

SceneText prv_labelText(QObject* node) {
    auto* label = static_cast<Label*>(node);
    return prv_content(SceneText::of(label->text(), label->textFormat()), prv_flags(label->content()));
}

int prv_labelHeight(SceneLayout& layout, QObject* node, int width) {
    auto* label = static_cast<Label*>(node);
    return layout.painter().textHeight(prv_labelText(node), prv_look(layout, node, label->textStyle()),
                                       width - 2 * st_inset, label->multiline());
}

int prv_labelWidth(SceneLayout& layout, QObject* node) {
    auto* label = static_cast<Label*>(node);
    SceneText const text = prv_labelText(node);
    return text.isEmpty() ? 0
                          : layout.painter().textWidth(text, prv_look(layout, node, label->textStyle())) + 2 * st_inset;
}

// A label a tap acts on (through a tap handler or its own touches), standing on its own (not a
// row's text, not the words beside a check box or toggle, which a tap on them turns), is a link.
bool prv_isLink(Label const* label) {
    bool tapped = label->takesTouches();
    for (int i = 0; i < label->gestureHandlerCount() && !tapped; ++i)
        tapped = qobject_cast<TapHandler const*>(label->gestureHandlerAt(i)) != nullptr;
    if (!tapped || SceneLayout::inRow(label) || !label->parent()) return false;
    for (QObject const* sibling : label->parent()->children())
        if (qobject_cast<AbstractToggleButton const*>(sibling)) return false;
    return true;
}

void prv_labelDraw(SceneLayout& layout, QObject* node, QRect const& rect) {
    auto* label = static_cast<Label*>(node);
    TextLook look = prv_look(layout, node, label->textStyle());
    if (prv_isLink(label)) {
        // As a link reads: underlined, in the accent unless the label has a colour of its own.
        look.font.setUnderline(true);
        if (!label->textStyle()->color().isValid() && prv_enabled(node)) look.color = look::accent;
    }
    SceneText const text = prv_labelText(node);
    layout.painter().text(node, rect.adjusted(st_inset, 0, -st_inset, 0), text, look, label->multiline());
    if (showsActiveText(prv_flags(label->content())))
        layout.painter().links(node, rect.adjusted(st_inset, 0, -st_inset, 0), text, look, label->multiline());
}

// The text a field shows: its own (dots for a password), else its hint in grey.
QPair<SceneText, TextLook> prv_fieldText(SceneLayout& layout, AbstractTextControl* field) {
    TextLook look = prv_look(layout, field, field->textStyle());
    QString text = field->text();
    if (field->inputMode() == TextInputMode::Password) text = QString(text.size(), QChar(0x2022));
    if (text.isEmpty()) {
        look.color = look::grey;
        return {SceneText{field->hintText(), false}, look};
    }
    SceneText shown = SceneText::of(text, field->textFormat() == 0 ? 1 : field->textFormat());
    // What is typed shows its emoticons; its addresses are no links while it is edited.
    if (!shown.rich && showsEmoticons(prv_flags(field->content()))) shown.text = withEmoticons(shown.text);
    return {shown, look};
}

int prv_fieldHeight(SceneLayout& layout, QObject* node, int) {
    return std::max(st_fieldHeight, prv_lineHeight(prv_look(layout, node)) + 36);
}

int prv_areaHeight(SceneLayout& layout, QObject* node, int width) {
    auto* area = static_cast<AbstractTextControl*>(node);
    auto const [text, look] = prv_fieldText(layout, area);
    int const lines =
        std::max(2 * QFontMetrics(look.font).lineSpacing(), layout.painter().textHeight(text, look, width - 36, true));
    return lines + 36;
}

void prv_fieldDraw(SceneLayout& layout, QObject* node, QRect const& rect) {
    auto* field = static_cast<AbstractTextControl*>(node);
    bool const area = qobject_cast<TextArea*>(node) != nullptr;
    QRect const box = rect.adjusted(4, 6, -4, -6);
    if (field->backgroundVisible())
        layout.painter().box(box, prv_enabled(node) ? Qt::white : QColor(0xf0, 0xf0, 0xf0), QColor(0xb0, 0xb0, 0xb0));
    // Focused, it is outlined in the accent, unless its document turned that off.
    if (field->isFocused() && field->focusHighlightEnabled()) {
        QPainter& painter = layout.painter().painter();
        painter.save();
        painter.setPen(QPen(look::accent, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(box).adjusted(1.5, 1.5, -1.5, -1.5));
        painter.restore();
    }
    auto [text, look] = prv_fieldText(layout, field);
    look.align = Qt::AlignLeft | (area ? Qt::AlignTop : Qt::AlignVCenter);
    QRect const inner = box.adjusted(14, 8, -14, -8);
    if (!field->isFocused() || text.rich) {
        layout.painter().text(node, inner, text, look, area);
        return;
    }
    // Where typing goes, and the text around it; a password's dots are one a character.
    QString const shown = field->text().isEmpty() ? QString() : text.text;
    // The cursor after what is before it, as shown.
    QString before = field->text().left(field->cursor());
    if (field->inputMode() == TextInputMode::Password)
        before.fill(QChar(0x2022));
    else if (showsEmoticons(prv_flags(field->content())))
        before = withEmoticons(before);
    int at = 0;
    QString const part = layout.painter().around(inner, shown, look, area, int(before.size()), &at);
    layout.painter().text(node, inner, shown.isEmpty() ? text : SceneText{part, false}, look, area);
    layout.painter().caret(node, inner, part, look, area, at);
}

// ---- buttons

int prv_buttonWidth(SceneLayout& layout, QObject* node) {
    auto* button = static_cast<Button*>(node);
    int const text = layout.painter().textWidth(SceneText{button->text(), false}, prv_look(layout, node));
    int const image = button->imageSource().isEmpty() ? 0 : 56;
    return std::max(120, text + image + 48);
}

// The words of a button that leaves what it is on without doing its job.
bool prv_leaves(QString const& text) {
    static QRegularExpression const st_out(QStringLiteral("^(cancel|close|back|no|not now|dismiss|skip|exit)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return st_out.match(text.trimmed()).hasMatch();
}

// A way out (Cancel, Close, No...) on a screen where another button does the job is no main button,
// whatever its document says.
bool prv_standsAside(Button const* button) {
    QObject const* screen = SceneLayout::screenOf(button);
    if (!screen || !prv_leaves(button->text())) return false;
    for (Button const* other : screen->findChildren<Button*>())
        if (other != button && SceneLayout::screenOf(other) == screen && !SceneLayout::inRow(other) &&
            user::shown(other, screen) && !other->text().trimmed().isEmpty() && !prv_leaves(other->text()))
            return true;
    return false;
}

void prv_buttonDraw(SceneLayout& layout, QObject* node, QRect const& rect) {
    auto* button = static_cast<Button*>(node);
    bool const enabled = prv_enabled(node);
    // A plain button is outlined: it stands beside the screen's action, not for it.
    bool const plain = button->appearance() == ControlAppearance::Plain ||
                       (button->appearance() == ControlAppearance::Default && prv_standsAside(button));
    QRect const box = rect.adjusted(4, 6, -4, -6);
    QPainter& painter = layout.painter().painter();
    painter.save();
    painter.setPen(enabled ? look::accent.darker(130) : look::line);
    painter.setBrush(plain ? QColor(Qt::white) : enabled ? look::accent : look::disabledFill);
    painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.restore();
    QRect textBox = box.adjusted(12, 0, -12, 0);
    if (!button->imageSource().isEmpty()) {
        int const side = std::min(48, box.height() - 8);
        bool const alone = button->text().isEmpty();
        QRect const icon(alone ? box.center().x() - side / 2 : textBox.left(), box.center().y() - side / 2, side, side);
        prv_source(layout, node, icon, button->imageSource(), ScenePainter::Fit::Fit);
        textBox.setLeft(icon.right() + 8);
    }
    TextLook look = prv_look(layout, node);
    look.color = !enabled ? look::grey : plain ? look::accent : QColor(Qt::white);
    look.align = Qt::AlignCenter;
    layout.painter().text(node, textBox, button->text(), look);
}

// An image button's or image toggle's image as it stands.
QUrl prv_imageButtonSource(QObject* node) {
    if (auto* toggle = qobject_cast<ImageToggleButton*>(node))
        return toggle->isChecked() && !toggle->imageSourceChecked().isEmpty() ? toggle->imageSourceChecked()
                                                                              : toggle->imageSourceDefault();
    auto* button = static_cast<ImageButton*>(node);
    if (!prv_enabled(node) && !button->disabledImageSource().isEmpty()) return button->disabledImageSource();
    if (button->isPressed() && !button->pressedImageSource().isEmpty()) return button->pressedImageSource();
    return button->defaultImageSource();
}

// Its image's size, a placeholder's for an image that can't be read, nothing without one.
QSize prv_imageButtonSize(SceneLayout& layout, QObject* node) {
    QUrl const source = prv_imageButtonSource(node);
    if (source.isEmpty()) return QSize(0, 0);
    QImage const image = layout.painter().load(source);
    return image.isNull() ? QSize(81, 81) : image.size();
}

int prv_imageButtonHeight(SceneLayout& layout, QObject* node, int width) {
    QSize const size = prv_imageButtonSize(layout, node);
    return size.width() > width && size.width() > 0 ? size.height() * width / size.width() : size.height();
}

void prv_imageButtonDraw(SceneLayout& layout, QObject* node, QRect const& rect) {
    QPainter& painter = layout.painter().painter();
    if (auto* toggle = qobject_cast<ImageToggleButton*>(node); toggle && toggle->isChecked())
        painter.fillRect(rect, QColor(0xd6, 0xe6, 0xfa));
    painter.save();
    if (!prv_enabled(node)) painter.setOpacity(0.4);
    prv_source(layout, node, rect, prv_imageButtonSource(node), ScenePainter::Fit::Natural);
    painter.restore();
}

void prv_checkBoxDraw(SceneLayout& layout, QObject* node, QRect const& rect) {
    auto* check = static_cast<CheckBox*>(node);
    QColor const accent = prv_enabled(node) ? look::accent : look::grey;
    QRect const box(rect.left() + 12, rect.center().y() - 20, 40, 40);
    layout.painter().box(box, check->isChecked() ? accent : Qt::white, accent);
    if (check->isChecked()) {
        QPainter& painter = layout.painter().painter();
        painter.save();
        painter.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(
            QPolygon({box.topLeft() + QPoint(9, 21), box.topLeft() + QPoint(17, 29), box.topLeft() + QPoint(31, 12)}));
        painter.restore();
    }
    layout.painter().text(node, QRect(box.right() + 16, rect.top(), rect.right() - box.right() - 16, rect.height()),
                          check->text(), prv_look(layout, node));
}

void prv_toggleDraw(SceneLayout& layout, QObject* node, QRect const& rect) {
    bool const on = static_cast<AbstractToggleButton*>(node)->isChecked();
    QRect const track(rect.right() - 112, rect.center().y() - 22, 100, 44);
    QPainter& painter = layout.painter().painter();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? (prv_enabled(node) ? look::accent : look::grey) : QColor(0xc8, 0xc8, 0xc8));
    painter.drawRoundedRect(track, 22, 22);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(on ? track.right() - 40 : track.left() + 4, track.top() + 4, 36, 36));
    painter.restore();
}

// ---- indicators

void prv_dividerDraw(SceneLayout& layout, QObject*, QRect const& rect) {
    layout.painter().painter().fillRect(QRect(rect.left(), rect.center().y(), rect.width(), 1), look::line);
}

void prv_activityDraw(SceneLayout& layout, QObject* node, QRect const& rect) {
    QRect const ring(rect.center().x() - 24, rect.center().y() - 24, 48, 48);
    QPainter& painter = layout.painter().painter();
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(look::faint.darker(110), 6));
    painter.drawEllipse(ring);
    if (static_cast<ActivityIndicator*>(node)->isRunning()) {
        painter.setPen(QPen(look::accent, 6));
        painter.drawArc(ring, 90 * 16, -270 * 16);
    }
    painter.restore();
}

float prv_share(float value, float from, float to) {
    float const span = to - from;
    return span > 0 ? std::clamp((value - from) / span, 0.0f, 1.0f) : 0.0f;
}

void prv_progressDraw(SceneLayout& layout, QObject* node, QRect const& rect) {
    auto* progress = static_cast<ProgressIndicator*>(node);
    float const share = prv_share(progress->value(), progress->fromValue(), progress->toValue());
    QRect const track = rect.adjusted(12, 10, -12, -10);
    QPainter& painter = layout.painter().painter();
    painter.fillRect(track, look::faint);
    painter.fillRect(QRect(track.topLeft(), QSize(int(track.width() * share), track.height())),
                     prv_enabled(node) ? look::accent : look::grey);
}

void prv_sliderDraw(SceneLayout& layout, QObject* node, QRect const& rect) {
    auto* slider = static_cast<Slider*>(node);
    float const share = prv_share(slider->value(), slider->fromValue(), slider->toValue());
    QRect const track(rect.left() + 28, rect.center().y() - 3, rect.width() - 56, 6);
    QPainter& painter = layout.painter().painter();
    painter.save();
    painter.fillRect(track, look::line);
    painter.setPen(Qt::NoPen);
    painter.setBrush(prv_enabled(node) ? look::accent : look::grey);
    painter.drawEllipse(QPoint(track.left() + int(track.width() * share), track.center().y()), 16, 16);
    painter.restore();
}

// ---- options

int prv_dropDownHeight(SceneLayout&, QObject* node, int) {
    auto* drop = static_cast<DropDown*>(node);
    return st_fieldHeight + (drop->isExpanded() ? st_optionHeight * drop->count() : 0);
}

// A title on the left and a value on the right of one line: the value first, the title in what is left.
void prv_titleAndValue(SceneLayout& layout, QObject* node, QRect const& line, QString const& title,
                       QString const& value) {
    TextLook look = prv_look(layout, node);
    TextLook valueLook = look;
    valueLook.color = prv_enabled(node) ? look::accent : look::grey;
    valueLook.align = Qt::AlignRight | Qt::AlignVCenter;
    int const valueWidth = std::min(layout.painter().textWidth(SceneText{value, false}, valueLook),
                                    title.isEmpty() ? line.width() : line.width() * 2 / 3);
    layout.painter().text(node, QRect(line.right() + 1 - valueWidth, line.top(), valueWidth, line.height()), value,
                          valueLook);
    layout.painter().text(node, QRect(line.left(), line.top(), line.width() - valueWidth - 16, line.height()), title,
                          look);
}

void prv_dropDownDraw(SceneLayout& layout, QObject* node, QRect const& rect) {
    auto* drop = static_cast<DropDown*>(node);
    QRect const box(rect.left() + 4, rect.top() + 6, rect.width() - 8, st_fieldHeight - 12);
    layout.painter().box(box, prv_enabled(node) ? Qt::white : QColor(0xf0, 0xf0, 0xf0), QColor(0xb0, 0xb0, 0xb0));
    Option* selected = drop->selectedOption();
    QString const value = (selected ? selected->text() + QStringLiteral("  ") : QString()) + st_arrow;
    prv_titleAndValue(layout, node, box.adjusted(14, 0, -14, 0), drop->title(), value);
    if (!drop->isExpanded()) return;
    for (int i = 0; i < drop->count(); ++i) {
        Option* option = drop->at(i);
        QRect const slot(rect.left(), rect.top() + st_fieldHeight + i * st_optionHeight, rect.width(), st_optionHeight);
        layout.remember(option, slot);
        if (option == selected) layout.painter().painter().fillRect(slot, QColor(0xd6, 0xe6, 0xfa));
        layout.painter().text(option, slot.adjusted(24, 0, -24, 0), option->text(), prv_look(layout, node));
    }
}

void prv_segmentedDraw(SceneLayout& layout, QObject* node, QRect const& rect) {
    auto* options = static_cast<OptionList*>(node);
    int const count = std::max(1, options->count());
    for (int i = 0; i < options->count(); ++i) {
        Option* option = options->at(i);
        bool const on = option == options->selectedOption();
        QRect const slot(rect.left() + i * rect.width() / count, rect.top() + 6, rect.width() / count,
                         rect.height() - 12);
        layout.remember(option, slot);
        layout.painter().box(slot, on ? look::accent : Qt::white, look::line);
        TextLook look = prv_look(layout, node);
        look.font.setPixelSize(22);
        look.color = on ? QColor(Qt::white) : look.color;
        look.align = Qt::AlignCenter;
        layout.painter().text(option, slot.adjusted(6, 0, -6, 0), option->text(), look);
    }
}

void prv_radioDraw(SceneLayout& layout, QObject* node, QRect const& rect) {
    auto* options = static_cast<OptionList*>(node);
    QColor const accent = prv_enabled(node) ? look::accent : look::grey;
    QPainter& painter = layout.painter().painter();
    for (int i = 0; i < options->count(); ++i) {
        Option* option = options->at(i);
        QRect const slot(rect.left(), rect.top() + st_optionHeight * i, rect.width(), st_optionHeight);
        layout.remember(option, slot);
        painter.save();
        painter.setPen(QPen(accent, 3));
        painter.setBrush(option == options->selectedOption() ? accent : QColor(Qt::white));
        painter.drawEllipse(QPoint(slot.left() + 32, slot.center().y()), 14, 14);
        painter.restore();
        layout.painter().text(option, slot.adjusted(64, 0, -12, 0), option->text(), prv_look(layout, node));
    }
}

// A picker of dates and times: its line as a drop-down's, and while it is open its wheels under
// it, each with the part's value in a band between the one a turn back brings and the next.
void prv_dateTimeDraw(SceneLayout& layout, QObject* node, QRect const& rect) {
    auto* picker = static_cast<DateTimePicker*>(node);
    QRect const line = pickerLine(rect);
    QRect const box(line.left() + 4, line.top() + 6, line.width() - 8, line.height() - 12);
    layout.painter().box(box, prv_enabled(node) ? Qt::white : QColor(0xf0, 0xf0, 0xf0), QColor(0xb0, 0xb0, 0xb0));
    QDateTime const value = picker->value();
    QString const shown = pickerValueText(value);
    // Its arrow points the way its line folds it.
    QString const arrow = picker->isExpanded() ? QStringLiteral("▴") : st_arrow;
    prv_titleAndValue(layout, node, box.adjusted(14, 0, -14, 0), picker->title(), shown + QStringLiteral("  ") + arrow);
    if (!picker->isExpanded()) return;
    QDateTime const from = value.isValid() ? value : QDateTime::currentDateTime();
    TextLook look = prv_look(layout, node);
    look.align = Qt::AlignCenter;
    TextLook faint = look;
    faint.color = look::grey;
    TextLook chosen = look;
    chosen.font.setBold(true);
    QPainter& painter = layout.painter().painter();
    for (PickerWheel const& wheel : pickerWheels(rect)) {
        QRect const band(wheel.column.left(), wheel.back.bottom() + 1, wheel.column.width(),
                         wheel.on.top() - wheel.back.bottom() - 1);
        painter.fillRect(band.adjusted(4, 0, -4, 0), QColor(0xd6, 0xe6, 0xfa));
        layout.painter().text(node, wheel.back,
                              pickerPartText(DateTimePicker::turned(from, wheel.part, -1), wheel.part), faint);
        layout.painter().text(node, band, pickerPartText(from, wheel.part), chosen);
        layout.painter().text(node, wheel.on, pickerPartText(DateTimePicker::turned(from, wheel.part, 1), wheel.part),
                              faint);
    }
}

// ---- images

// What an image view shows: of its source and the image it holds, the one set last.
struct Shown {
    QImage image;
    QUrl source;
    // A source or image is set, but nothing can be shown of it.
    bool missing = false;
};

Shown prv_shown(SceneLayout& layout, ImageView* view) {
    Shown shown;
    bool const image = view->showsImage();
    shown.source = image ? view->image().source() : view->imageSource();
    // An animated picture shows the frame its animator is at.
    if (int const frame = ImageAnimator::frameOf(image ? view->image() : Image(), shown.source); frame > 0)
        shown.image = image ? view->image().frame(frame) : Image(shown.source).frame(frame);
    else if (!shown.source.isEmpty())
        shown.image = layout.painter().load(shown.source);
    else if (image)
        shown.image = view->image().toQImage();
    shown.missing = shown.image.isNull() && (!shown.source.isEmpty() || (image && !view->image().isNull()));
    return shown;
}

constexpr int st_placeholderSide = 96;

int prv_imageViewWidth(SceneLayout& layout, QObject* node) {
    auto* view = static_cast<ImageView*>(node);
    Shown const shown = prv_shown(layout, view);
    if (shown.missing) return st_placeholderSide;
    // A view given only a height is as wide as the image at that height.
    if (view->preferredHeight() > 0 && shown.image.height() > 0)
        return int(shown.image.width() * view->preferredHeight() / shown.image.height());
    return shown.image.width();
}

int prv_imageViewHeight(SceneLayout& layout, QObject* node, int width) {
    auto* view = static_cast<ImageView*>(node);
    Shown const shown = prv_shown(layout, view);
    if (shown.missing) return std::min(st_placeholderSide, std::max(width, 0));
    if (shown.image.isNull() || shown.image.width() <= 0) return 0;
    // A view given a width shows the image at that width.
    int const at = view->preferredWidth() > 0 ? std::min(width, int(view->preferredWidth()))
                                              : std::min(width, shown.image.width());
    return shown.image.height() * at / shown.image.width();
}

void prv_imageViewDraw(SceneLayout& layout, QObject* node, QRect const& rect) {
    auto* view = static_cast<ImageView*>(node);
    Shown const shown = prv_shown(layout, view);
    ScenePainter& painter = layout.painter();
    if (shown.missing) {
        painter.placeholder(node, rect, ScenePainter::fileOf(shown.source));
        return;
    }
    QString const file = ScenePainter::fileOf(shown.source);
    if (shown.source.path().endsWith(QLatin1String(".amd"))) {
        painter.image(node, rect, shown.image, ScenePainter::Fit::Corners, file);
        return;
    }
    ScenePainter::Fit fit = ScenePainter::Fit::Natural;
    switch (view->scalingMethod()) {
    case ScalingMethod::Fill: fit = ScenePainter::Fit::Stretch; break;
    case ScalingMethod::AspectFit: fit = ScenePainter::Fit::Fit; break;
    case ScalingMethod::AspectFill: fit = ScenePainter::Fit::Cover; break;
    default: {
        // Not scaled: the image keeps its own size, but along a way it fills its place (a background,
        // a shadow) it stretches; sized by its document, it fits that size.
        bool const across = view->horizontalAlignment() == HorizontalAlignment::Fill;
        bool const down = view->verticalAlignment() == VerticalAlignment::Fill;
        if (across || down) {
            QSize const size(across ? rect.width() : std::min(rect.width(), shown.image.width()),
                             down ? rect.height() : std::min(rect.height(), shown.image.height()));
            painter.image(node, QRect(rect.topLeft(), size), shown.image, ScenePainter::Fit::Stretch, file);
            return;
        }
        if (view->preferredWidth() > 0 || view->preferredHeight() > 0) fit = ScenePainter::Fit::Fit;
    }
    }
    painter.image(node, rect, shown.image, fit, file);
}

// ---- list rows

int prv_headerHeight(SceneLayout&, QObject* node, int) {
    auto* header = static_cast<Header*>(node);
    return header->title().isEmpty() && header->subtitle().isEmpty() ? 16 : 56;
}

void prv_headerDraw(SceneLayout& layout, QObject* node, QRect const& rect) {
    auto* header = static_cast<Header*>(node);
    layout.painter().painter().fillRect(rect, QColor(0xee, 0xee, 0xee));
    TextLook title;
    title.font = look::font(24, true);
    TextLook subtitle;
    subtitle.font = look::font(22);
    subtitle.color = look::grey;
    subtitle.align = Qt::AlignRight | Qt::AlignVCenter;
    QRect const line = rect.adjusted(20, 0, -20, 0);
    int const right =
        std::min(layout.painter().textWidth(SceneText{header->subtitle(), false}, subtitle), line.width() / 2);
    layout.painter().text(node, QRect(line.right() + 1 - right, line.top(), right, line.height()), header->subtitle(),
                          subtitle);
    layout.painter().text(node, line.adjusted(0, 0, -right - (right > 0 ? 16 : 0), 0), header->title(), title);
}

int prv_standardItemHeight(SceneLayout&, QObject* node, int) {
    return static_cast<StandardListItem*>(node)->description().isEmpty() ? 84 : 112;
}

void prv_standardItemDraw(SceneLayout& layout, QObject* node, QRect const& rect) {
    auto* item = static_cast<StandardListItem*>(node);
    QRect const line = rect.adjusted(20, 0, -20, 0);
    TextLook const look = prv_look(layout, node);
    if (item->description().isEmpty()) {
        layout.painter().text(node, line, item->title(), look);
        return;
    }
    layout.painter().text(node, QRect(line.left(), rect.top() + 12, line.width(), 44), item->title(), look);
    TextLook description = look;
    description.font = look::font(22);
    description.color = look::grey;
    layout.painter().text(node, QRect(line.left(), rect.top() + 58, line.width(), 40), item->description(),
                          description);
}

// ---- anything else

// The texts a control of no known kind shows.
QString prv_ownText(QObject const* node) {
    QStringList texts;
    for (char const* name : {"title", "text"}) {
        QString const value = node->property(name).toString();
        if (!value.isEmpty()) texts << value;
    }
    return texts.join(QStringLiteral(" · "));
}

QList<QObject*> prv_childControls(QObject* node) {
    QList<QObject*> children;
    for (QObject* child : node->children())
        if (qobject_cast<Control*>(child) && !SceneLayout::hidden(child)) children << child;
    return children;
}

int prv_genericHeight(SceneLayout& layout, QObject* node, int width) {
    int height = prv_ownText(node).isEmpty() ? 0 : prv_lineHeight(layout.body()) + 16;
    for (QObject* child : prv_childControls(node)) height += layout.height(child, width);
    return height;
}

void prv_genericDraw(SceneLayout& layout, QObject* node, QRect const& rect) {
    int y = rect.top();
    if (QString const text = prv_ownText(node); !text.isEmpty()) {
        int const height = prv_lineHeight(layout.body()) + 16;
        layout.painter().text(node, QRect(rect.left() + 12, y, rect.width() - 24, height), text,
                              prv_look(layout, node));
        y += height;
    }
    for (QObject* child : prv_childControls(node)) {
        int const height = layout.height(child, rect.width());
        layout.draw(child, QRect(rect.left(), y, rect.width(), height), reinterpret_cast<quintptr>(node));
        y += height;
    }
}

template <int Height>
int prv_fixedHeight(SceneLayout&, QObject*, int) {
    return Height;
}

template <int Width>
int prv_fixedWidth(SceneLayout&, QObject*) {
    return Width;
}

}  // namespace

ControlKind labelKind() { return {&Label::staticMetaObject, prv_labelHeight, prv_labelWidth, prv_labelDraw}; }

ControlKind textFieldKind() { return {&TextField::staticMetaObject, prv_fieldHeight, prv_flexible, prv_fieldDraw}; }

ControlKind textAreaKind() { return {&TextArea::staticMetaObject, prv_areaHeight, prv_flexible, prv_fieldDraw}; }

ControlKind buttonKind() {
    return {&Button::staticMetaObject, prv_fixedHeight<st_fieldHeight>, prv_buttonWidth, prv_buttonDraw};
}

ControlKind imageButtonKind() {
    return {&ImageButton::staticMetaObject, prv_imageButtonHeight,
            [](SceneLayout& layout, QObject* node) { return prv_imageButtonSize(layout, node).width(); },
            prv_imageButtonDraw};
}

ControlKind imageToggleButtonKind() {
    ControlKind kind = imageButtonKind();
    kind.type = &ImageToggleButton::staticMetaObject;
    return kind;
}

ControlKind checkBoxKind() {
    return {&CheckBox::staticMetaObject, prv_fixedHeight<72>,
            [](SceneLayout& layout, QObject* node) {
                return layout.painter().textWidth(SceneText{static_cast<CheckBox*>(node)->text(), false},
                                                  prv_look(layout, node)) +
                       80;
            },
            prv_checkBoxDraw};
}

ControlKind toggleButtonKind() {
    return {&AbstractToggleButton::staticMetaObject, prv_fixedHeight<72>, prv_fixedWidth<124>, prv_toggleDraw};
}

ControlKind activityIndicatorKind() {
    return {&ActivityIndicator::staticMetaObject, prv_fixedHeight<72>, prv_fixedWidth<72>, prv_activityDraw};
}

ControlKind dividerKind() { return {&Divider::staticMetaObject, prv_fixedHeight<9>, prv_flexible, prv_dividerDraw}; }

ControlKind progressIndicatorKind() {
    return {&ProgressIndicator::staticMetaObject, prv_fixedHeight<32>, prv_flexible, prv_progressDraw};
}

ControlKind sliderKind() { return {&Slider::staticMetaObject, prv_fixedHeight<56>, prv_flexible, prv_sliderDraw}; }

ControlKind dropDownKind() { return {&DropDown::staticMetaObject, prv_dropDownHeight, prv_flexible, prv_dropDownDraw}; }

ControlKind segmentedControlKind() {
    return {&SegmentedControl::staticMetaObject, prv_fixedHeight<72>, prv_flexible, prv_segmentedDraw};
}

ControlKind radioGroupKind() {
    return {&RadioGroup::staticMetaObject,
            [](SceneLayout&, QObject* node, int) { return st_optionHeight * static_cast<OptionList*>(node)->count(); },
            prv_flexible, prv_radioDraw};
}

ControlKind dateTimePickerKind() {
    return {&DateTimePicker::staticMetaObject,
            [](SceneLayout&, QObject* node, int) {
                return pickerLineHeight + (static_cast<DateTimePicker*>(node)->isExpanded() ? pickerWheelsHeight : 0);
            },
            prv_flexible, prv_dateTimeDraw};
}

ControlKind imageViewKind() {
    return {&ImageView::staticMetaObject, prv_imageViewHeight, prv_imageViewWidth, prv_imageViewDraw};
}

ControlKind headerKind() { return {&Header::staticMetaObject, prv_headerHeight, prv_flexible, prv_headerDraw}; }

ControlKind standardListItemKind() {
    return {&StandardListItem::staticMetaObject, prv_standardItemHeight, prv_flexible, prv_standardItemDraw};
}

ControlKind genericKind() { return {&QObject::staticMetaObject, prv_genericHeight, prv_flexible, prv_genericDraw}; }

}  // namespace wm::rillwork::detail
