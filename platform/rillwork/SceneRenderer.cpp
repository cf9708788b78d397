#include "platform/rillwork/SceneRenderer.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/AssetResolver.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Color.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/system/SystemToast.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <functional>

namespace wm::rillwork {

namespace {

constexpr int st_titleBar = 88;
constexpr int st_actionBar = 96;
constexpr int st_tabBar = 104;
// Rows of a list measured at most: more than a frame shows.
constexpr int st_measureLimit = 2 * SceneRenderer::frameHeight;

QColor const st_ink(0x20, 0x20, 0x20);
QColor const st_grey(0x9e, 0x9e, 0x9e);
QColor const st_line(0xd0, 0xd0, 0xd0);
QColor const st_faint(0xec, 0xec, 0xec);
QColor const st_accent(0x1f, 0x6f, 0xd1);
QColor const st_disabledFill(0xe4, 0xe4, 0xe4);
QColor const st_bar(0x2b, 0x2b, 0x2b);

QFont prv_font(int pixels, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont const& prv_body() {
    static QFont const st_font = prv_font(28);
    return st_font;
}

QFont const& prv_small() {
    static QFont const st_font = prv_font(22);
    return st_font;
}

bool prv_hidden(QObject const* node) {
    auto const* visual = qobject_cast<VisualNode const*>(node);
    return !node || (visual && !visual->isVisible());
}

bool prv_enabled(QObject const* node) {
    auto const* control = qobject_cast<Control const*>(node);
    return !control || control->isEnabled();
}

QString prv_plain(QString const& text, int format) {
    bool const html = format == TextFormat::Html || (format == TextFormat::Auto && Qt::mightBeRichText(text));
    return html ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

int prv_textHeight(QString const& text, QFont const& font, int width, bool wrap) {
    QFontMetrics const metrics(font);
    if (!wrap || text.isEmpty()) return metrics.height();
    return metrics.boundingRect(QRect(0, 0, std::max(width, 1), 1 << 20), Qt::TextWordWrap, text).height();
}

int prv_textWidth(QString const& text, QFont const& font) { return QFontMetrics(font).horizontalAdvance(text); }

QImage prv_load(QUrl const& source) {
    if (source.isEmpty()) return QImage();
    QString const file = AssetResolver::localFile(source);
    return file.isEmpty() ? QImage() : QImage(file);
}

QUrl prv_imageSource(ImageView const* view) {
    return view->imageSource().isEmpty() ? view->image().source() : view->imageSource();
}

// The controls a generic node shows: its visible child controls, in order.
QList<QObject*> prv_childControls(QObject* node) {
    QList<QObject*> children;
    for (QObject* child : node->children())
        if (qobject_cast<Control*>(child) && !prv_hidden(child)) children << child;
    return children;
}

QList<QObject*> prv_controls(Container* container) {
    QList<QObject*> controls;
    for (int i = 0; i < container->count(); ++i)
        if (!prv_hidden(container->at(i))) controls << container->at(i);
    return controls;
}

// The texts a control of no known kind shows.
QString prv_ownText(QObject const* node) {
    QStringList texts;
    for (char const* name : {"title", "text"}) {
        QString const value = node->property(name).toString();
        if (!value.isEmpty()) texts << value;
    }
    return texts.join(QStringLiteral(" · "));
}

// Whether a node takes what room is left in a vertical stack rather than its full height.
bool prv_fills(QObject* node) {
    if (qobject_cast<ListView*>(node) || qobject_cast<ScrollView*>(node)) return true;
    auto* container = qobject_cast<Container*>(node);
    if (!container) return false;
    for (QObject* child : prv_controls(container))
        if (prv_fills(child)) return true;
    return false;
}

int prv_orientation(Container const* container) {
    auto const* stack = qobject_cast<StackLayout const*>(container->layout());
    return stack ? stack->orientation() : LayoutOrientation::TopToBottom;
}

bool prv_horizontal(Container const* container) {
    int const orientation = prv_orientation(container);
    return orientation == LayoutOrientation::LeftToRight || orientation == LayoutOrientation::RightToLeft;
}

// Depth-first over a list's index paths; stops when visit answers false.
void prv_walkRows(DataModel* model, QVariantList const& parent, std::function<bool(QVariantList const&)> const& visit,
                  bool& going) {
    int const count = model->childCount(parent);
    for (int i = 0; i < count && going; ++i) {
        QVariantList path = parent;
        path << i;
        going = visit(path);
        if (going && model->hasChildren(path)) prv_walkRows(model, path, visit, going);
    }
}

void prv_forRows(ListView* list, std::function<bool(QVariantList const&, VisualNode*)> const& visit) {
    DataModel* model = list->dataModel();
    if (!model) return;
    bool going = true;
    prv_walkRows(
        model, QVariantList(),
        [&](QVariantList const& path) {
            VisualNode* row = list->rowAt(path);
            return !row || prv_hidden(row) || visit(path, row);
        },
        going);
}

}  // namespace

QImage SceneRenderer::render() {
    m_rects.clear();
    m_rows.clear();
    QImage image(frameWidth, frameHeight, QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter = &painter;
    auto* application = Application::instance();
    AbstractPane* scene = application ? application->scene() : nullptr;
    QRect const frame(0, 0, frameWidth, frameHeight);
    if (auto* tabs = qobject_cast<TabbedPane*>(scene)) {
        QRect const bar(0, frameHeight - st_tabBar, frameWidth, st_tabBar);
        if (tabs->activeTab()) prv_drawPane(tabs->activeTab()->content(), frame.adjusted(0, 0, 0, -st_tabBar));
        prv_box(bar, st_bar, st_bar);
        int const count = std::max(tabs->count(), 1);
        for (int i = 0; i < tabs->count(); ++i) {
            Tab* tab = tabs->at(i);
            QRect const slot(bar.left() + i * bar.width() / count, bar.top(), bar.width() / count, bar.height());
            m_rects.insert(tab, slot);
            bool const active = tab == tabs->activeTab();
            if (active) painter.fillRect(QRect(slot.left(), slot.top(), slot.width(), 6), st_accent);
            prv_text(slot.adjusted(6, 6, -6, 0), tab->title(), prv_font(22, active),
                     active ? Qt::white : QColor(0xbb, 0xbb, 0xbb), Qt::AlignCenter);
            QPoint const marker(slot.right() - 26, slot.top() + 28);
            if (tab->unreadContentCount() > 0) {
                QRect const badge(marker.x() - 20, marker.y() - 16, 40, 32);
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(0xd3, 0x2f, 0x2f));
                painter.drawRoundedRect(badge, 16, 16);
                prv_text(badge, QString::number(tab->unreadContentCount()), prv_font(20, true), Qt::white,
                         Qt::AlignCenter);
            } else if (tab->newContentAvailable()) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(0xff, 0x98, 0x00));
                painter.drawEllipse(marker, 10, 10);
            }
        }
    } else {
        prv_drawPane(scene, frame);
    }
    prv_drawOverlays();
    m_painter = nullptr;
    return image;
}

QString SceneRenderer::save(QString const& path) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QStringLiteral("drawing needs a QGuiApplication");
    QImageWriter writer(path, "png");
    if (!writer.write(render())) return QStringLiteral("can't write %1: %2").arg(path, writer.errorString());
    return QString();
}

void SceneRenderer::prv_drawPane(AbstractPane* pane, QRect const& rect) {
    if (auto* navigation = qobject_cast<NavigationPane*>(pane)) {
        if (navigation->top())
            prv_drawPage(navigation->top(), rect, navigation->count() > 1 && navigation->backButtonsVisible());
    } else if (auto* page = qobject_cast<Page*>(pane)) {
        prv_drawPage(page, rect, false);
    }
}

void SceneRenderer::prv_drawPage(Page* page, QRect const& rect, bool back) {
    m_rects.insert(page, rect);
    QRect content = rect;
    TitleBar* title = page->titleBar();
    if (title && !title->title().isEmpty()) {
        QRect const bar(rect.left(), rect.top(), rect.width(), st_titleBar);
        m_rects.insert(title, bar);
        prv_box(bar, st_bar, st_bar);
        prv_text(bar.adjusted(24, 0, -24, 0), title->title(), prv_font(32, true), Qt::white, Qt::AlignCenter);
        for (ActionItem* action : {title->dismissAction(), title->acceptAction()}) {
            if (!action) continue;
            bool const accept = action == title->acceptAction();
            QRect const slot = accept ? QRect(bar.right() - 150, bar.top(), 150, bar.height())
                                      : QRect(bar.left(), bar.top(), 150, bar.height());
            m_rects.insert(action, slot);
            prv_text(slot.adjusted(12, 0, -12, 0), action->title(), prv_small(),
                     action->isEnabled() ? Qt::white : QColor(0x88, 0x88, 0x88), Qt::AlignCenter);
        }
        content.setTop(bar.bottom() + 1);
    }
    QList<AbstractActionItem*> onBar;
    bool overflow = false;
    for (int i = 0; i < page->actionCount(); ++i) {
        AbstractActionItem* action = page->actionAt(i);
        if (!action) continue;
        if (action->actionBarPlacement() == ActionBarPlacement::InOverflow || onBar.size() == 3)
            overflow = true;
        else
            onBar << action;
    }
    if (back || !onBar.isEmpty() || overflow) {
        QRect const bar(rect.left(), rect.bottom() - st_actionBar + 1, rect.width(), st_actionBar);
        content.setBottom(bar.top() - 1);
        prv_box(bar, QColor(0xf3, 0xf3, 0xf3), st_line);
        int x = bar.left();
        if (back) {
            ActionItem* backAction = page->navigationBackButton();
            QString const text = backAction && !backAction->title().isEmpty() ? backAction->title() : "Back";
            QRect const slot(x, bar.top(), 150, bar.height());
            if (backAction) m_rects.insert(backAction, slot);
            prv_text(slot.adjusted(12, 0, -12, 0), QStringLiteral("‹ ") + text, prv_small(), st_ink, Qt::AlignCenter);
            m_painter->setPen(st_line);
            m_painter->drawLine(slot.topRight(), slot.bottomRight());
            x = slot.right() + 1;
        }
        int const more = overflow ? 72 : 0;
        int const each = onBar.isEmpty() ? 0 : (bar.right() + 1 - more - x) / int(onBar.size());
        for (AbstractActionItem* action : onBar) {
            QRect const slot(x, bar.top(), each, bar.height());
            m_rects.insert(action, slot);
            prv_text(slot.adjusted(8, 0, -8, 0), action->title(), prv_small(), action->isEnabled() ? st_ink : st_grey,
                     Qt::AlignCenter);
            x += each;
        }
        if (overflow)
            prv_text(QRect(bar.right() - more, bar.top(), more, bar.height()), "⋮", prv_font(36, true), st_ink,
                     Qt::AlignCenter);
    }
    if (Control* control = page->content(); control && !prv_hidden(control)) {
        m_painter->save();
        m_painter->setClipRect(content, Qt::IntersectClip);
        QRect box = content;
        if (!prv_fills(control)) box.setHeight(std::min(content.height(), prv_height(control, content.width())));
        prv_draw(control, box);
        m_painter->restore();
    }
}

void SceneRenderer::prv_drawOverlays() {
    QRect const frame(0, 0, frameWidth, frameHeight);
    QColor const dim(0, 0, 0, 0x80);
    for (AbstractDialog* open : AbstractDialog::openSheets()) {
        m_rects.insert(open, frame);
        if (auto* sheet = qobject_cast<Sheet*>(open)) {
            m_painter->fillRect(frame, QColor(background));
            if (sheet->content()) prv_drawPage(sheet->content(), frame, false);
        } else if (auto* dialog = qobject_cast<Dialog*>(open)) {
            m_painter->fillRect(frame, dim);
            Control* content = dialog->content();
            int const height = content ? std::min(prv_height(content, 620), frameHeight - 160) : 0;
            QRect const box(50, (frameHeight - height - 48) / 2, 620, height + 48);
            m_rects.insert(open, box);
            prv_box(box, Qt::white, st_line);
            if (content && !prv_hidden(content)) prv_draw(content, box.adjusted(0, 24, 0, -24));
        }
    }
    for (system::SystemDialog* dialog : system::SystemDialog::shownDialogs()) {
        m_painter->fillRect(frame, dim);
        int const textHeight = prv_textHeight(dialog->body(), prv_body(), 572, true);
        int const height = std::min(48 + 56 + textHeight + 24 + 84, frameHeight - 160);
        QRect const box(50, (frameHeight - height) / 2, 620, height);
        m_rects.insert(dialog, box);
        prv_box(box, Qt::white, st_line);
        prv_text(QRect(box.left() + 24, box.top() + 24, 572, 56), dialog->title(), prv_font(30, true), st_ink,
                 Qt::AlignLeft | Qt::AlignVCenter);
        prv_text(QRect(box.left() + 24, box.top() + 80, 572, textHeight), dialog->body(), prv_body(), st_ink,
                 Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        QStringList buttons;
        for (system::SystemUiButton* button : {dialog->cancelButton(), dialog->confirmButton()})
            if (button && !button->label().isEmpty()) buttons << button->label();
        for (int i = 0; i < buttons.size(); ++i) {
            int const each = 572 / int(buttons.size());
            QRect const slot(box.left() + 24 + i * each, box.bottom() - 84, each - 8, 64);
            prv_box(slot, i + 1 == buttons.size() ? st_accent : st_disabledFill, st_line);
            prv_text(slot, buttons[i], prv_small(), i + 1 == buttons.size() ? Qt::white : st_ink, Qt::AlignCenter);
        }
    }
    int bottom = frameHeight - st_tabBar - 24;
    QList<system::SystemToast*> const toasts = system::SystemToast::shownToasts();
    for (int i = int(toasts.size()) - 1; i >= 0; --i) {
        system::SystemToast* toast = toasts[i];
        QString const label = toast->button() ? toast->button()->label() : QString();
        int const textWidth = label.isEmpty() ? 552 : 392;
        int const height = std::min(prv_textHeight(toast->body(), prv_body(), textWidth, true) + 40, 400);
        QRect const box(60, bottom - height, 600, height);
        bottom = box.top() - 16;
        m_rects.insert(toast, box);
        m_painter->setPen(Qt::NoPen);
        m_painter->setBrush(QColor(0x32, 0x32, 0x32, 0xee));
        m_painter->drawRoundedRect(box, 16, 16);
        prv_text(QRect(box.left() + 24, box.top() + 20, textWidth, height - 40), toast->body(), prv_body(), Qt::white,
                 Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap);
        if (!label.isEmpty())
            prv_text(QRect(box.right() - 170, box.top(), 150, height), label, prv_font(26, true),
                     QColor(0x64, 0xb5, 0xf6), Qt::AlignRight | Qt::AlignVCenter);
    }
}

int SceneRenderer::prv_height(QObject* node, int width) {
    if (prv_hidden(node)) return 0;
    auto* control = qobject_cast<Control*>(node);
    int height = 0;
    if (control && control->preferredHeight() > 0) {
        height = int(control->preferredHeight());
    } else if (auto* custom = qobject_cast<CustomControl*>(node)) {
        height = custom->root() ? prv_height(custom->root(), width) : 0;
    } else if (auto* container = qobject_cast<Container*>(node)) {
        int const inner = std::max(0, width - int(container->leftPadding() + container->rightPadding()));
        QList<QObject*> const controls = prv_controls(container);
        bool const vertical = !prv_horizontal(container) && qobject_cast<StackLayout*>(container->layout());
        bool const stacked = vertical || !container->layout();
        for (QObject* child : controls) {
            auto* c = qobject_cast<Control*>(child);
            int const margins = c ? int(c->topMargin() + c->bottomMargin()) : 0;
            int const childWidth =
                prv_horizontal(container) ? std::max(1, inner / std::max(1, int(controls.size()))) : inner;
            int const h = prv_height(child, childWidth) + margins;
            height = stacked ? height + h : std::max(height, h);
        }
        height += int(container->topPadding() + container->bottomPadding());
    } else if (auto* scroll = qobject_cast<ScrollView*>(node)) {
        height = scroll->content() ? prv_height(scroll->content(), width) : 0;
    } else if (auto* list = qobject_cast<ListView*>(node)) {
        auto* grid = qobject_cast<GridListLayout*>(list->layout());
        int const columns = grid ? std::max(1, grid->columnCount()) : 1;
        int const cell = grid ? int(width / columns / std::max(0.1f, grid->cellAspectRatio())) : 0;
        int column = 0;
        prv_forRows(list, [&](QVariantList const&, VisualNode* row) {
            if (grid && !qobject_cast<Header*>(row)) {
                if (column++ % columns == 0) height += cell;
            } else {
                column = 0;
                height += prv_height(row, width);
            }
            return height < st_measureLimit;
        });
    } else if (auto* label = qobject_cast<Label*>(node)) {
        height =
            prv_textHeight(prv_plain(label->text(), label->textFormat()), prv_body(), width - 16, label->multiline()) +
            16;
    } else if (auto* area = qobject_cast<TextArea*>(node)) {
        height = std::max(140, prv_textHeight(area->text(), prv_body(), width - 32, true) + 28);
    } else if (qobject_cast<AbstractTextControl*>(node) || qobject_cast<Button*>(node) ||
               qobject_cast<DropDown*>(node) || qobject_cast<DateTimePicker*>(node)) {
        height = 84;
    } else if (qobject_cast<ImageButton*>(node) || qobject_cast<ImageToggleButton*>(node)) {
        height = 88;
    } else if (qobject_cast<AbstractToggleButton*>(node) || qobject_cast<ActivityIndicator*>(node) ||
               qobject_cast<SegmentedControl*>(node)) {
        height = 72;
    } else if (auto* radios = qobject_cast<RadioGroup*>(node)) {
        height = 64 * radios->count();
    } else if (qobject_cast<ProgressIndicator*>(node)) {
        height = 32;
    } else if (qobject_cast<Slider*>(node)) {
        height = 56;
    } else if (auto* view = qobject_cast<ImageView*>(node)) {
        QImage const image = prv_load(prv_imageSource(view));
        if (!image.isNull()) {
            int const shown = control->preferredWidth() > 0 ? std::min(width, int(control->preferredWidth())) : width;
            height = std::min(360, image.height() * std::min(shown, image.width()) / std::max(1, image.width()));
        } else if (!view->image().isNull() || !view->imageSource().isEmpty()) {
            height = 120;
        }
    } else if (auto* header = qobject_cast<Header*>(node)) {
        height = header->title().isEmpty() && header->subtitle().isEmpty() ? 16 : 56;
    } else if (auto* item = qobject_cast<StandardListItem*>(node)) {
        height = item->description().isEmpty() ? 84 : 112;
    } else {
        QString const text = prv_ownText(node);
        height = text.isEmpty() ? 0 : prv_textHeight(text, prv_body(), width, false) + 16;
        for (QObject* child : prv_childControls(node)) height += prv_height(child, width);
    }
    if (control) {
        if (control->minHeight() > 0) height = std::max(height, int(control->minHeight()));
        if (control->maxHeight() > 0) height = std::min(height, int(control->maxHeight()));
    }
    return height;
}

int SceneRenderer::prv_naturalWidth(QObject* node) {
    auto* control = qobject_cast<Control*>(node);
    if (control && control->preferredWidth() > 0) return int(control->preferredWidth());
    if (auto* label = qobject_cast<Label*>(node))
        return prv_textWidth(prv_plain(label->text(), label->textFormat()), prv_body()) + 16;
    if (auto* button = qobject_cast<Button*>(node))
        return std::max(120, prv_textWidth(button->text(), prv_body()) + 48);
    if (auto* box = qobject_cast<CheckBox*>(node)) return prv_textWidth(box->text(), prv_body()) + 72;
    if (qobject_cast<ImageButton*>(node) || qobject_cast<ImageToggleButton*>(node) || qobject_cast<ImageView*>(node))
        return 96;
    if (qobject_cast<AbstractToggleButton*>(node)) return 120;
    if (qobject_cast<ActivityIndicator*>(node)) return 72;
    return -1;
}

void SceneRenderer::prv_draw(QObject* node, QRect const& rect) {
    if (prv_hidden(node)) return;
    m_rects.insert(node, rect);
    bool const enabled = prv_enabled(node);
    QColor const ink = enabled ? st_ink : st_grey;
    QRect const padded = rect.adjusted(12, 0, -12, 0);
    if (auto* custom = qobject_cast<CustomControl*>(node)) {
        if (custom->root()) prv_draw(custom->root(), rect);
    } else if (auto* container = qobject_cast<Container*>(node)) {
        QVariant const background = container->background();
        if (background.canConvert<Color>() && background.value<Color>().isValid())
            m_painter->fillRect(rect, QColor::fromRgba(background.value<Color>().argb()));
        prv_box(rect, Qt::NoBrush, st_faint);
        prv_drawContainer(container, rect.adjusted(int(container->leftPadding()), int(container->topPadding()),
                                                   -int(container->rightPadding()), -int(container->bottomPadding())));
    } else if (auto* scroll = qobject_cast<ScrollView*>(node)) {
        if (Control* content = scroll->content()) {
            m_painter->save();
            m_painter->setClipRect(rect, Qt::IntersectClip);
            prv_draw(content, QRect(rect.topLeft(),
                                    QSize(rect.width(), std::max(rect.height(), prv_height(content, rect.width())))));
            m_painter->restore();
        }
    } else if (auto* list = qobject_cast<ListView*>(node)) {
        prv_drawList(list, rect);
    } else if (auto* label = qobject_cast<Label*>(node)) {
        int const flags = Qt::AlignLeft | Qt::AlignVCenter | (label->multiline() ? Qt::TextWordWrap : 0);
        prv_text(rect.adjusted(8, 0, -8, 0), prv_plain(label->text(), label->textFormat()), prv_body(), ink, flags);
    } else if (auto* field = qobject_cast<AbstractTextControl*>(node)) {
        QRect const box = rect.adjusted(4, 6, -4, -6);
        prv_box(box, enabled ? Qt::white : QColor(0xf0, 0xf0, 0xf0), QColor(0xb0, 0xb0, 0xb0));
        QString text = field->text();
        if (field->inputMode() == TextInputMode::Password) text = QString(text.size(), QChar(0x2022));
        bool const hint = text.isEmpty();
        int const flags =
            Qt::AlignLeft | (qobject_cast<TextArea*>(node) ? Qt::AlignTop | Qt::TextWordWrap : Qt::AlignVCenter);
        prv_text(box.adjusted(14, 8, -14, -8), hint ? field->hintText() : text, prv_body(), hint ? st_grey : ink,
                 flags);
    } else if (auto* button = qobject_cast<Button*>(node)) {
        QRect const box = rect.adjusted(4, 6, -4, -6);
        prv_box(box, enabled ? st_accent : st_disabledFill, enabled ? st_accent.darker(130) : st_line);
        if (!button->text().isEmpty())
            prv_text(box, button->text(), prv_body(), enabled ? Qt::white : st_grey, Qt::AlignCenter);
        else if (QImage const image = prv_load(button->imageSource()); !image.isNull())
            m_painter->drawImage(QRect(box.center() - QPoint(24, 24), QSize(48, 48)), image);
    } else if (auto* imageButton = qobject_cast<ImageButton*>(node)) {
        QUrl source = imageButton->defaultImageSource();
        if (!enabled && !imageButton->disabledImageSource().isEmpty()) source = imageButton->disabledImageSource();
        QImage const image = prv_load(source);
        QRect const box = rect.adjusted(4, 4, -4, -4);
        prv_box(box, enabled ? QColor(0xf6, 0xf6, 0xf6) : st_disabledFill, st_line);
        if (!image.isNull()) {
            QSize const size = image.size().scaled(box.size() - QSize(8, 8), Qt::KeepAspectRatio);
            m_painter->setOpacity(enabled ? 1.0 : 0.4);
            m_painter->drawImage(QRect(box.center() - QPoint(size.width() / 2, size.height() / 2), size), image);
            m_painter->setOpacity(1.0);
        }
    } else if (auto* toggle = qobject_cast<AbstractToggleButton*>(node)) {
        bool const on = toggle->isChecked();
        QColor const accent = enabled ? st_accent : st_grey;
        if (auto* check = qobject_cast<CheckBox*>(node)) {
            QRect const box(rect.left() + 12, rect.center().y() - 20, 40, 40);
            prv_box(box, on ? accent : Qt::white, accent);
            if (on) prv_text(box, QStringLiteral("✓"), prv_font(30, true), Qt::white, Qt::AlignCenter);
            prv_text(QRect(box.right() + 16, rect.top(), rect.right() - box.right() - 16, rect.height()), check->text(),
                     prv_body(), ink, Qt::AlignLeft | Qt::AlignVCenter);
        } else if (auto* imageToggle = qobject_cast<ImageToggleButton*>(node)) {
            QImage const image = prv_load(on ? imageToggle->imageSourceChecked() : imageToggle->imageSourceDefault());
            prv_box(rect.adjusted(4, 4, -4, -4), on ? QColor(0xd6, 0xe6, 0xfa) : QColor(0xf6, 0xf6, 0xf6), st_line);
            if (!image.isNull()) {
                QSize const size = image.size().scaled(rect.size() - QSize(16, 16), Qt::KeepAspectRatio);
                m_painter->drawImage(QRect(rect.center() - QPoint(size.width() / 2, size.height() / 2), size), image);
            }
        } else {
            QRect const track(rect.right() - 112, rect.center().y() - 22, 100, 44);
            m_painter->setPen(Qt::NoPen);
            m_painter->setBrush(on ? accent : QColor(0xc8, 0xc8, 0xc8));
            m_painter->drawRoundedRect(track, 22, 22);
            m_painter->setBrush(Qt::white);
            m_painter->drawEllipse(QRect(on ? track.right() - 40 : track.left() + 4, track.top() + 4, 36, 36));
        }
    } else if (auto* activity = qobject_cast<ActivityIndicator*>(node)) {
        QRect const ring(rect.center().x() - 24, rect.center().y() - 24, 48, 48);
        m_painter->setBrush(Qt::NoBrush);
        m_painter->setPen(QPen(st_faint.darker(110), 6));
        m_painter->drawEllipse(ring);
        if (activity->isRunning()) {
            m_painter->setPen(QPen(st_accent, 6));
            m_painter->drawArc(ring, 90 * 16, -270 * 16);
        }
    } else if (auto* progress = qobject_cast<ProgressIndicator*>(node)) {
        float const span = progress->toValue() - progress->fromValue();
        float const share =
            span > 0 ? std::clamp((progress->value() - progress->fromValue()) / span, 0.0f, 1.0f) : 0.0f;
        QRect const track = padded.adjusted(0, 10, 0, -10);
        m_painter->fillRect(track, st_faint);
        m_painter->fillRect(QRect(track.topLeft(), QSize(int(track.width() * share), track.height())),
                            enabled ? st_accent : st_grey);
    } else if (auto* slider = qobject_cast<Slider*>(node)) {
        float const span = slider->toValue() - slider->fromValue();
        float const share = span > 0 ? std::clamp((slider->value() - slider->fromValue()) / span, 0.0f, 1.0f) : 0.0f;
        QRect const track(padded.left() + 16, rect.center().y() - 3, padded.width() - 32, 6);
        m_painter->fillRect(track, st_line);
        m_painter->setPen(Qt::NoPen);
        m_painter->setBrush(enabled ? st_accent : st_grey);
        m_painter->drawEllipse(QPoint(track.left() + int(track.width() * share), track.center().y()), 16, 16);
    } else if (auto* options = qobject_cast<OptionList*>(node)) {
        Option* selected = options->selectedOption();
        if (auto* drop = qobject_cast<DropDown*>(node)) {
            QRect const box = rect.adjusted(4, 6, -4, -6);
            prv_box(box, enabled ? Qt::white : QColor(0xf0, 0xf0, 0xf0), QColor(0xb0, 0xb0, 0xb0));
            prv_text(box.adjusted(14, 0, -14, 0), drop->title(), prv_body(), ink, Qt::AlignLeft | Qt::AlignVCenter);
            prv_text(box.adjusted(14, 0, -14, 0),
                     (selected ? selected->text() + "  " : QString()) + QStringLiteral("▾"), prv_body(),
                     enabled ? st_accent : st_grey, Qt::AlignRight | Qt::AlignVCenter);
        } else {
            bool const segmented = qobject_cast<SegmentedControl*>(node) != nullptr;
            int const count = std::max(1, options->count());
            for (int i = 0; i < options->count(); ++i) {
                Option* option = options->at(i);
                bool const on = option == selected;
                QRect const slot = segmented ? QRect(rect.left() + i * rect.width() / count, rect.top() + 6,
                                                     rect.width() / count, rect.height() - 12)
                                             : QRect(rect.left(), rect.top() + 64 * i, rect.width(), 64);
                m_rects.insert(option, slot);
                if (segmented) {
                    prv_box(slot, on ? st_accent : Qt::white, st_line);
                    prv_text(slot, option->text(), prv_small(), on ? Qt::white : ink, Qt::AlignCenter);
                } else {
                    m_painter->setPen(QPen(enabled ? st_accent : st_grey, 3));
                    m_painter->setBrush(on ? (enabled ? st_accent : st_grey) : QColor(Qt::white));
                    m_painter->drawEllipse(QPoint(slot.left() + 32, slot.center().y()), 14, 14);
                    prv_text(slot.adjusted(64, 0, -12, 0), option->text(), prv_body(), ink,
                             Qt::AlignLeft | Qt::AlignVCenter);
                }
            }
        }
    } else if (auto* picker = qobject_cast<DateTimePicker*>(node)) {
        prv_text(padded, picker->title(), prv_body(), ink, Qt::AlignLeft | Qt::AlignVCenter);
        prv_text(padded, picker->value().toString(QStringLiteral("yyyy-MM-dd hh:mm")), prv_body(),
                 enabled ? st_accent : st_grey, Qt::AlignRight | Qt::AlignVCenter);
    } else if (auto* view = qobject_cast<ImageView*>(node)) {
        QImage const image = prv_load(prv_imageSource(view));
        if (image.isNull()) {
            prv_box(rect, QColor(0xf0, 0xf0, 0xf0), st_line);
            m_painter->drawLine(rect.topLeft(), rect.bottomRight());
            m_painter->drawLine(rect.topRight(), rect.bottomLeft());
        } else if (view->scalingMethod() == ScalingMethod::Fill) {
            m_painter->drawImage(rect, image);
        } else {
            bool const fill = view->scalingMethod() == ScalingMethod::AspectFill;
            QSize const size =
                image.size().scaled(rect.size(), fill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
            m_painter->save();
            m_painter->setClipRect(rect, Qt::IntersectClip);
            m_painter->drawImage(QRect(rect.center() - QPoint(size.width() / 2, size.height() / 2), size), image);
            m_painter->restore();
        }
    } else if (auto* header = qobject_cast<Header*>(node)) {
        m_painter->fillRect(rect, QColor(0xee, 0xee, 0xee));
        prv_text(padded, header->title(), prv_font(24, true), st_ink, Qt::AlignLeft | Qt::AlignVCenter);
        prv_text(padded, header->subtitle(), prv_small(), st_grey, Qt::AlignRight | Qt::AlignVCenter);
    } else if (auto* item = qobject_cast<StandardListItem*>(node)) {
        if (item->description().isEmpty()) {
            prv_text(padded, item->title(), prv_body(), ink, Qt::AlignLeft | Qt::AlignVCenter);
        } else {
            prv_text(QRect(padded.left(), rect.top() + 12, padded.width(), 44), item->title(), prv_body(), ink,
                     Qt::AlignLeft | Qt::AlignVCenter);
            prv_text(QRect(padded.left(), rect.top() + 58, padded.width(), 40), item->description(), prv_small(),
                     st_grey, Qt::AlignLeft | Qt::AlignVCenter);
        }
    } else {
        int y = rect.top();
        if (QString const text = prv_ownText(node); !text.isEmpty()) {
            int const height = prv_textHeight(text, prv_body(), rect.width(), false) + 16;
            prv_text(QRect(padded.left(), y, padded.width(), height), text, prv_body(), ink,
                     Qt::AlignLeft | Qt::AlignVCenter);
            y += height;
        }
        for (QObject* child : prv_childControls(node)) {
            int const height = prv_height(child, rect.width());
            prv_draw(child, QRect(rect.left(), y, rect.width(), height));
            y += height;
        }
    }
}

void SceneRenderer::prv_drawContainer(Container* container, QRect const& inner) {
    QList<QObject*> const controls = prv_controls(container);
    if (controls.isEmpty()) return;
    m_painter->save();
    m_painter->setClipRect(inner, Qt::IntersectClip);
    auto const placeAcross = [](Control* c, int left, int width) {
        int const wanted = c && c->preferredWidth() > 0 ? std::min(width, int(c->preferredWidth())) : width;
        int const align = c ? c->horizontalAlignment() : HorizontalAlignment::Fill;
        if (align == HorizontalAlignment::Center) return QPair<int, int>(left + (width - wanted) / 2, wanted);
        if (align == HorizontalAlignment::Right) return QPair<int, int>(left + width - wanted, wanted);
        return QPair<int, int>(left, wanted);
    };
    if (prv_horizontal(container)) {
        // Fixed widths first (preferred or natural), then what is left shared by space quota.
        QVector<int> widths;
        QVector<float> shares;
        int fixed = 0;
        float quotas = 0;
        for (QObject* child : controls) {
            auto* c = qobject_cast<Control*>(child);
            auto* properties = c ? qobject_cast<StackLayoutProperties*>(c->layoutProperties()) : nullptr;
            float const quota = properties ? properties->spaceQuota() : -1.0f;
            int const natural = prv_naturalWidth(child);
            int const margins = c ? int(c->leftMargin() + c->rightMargin()) : 0;
            bool const shared = quota > 0 || natural < 0;
            widths << (shared ? 0 : natural) + margins;
            shares << (shared ? (quota > 0 ? quota : 1.0f) : 0.0f);
            fixed += widths.last();
            quotas += shares.last();
        }
        int const left = std::max(0, inner.width() - fixed);
        int x = inner.left();
        bool const reversed = prv_orientation(container) == LayoutOrientation::RightToLeft;
        if (reversed) x = inner.right() + 1;
        for (int i = 0; i < controls.size(); ++i) {
            auto* c = qobject_cast<Control*>(controls[i]);
            int width = widths[i] + (quotas > 0 ? int(left * shares[i] / quotas) : 0);
            if (fixed > inner.width()) width = int(qint64(widths[i]) * inner.width() / std::max(fixed, 1));
            int const leftMargin = c ? int(c->leftMargin()) : 0;
            int const rightMargin = c ? int(c->rightMargin()) : 0;
            if (reversed) x -= width;
            int const controlWidth = std::max(0, width - leftMargin - rightMargin);
            int const top = c ? int(c->topMargin()) : 0;
            int const bottom = c ? int(c->bottomMargin()) : 0;
            int height = std::min(prv_height(controls[i], controlWidth), inner.height() - top - bottom);
            int y = inner.top() + top;
            int const align = c ? c->verticalAlignment() : VerticalAlignment::Top;
            if (align == VerticalAlignment::Fill)
                height = inner.height() - top - bottom;
            else if (align == VerticalAlignment::Center)
                y = inner.top() + (inner.height() - height) / 2;
            else if (align == VerticalAlignment::Bottom)
                y = inner.bottom() + 1 - bottom - height;
            prv_draw(controls[i], QRect(x + leftMargin, y, controlWidth, std::max(0, height)));
            if (!reversed) x += width;
        }
    } else if (qobject_cast<DockLayout*>(container->layout())) {
        for (QObject* child : controls) {
            auto* c = qobject_cast<Control*>(child);
            auto const [x, width] = placeAcross(c, inner.left(), inner.width());
            int height = std::min(prv_height(child, width), inner.height());
            int y = inner.top();
            int const align = c ? c->verticalAlignment() : VerticalAlignment::Top;
            if (align == VerticalAlignment::Fill || prv_fills(child))
                height = inner.height();
            else if (align == VerticalAlignment::Center)
                y += (inner.height() - height) / 2;
            else if (align == VerticalAlignment::Bottom)
                y = inner.bottom() + 1 - height;
            prv_draw(child, QRect(x, y, width, height));
        }
    } else {
        // A vertical stack: fillers (lists, scroll views) share the room the others leave.
        QVector<int> heights;
        int fixed = 0;
        int fillers = 0;
        for (QObject* child : controls) {
            auto* c = qobject_cast<Control*>(child);
            int const margins = c ? int(c->topMargin() + c->bottomMargin()) : 0;
            auto const across = placeAcross(c, inner.left(), inner.width());
            heights << prv_height(child, across.second);
            if (prv_fills(child))
                ++fillers;
            else
                fixed += heights.last();
            fixed += margins;
        }
        int const room = std::max(0, inner.height() - fixed);
        bool const bottomUp = prv_orientation(container) == LayoutOrientation::BottomToTop;
        int y = bottomUp ? inner.bottom() + 1 : inner.top();
        for (int i = 0; i < controls.size(); ++i) {
            auto* c = qobject_cast<Control*>(controls[i]);
            int height = heights[i];
            if (prv_fills(controls[i])) height = std::min(height, room / std::max(fillers, 1));
            int const top = c ? int(c->topMargin()) : 0;
            int const bottom = c ? int(c->bottomMargin()) : 0;
            auto const [x, width] = placeAcross(c, inner.left(), inner.width());
            if (bottomUp) y -= top + height + bottom;
            prv_draw(controls[i], QRect(x, y + top, width, height));
            if (!bottomUp) y += top + height + bottom;
        }
    }
    m_painter->restore();
}

void SceneRenderer::prv_drawList(ListView* list, QRect const& rect) {
    m_painter->save();
    m_painter->setClipRect(rect, Qt::IntersectClip);
    auto* grid = qobject_cast<GridListLayout*>(list->layout());
    int const columns = grid ? std::max(1, grid->columnCount()) : 1;
    int const cellWidth = rect.width() / columns;
    int const cellHeight = grid ? int(cellWidth / std::max(0.1f, grid->cellAspectRatio())) : 0;
    int y = rect.top();
    int column = 0;
    int drawn = 0;
    prv_forRows(list, [&](QVariantList const& path, VisualNode* row) {
        QRect slot;
        if (grid && !qobject_cast<Header*>(row)) {
            if (column == columns) {
                column = 0;
                y += cellHeight;
            }
            slot = QRect(rect.left() + column * cellWidth, y, cellWidth, cellHeight);
            ++column;
        } else {
            if (column > 0) y += cellHeight;
            column = 0;
            slot = QRect(rect.left(), y, rect.width(), prv_height(row, rect.width()));
            y += slot.height();
        }
        if (slot.height() <= 0) return true;
        if (slot.top() > rect.bottom()) return false;
        if (list->isSelected(path)) m_painter->fillRect(slot, QColor(0xd6, 0xe6, 0xfa));
        prv_draw(row, slot);
        m_painter->setPen(st_faint);
        m_painter->drawLine(slot.bottomLeft(), slot.bottomRight());
        ++drawn;
        return true;
    });
    m_rows.insert(list, drawn);
    m_painter->restore();
}

void SceneRenderer::prv_text(QRect const& rect, QString const& text, QFont const& font, QColor const& color,
                             int flags) {
    if (text.isEmpty() || rect.width() <= 0 || rect.height() <= 0) return;
    m_painter->setFont(font);
    m_painter->setPen(color);
    if (flags & Qt::TextWordWrap) {
        m_painter->drawText(rect, flags, text);
        return;
    }
    QString const line = QString(text).replace('\n', ' ');
    m_painter->drawText(rect, flags, QFontMetrics(font).elidedText(line, Qt::ElideRight, rect.width()));
}

void SceneRenderer::prv_box(QRect const& rect, QBrush const& fill, QColor const& border) {
    // Crisp edges on the rectangle's own pixels.
    m_painter->save();
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setPen(border);
    m_painter->setBrush(fill);
    m_painter->drawRect(rect.adjusted(0, 0, -1, -1));
    m_painter->restore();
}

}  // namespace wm::rillwork
