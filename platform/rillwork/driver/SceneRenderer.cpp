#include "platform/rillwork/driver/SceneRenderer.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/TextEditMenu.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/rillwork/VirtualKeyboard.h"
#include "platform/rillwork/driver/UserActions.h"
#include "platform/rillwork/driver/detail/ContentFaults.h"
#include "platform/rillwork/driver/detail/ControlFaults.h"
#include "platform/rillwork/driver/detail/SceneFaults.h"
#include "platform/rillwork/driver/detail/SceneKeyboard.h"
#include "platform/rillwork/driver/detail/SceneKinds.h"
#include "platform/rillwork/driver/detail/SceneLayout.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"
#include "platform/system/SystemToast.h"

#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <functional>

namespace wm::rillwork {

using detail::look::bar;
using detail::look::font;
using detail::look::ink;
namespace te = wm::extensions::rillwork::tokenentry;

namespace {

constexpr int st_titleBar = 88;
constexpr int st_actionBar = 104;
constexpr int st_tabBar = 112;
// A tab on the bar takes at least this width; those that do not fit go to the tab menu, which takes
// the bar's first slot.
constexpr int st_tabLeast = 144;
constexpr int st_tabMenuWidth = 112;
constexpr int st_backWidth = 120;
// The line over the action bar that says what a list choosing rows has chosen.
constexpr int st_statusLine = 56;
constexpr int st_overflowWidth = 72;
constexpr int st_barSlots = 3;
constexpr int st_icon = 44;
// The tab bar's titles share one size, the largest at which every title fits its slot; so do the
// descriptions under them.
constexpr int st_tabTitleLargest = 20;
constexpr int st_tabTitleSmallest = 15;
constexpr int st_tabDescriptionLargest = 15;
constexpr int st_tabDescriptionSmallest = 11;
constexpr int st_actionTitle = 18;
// A field being typed shows this far above the keyboard.
constexpr int st_keyboardGap = 8;
// Toasts keep this far from the edge they sit at, and this far from each other.
constexpr int st_toastMargin = 24;
constexpr int st_toastGap = 16;

detail::TextLook prv_look(int pixels, QColor const& color, int align, bool bold = false) {
    detail::TextLook look;
    look.font = font(pixels, bold);
    look.color = color;
    look.align = align;
    return look;
}

// The edge a toast's position asks for; any other number is the middle, a toast's default.
system::SystemUiPosition::Type prv_toastEdge(int position) {
    switch (position) {
    case system::SystemUiPosition::TopCenter: return system::SystemUiPosition::TopCenter;
    case system::SystemUiPosition::BottomCenter: return system::SystemUiPosition::BottomCenter;
    default: return system::SystemUiPosition::MiddleCenter;
    }
}

// Marks what a touch passes through: what a node of no touches holds, and a node's own drawing
// that lets touches through to what lies under it.
void prv_markPassing(QList<detail::DrawnItem>& items) {
    // Whether the node or a node above it takes no touches.
    QHash<QObject const*, bool> closed;
    std::function<bool(QObject const*)> const shut = [&](QObject const* node) {
        if (!node) return false;
        auto const known = closed.constFind(node);
        if (known != closed.constEnd()) return *known;
        auto const* visual = qobject_cast<VisualNode const*>(node);
        bool const none =
            (visual && visual->touchPropagationMode() == TouchPropagationMode::None) || shut(node->parent());
        closed.insert(node, none);
        return none;
    };
    for (detail::DrawnItem& item : items) {
        auto const* visual = qobject_cast<VisualNode const*>(item.node);
        item.passes =
            shut(item.node) || (visual && visual->touchPropagationMode() == TouchPropagationMode::PassThrough);
    }
}

QJsonObject prv_rect(QRect const& rect) {
    return QJsonObject{{"x", rect.x()}, {"y", rect.y()}, {"width", rect.width()}, {"height", rect.height()}};
}

}  // namespace

QImage SceneRenderer::render() {
    // A page that keeps its size under the keyboard has its content moved up (under its title bar),
    // as far as the field being typed needs to show above the keyboard, as a phone keeps a focused
    // field in sight.
    m_pan = 0;
    m_panned = nullptr;
    m_keyboard = std::clamp(VirtualKeyboard::height(), 0, frameHeight / 2);
    prv_bringIntoView();
    Control const* field = VirtualKeyboard::field();
    Page* page = nullptr;
    for (QObject* at = field ? field->parent() : nullptr; at && !page; at = at->parent())
        page = qobject_cast<Page*>(at);
    if (m_keyboard > 0 && page && !VirtualKeyboard::makesRoom(page)) {
        prv_paint(false);
        QRect const drawn = m_rects.value(field);
        int const room = frameHeight - m_keyboard - st_keyboardGap;
        if (!drawn.isNull() && drawn.bottom() >= room) {
            m_pan = std::min(drawn.bottom() + 1 - room, std::max(0, drawn.top()));
            m_panned = page;
        }
    }
    return prv_paint(true);
}

void SceneRenderer::prv_bringIntoView() {
    // Innermost first, each laid out as the ones before left it.
    for (auto const& [view, node] : ScrollView::takeBroughtIntoView()) {
        if (!view || !node || !view->content()) continue;
        prv_paint(false);
        QRect const window = m_rects.value(view) & QRect(0, 0, frameWidth, frameHeight - m_keyboard);
        QRect placed = m_rects.value(node);
        if (auto const* entry = qobject_cast<te::TokenEntry const*>(node); entry && !placed.isNull())
            placed = detail::tokenEntryTyping(entry, placed);
        if (window.isEmpty() || placed.isNull() || window.contains(placed)) continue;
        int const by = placed.height() > window.height() || placed.top() < window.top()
                           ? placed.top() - window.top()
                           : placed.bottom() - window.bottom();
        int const most = std::max(0, m_rects.value(view->content()).height() - m_rects.value(view).height());
        view->scrollToPoint(float(view->scrollPosition().x()),
                            float(std::clamp(int(view->scrollPosition().y()) + by, 0, most)));
    }
}

QImage SceneRenderer::prv_paint(bool tell) {
    QImage image(frameWidth, frameHeight, QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    detail::ScenePainter scene(painter);
    detail::SceneLayout layout(scene);
    m_painter = &scene;
    m_layout = &layout;
    QRect const frame(0, 0, frameWidth, frameHeight);
    scene.pushClip(frame, false);
    m_ceiling = 0;
    m_floor = frameHeight;
    auto* application = Application::instance();
    AbstractPane* root = application ? application->scene() : nullptr;
    if (auto* tabs = qobject_cast<TabbedPane*>(root); tabs && tabs->showTabsOnActionBar()) {
        // The tab menu's sidebar, open, lies over the tabs' pages and their bar.
        if (tabs->sidebarState() != SidebarState::Hidden) {
            prv_drawSidebar(tabs, frame);
        } else {
            if (tabs->activeTab()) prv_drawPane(tabs->activeTab()->content(), frame.adjusted(0, 0, 0, -st_tabBar));
            prv_drawTabs(tabs);
        }
    } else if (tabs) {
        // Tabs kept off the bars are in the sidebar, which the tab menu on a page's bar opens.
        m_sidebarTabs = tabs;
        if (tabs->sidebarState() != SidebarState::Hidden)
            prv_drawSidebar(tabs, frame);
        else if (tabs->activeTab())
            prv_drawPane(tabs->activeTab()->content(), frame);
        m_sidebarTabs = nullptr;
    } else {
        prv_drawPane(root, frame);
    }
    prv_drawOverlays();
    scene.popClip();
    if (tell) layout.tellShownRows();
    m_shown.clear();
    for (auto const& shown : layout.shownRows())
        if (shown.alive) m_shown.insert(shown.list, ListShown{shown.first, shown.last, shown.beginning, shown.end});
    m_rects = layout.rects();
    m_rows = layout.rows();
    m_items = scene.items();
    prv_markPassing(m_items);
    m_faults = detail::sceneFaults(m_items, frame);
    m_faults += detail::listFaults(layout.pictures(), m_keyboard);
    m_painter = nullptr;
    m_layout = nullptr;
    m_faults += detail::controlFaults(*this);
    m_faults += detail::contentFaults(*this);
    m_faults += detail::keyboardFaults(m_items, keyboardArea(), VirtualKeyboard::field());
    return image;
}

QString SceneRenderer::reportPath(QString const& picture) {
    QString base = picture;
    if (base.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) base.chop(4);
    return base + QStringLiteral(".layout.json");
}

QString SceneRenderer::save(QString const& path) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QStringLiteral("drawing needs a QGuiApplication");
    QImageWriter writer(path, "png");
    if (!writer.write(render())) return QStringLiteral("can't write %1: %2").arg(path, writer.errorString());
    QSaveFile out(reportPath(path));
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(report()).toJson()) < 0 || !out.commit())
        return QStringLiteral("can't write %1: %2").arg(out.fileName(), out.errorString());
    return QString();
}

QJsonObject SceneRenderer::report() const {
    static char const* const st_kinds[] = {"control", "text", "image", "row"};
    QJsonArray items;
    for (detail::DrawnItem const& item : m_items) {
        QJsonObject entry{{"kind", st_kinds[item.kind]}, {"name", item.name}, {"rect", prv_rect(item.rect)}};
        if (item.kind == detail::DrawnItem::Row && !item.shown.isEmpty()) entry.insert("blank", item.shown);
        if (item.kind == detail::DrawnItem::Row && item.blank) entry.insert("drawsNothing", true);
        if (item.kind == detail::DrawnItem::Text) {
            entry.insert("shown", item.shown);
            entry.insert("ink", prv_rect(item.ink));
            if (item.elided) entry.insert("elided", true);
        }
        if (item.placeholder) entry.insert("placeholder", true);
        if (!item.file.isEmpty()) entry.insert("file", item.file);
        if (item.link.isValid()) entry.insert("link", item.link.toString());
        if (item.layer) entry.insert("layer", item.layer);
        items.append(entry);
    }
    return QJsonObject{{"frame", prv_rect(QRect(0, 0, frameWidth, frameHeight))},
                       {"faults", QJsonArray::fromStringList(m_faults)},
                       {"items", items}};
}

void SceneRenderer::prv_icon(QObject const* node, QRect const& rect, QUrl const& source, QColor const& tint) {
    QImage image = m_painter->load(source);
    if (image.isNull()) {
        if (!source.isEmpty()) m_painter->placeholder(node, rect, detail::ScenePainter::fileOf(source));
        return;
    }
    if (tint.isValid()) {
        // The icon's shape in the tint: light on the dark tab bar.
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter recolour(&image);
        recolour.setCompositionMode(QPainter::CompositionMode_SourceIn);
        recolour.fillRect(image.rect(), tint);
    }
    m_painter->image(node, rect, image, detail::ScenePainter::Fit::Fit, detail::ScenePainter::fileOf(source));
}

QList<Tab*> SceneRenderer::barTabs(TabbedPane const* tabs) {
    QList<Tab*> all;
    for (int i = 0; i < tabs->count(); ++i) all << tabs->at(i);
    if (int(all.size()) * st_tabLeast <= frameWidth) return all;
    // The first that fit beside the tab menu; the active one, when it is not among them, takes the
    // last slot, so that the bar shows where the user is.
    int const fit = std::max(1, (frameWidth - st_tabMenuWidth) / st_tabLeast);
    QList<Tab*> shown = all.mid(0, fit);
    if (Tab* active = tabs->activeTab(); active && !shown.contains(active)) shown.last() = active;
    return shown;
}

void SceneRenderer::prv_drawTabs(TabbedPane* tabs) {
    QRect const bar(0, frameHeight - st_tabBar, frameWidth, st_tabBar);
    m_painter->box(bar, detail::look::bar, detail::look::bar);
    QList<Tab*> const shown = barTabs(tabs);
    int const menu = shown.size() < tabs->count() ? st_tabMenuWidth : 0;
    int const slotWidth = (bar.width() - menu) / std::max(int(shown.size()), 1);
    if (menu) prv_drawTabMenu(tabs, shown, QRect(bar.left(), bar.top(), menu, bar.height()));
    // The largest size at which every title (description) fits.
    auto const largest = [&](int pixels, int smallest, bool bold, QString (Tab::*text)() const) {
        for (; pixels > smallest; --pixels) {
            QFontMetrics const metrics(font(pixels, bold));
            bool fits = true;
            for (Tab const* tab : shown) fits = fits && metrics.horizontalAdvance((tab->*text)()) <= slotWidth - 8;
            if (fits) break;
        }
        return pixels;
    };
    int const title = largest(st_tabTitleLargest, st_tabTitleSmallest, true, &Tab::title);
    int const description = largest(st_tabDescriptionLargest, st_tabDescriptionSmallest, false, &Tab::description);
    for (int i = 0; i < shown.size(); ++i) {
        Tab* tab = shown[i];
        QRect const slot(bar.left() + menu + i * slotWidth, bar.top(), slotWidth, bar.height());
        m_layout->remember(tab, slot);
        prv_drawTab(tab, slot, tab == tabs->activeTab(), title, description);
    }
}

void SceneRenderer::prv_drawTabMenu(TabbedPane* tabs, QList<Tab*> const& shown, QRect const& slot) {
    m_layout->remember(tabs, slot);
    m_painter->text(tabs, slot, QStringLiteral("☰"), prv_look(36, QColor(0xdd, 0xdd, 0xdd), Qt::AlignCenter, true));
    QPainter& painter = m_painter->painter();
    painter.setPen(QColor(0x55, 0x55, 0x55));
    painter.drawLine(slot.topRight() + QPoint(0, 20), slot.bottomRight() - QPoint(0, 20));
    // What the tabs in the menu have new shows on it.
    bool fresh = false;
    for (int i = 0; i < tabs->count(); ++i)
        if (Tab* tab = tabs->at(i); !shown.contains(tab))
            fresh = fresh || tab->newContentAvailable() || tab->unreadContentCount() > 0;
    if (!fresh) return;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0x98, 0x00));
    painter.drawEllipse(QPoint(slot.right() - 24, slot.top() + 26), 10, 10);
    painter.restore();
}

void SceneRenderer::prv_drawSidebar(TabbedPane* tabs, QRect const& frame) {
    m_painter->box(frame, detail::look::bar, detail::look::bar);
    for (int i = 0; i < tabs->count(); ++i) {
        Tab* tab = tabs->at(i);
        QRect const row(frame.left(), frame.top() + i * st_tabBar, frame.width(), st_tabBar);
        m_layout->remember(tab, row);
        bool const active = tab == tabs->activeTab();
        if (active) m_painter->painter().fillRect(row.adjusted(0, 0, 0, -1), detail::look::accent);
        QColor const colour = active ? QColor(Qt::white) : QColor(0xdd, 0xdd, 0xdd);
        prv_icon(tab, QRect(row.left() + 28, row.center().y() - st_icon / 2, st_icon, st_icon), tab->imageSource(),
                 colour);
        QString const title = tab->title().isEmpty() ? tab->objectName() : tab->title();
        QString const count = tab->unreadContentCount() > 0 ? QString::number(tab->unreadContentCount()) : QString();
        // Its description under its title.
        QRect const texts = row.adjusted(100, 0, count.isEmpty() ? -28 : -100, 0);
        bool const described = !tab->description().isEmpty();
        m_painter->text(tab, described ? texts.adjusted(0, 14, 0, -texts.height() / 2 + 4) : texts, title,
                        prv_look(28, colour, Qt::AlignLeft | (described ? Qt::AlignBottom : Qt::AlignVCenter), active));
        if (described)
            m_painter->text(tab, texts.adjusted(0, texts.height() / 2 + 6, 0, -10), tab->description(),
                            prv_look(20, active ? colour : QColor(0xaa, 0xaa, 0xaa), Qt::AlignLeft | Qt::AlignTop));
        if (!count.isEmpty()) {
            m_painter->text(tab, row.adjusted(row.width() - 96, 0, -28, 0), count,
                            prv_look(24, colour, Qt::AlignRight | Qt::AlignVCenter, true));
        } else if (tab->newContentAvailable()) {
            // Something new without a count: the tab bar's marker.
            QPainter& painter = m_painter->painter();
            painter.save();
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0xff, 0x98, 0x00));
            painter.drawEllipse(QPoint(row.right() - 40, row.center().y()), 10, 10);
            painter.restore();
        }
    }
}

void SceneRenderer::prv_drawTab(Tab* tab, QRect const& slot, bool active, int titlePixels, int descriptionPixels) {
    QPainter& painter = m_painter->painter();
    QColor const colour = active ? QColor(Qt::white) : QColor(0xaa, 0xaa, 0xaa);
    if (active) painter.fillRect(QRect(slot.left(), slot.top(), slot.width(), 6), detail::look::accent);
    // A description goes under the title: the icon makes room for it.
    bool const described = !tab->description().isEmpty();
    int const side = described ? st_icon - 8 : st_icon;
    QRect const icon(slot.center().x() - side / 2, slot.top() + (described ? 12 : 14), side, side);
    prv_icon(tab, icon, tab->imageSource(), colour);
    // A tab shown by its image only goes by its name.
    QString const title = tab->title().isEmpty() ? tab->objectName() : tab->title();
    int const under = described ? descriptionPixels + 8 : 0;
    QRect const titled(slot.left() + 4, icon.bottom() + (described ? 2 : 6), slot.width() - 8,
                       slot.bottom() - icon.bottom() - (described ? 4 : 10) - under);
    m_painter->text(tab, titled, title, prv_look(titlePixels, colour, Qt::AlignCenter, active));
    if (described)
        m_painter->text(tab, QRect(titled.left(), titled.bottom() + 1, titled.width(), under), tab->description(),
                        prv_look(descriptionPixels, colour, Qt::AlignHCenter | Qt::AlignTop));
    QPoint const marker(slot.right() - 24, slot.top() + 26);
    if (tab->unreadContentCount() > 0) {
        QRect const badge(marker.x() - 20, marker.y() - 16, 40, 32);
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xd3, 0x2f, 0x2f));
        painter.drawRoundedRect(badge, 16, 16);
        painter.restore();
        m_painter->text(tab, badge, QString::number(tab->unreadContentCount()),
                        prv_look(18, Qt::white, Qt::AlignCenter, true));
    } else if (tab->newContentAvailable()) {
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xff, 0x98, 0x00));
        painter.drawEllipse(marker, 10, 10);
        painter.restore();
    }
}

void SceneRenderer::prv_drawPane(AbstractPane* pane, QRect const& rect) {
    if (auto* navigation = qobject_cast<NavigationPane*>(pane)) {
        if (navigation->top())
            prv_drawPage(navigation->top(), rect, navigation->count() > 1 && navigation->backButtonsVisible());
    } else if (auto* page = qobject_cast<Page*>(pane)) {
        prv_drawPage(page, rect, false);
    }
}

void SceneRenderer::prv_drawPage(Page* page, QRect const& given, bool back) {
    // Made room for, the keyboard takes the page's bottom.
    QRect rect = given;
    if (m_keyboard > 0 && VirtualKeyboard::makesRoom(page))
        rect.setBottom(std::min(rect.bottom(), frameHeight - m_keyboard - 1));
    m_layout->remember(page, rect);
    QRect content = rect;
    // A title bar over the content is drawn after it, where the content goes on under it.
    bool const over = page->titleBar() && page->titleBar()->visibility() == ChromeVisibility::Overlay;
    if (QRect const title = over ? QRect() : prv_drawTitleBar(page, rect); !title.isNull())
        content.setTop(title.bottom() + 1);
    QRect const actions = prv_drawActionBar(page, rect, back);
    if (!actions.isNull()) content.setBottom(actions.top() - 1);
    m_ceiling = content.top();
    m_floor = actions.isNull() ? rect.bottom() + 1 : actions.top();
    Control* root = page->content();
    if (root && !detail::SceneLayout::hidden(root)) {
        // The page's content fills it and, like a list, may go on below; under a bar over it, it
        // is not seen.
        QRect shown = content;
        if (over && !page->titleBar()->title().isEmpty()) shown.setTop(rect.top() + st_titleBar);
        m_painter->pushClip(shown, true);
        // Kept under the keyboard, it goes up under its title bar for the field being typed.
        m_layout->draw(root, page == m_panned ? content.translated(0, -m_pan) : content);
        m_painter->popClip();
    }
    if (QRect const title = over ? prv_drawTitleBar(page, rect) : QRect(); !title.isNull())
        m_ceiling = title.bottom() + 1;
}

QRect SceneRenderer::prv_drawTitleBar(Page* page, QRect const& rect) {
    TitleBar* title = page->titleBar();
    if (!title || title->title().isEmpty() || title->visibility() == ChromeVisibility::Hidden) return QRect();
    QRect const bar(rect.left(), rect.top(), rect.width(), st_titleBar);
    m_layout->remember(title, bar);
    m_painter->box(bar, detail::look::bar, detail::look::bar);
    int side = 24;
    for (ActionItem* action : {title->dismissAction(), title->acceptAction()}) {
        if (!action) continue;
        bool const accept = action == title->acceptAction();
        QRect const slot = accept ? QRect(bar.right() - 149, bar.top(), 150, bar.height())
                                  : QRect(bar.left(), bar.top(), 150, bar.height());
        m_layout->remember(action, slot);
        // The accept action does the sheet's job: it stands out as its main button does.
        if (accept && action->isEnabled()) {
            QPainter& painter = m_painter->painter();
            painter.save();
            painter.setPen(Qt::NoPen);
            painter.setBrush(detail::look::accent);
            painter.drawRoundedRect(QRectF(slot.adjusted(10, 16, -10, -16)), 8, 8);
            painter.restore();
        }
        m_painter->text(
            action, slot.adjusted(12, 0, -12, 0), action->title(),
            prv_look(22, action->isEnabled() ? QColor(Qt::white) : QColor(0x88, 0x88, 0x88), Qt::AlignCenter));
        side = 150;
    }
    m_painter->text(title, bar.adjusted(side, 0, -side, 0), title->title(),
                    prv_look(30, Qt::white, Qt::AlignCenter, true));
    return bar;
}

QRect SceneRenderer::prv_drawActionBar(Page* page, QRect const& rect, bool back) {
    QList<AbstractActionItem*> actions = user::barActions(page);
    // While a list chooses rows, its Cancel takes the place of back, its status the line above the bar.
    MultiSelectHandler* const choosing = user::choosing(page);
    if (choosing) actions.removeAll(choosing->cancelAction());
    // Actions placed on the bar take their slots first; the default ones fill what is left.
    int forced = 0;
    for (AbstractActionItem* action : actions)
        if (action && action->actionBarPlacement() == ActionBarPlacement::OnBar) ++forced;
    int defaults = std::max(0, st_barSlots - forced);
    QList<AbstractActionItem*> onBar;
    bool overflow = false;
    for (AbstractActionItem* action : actions) {
        if (!action) continue;
        int const placement = action->actionBarPlacement();
        bool const fits = onBar.size() < st_barSlots && (placement == ActionBarPlacement::OnBar ||
                                                         (placement != ActionBarPlacement::InOverflow && defaults > 0));
        if (!fits) {
            overflow = true;
            continue;
        }
        if (placement != ActionBarPlacement::OnBar) --defaults;
        onBar << action;
    }
    // The tab menu goes where back goes on the first page of a tab.
    TabbedPane* const menu = back || choosing ? nullptr : m_sidebarTabs;
    if (!back && !choosing && !menu && onBar.isEmpty() && !overflow) return QRect();
    QRect const bar(rect.left(), rect.bottom() - st_actionBar + 1, rect.width(), st_actionBar);
    m_painter->box(bar, QColor(0xf3, 0xf3, 0xf3), detail::look::line);
    int x = bar.left();
    QRect drawn = bar;
    if (choosing) {
        AbstractActionItem* cancel = choosing->cancelAction();
        QRect const slot(x, bar.top(), st_backWidth, bar.height());
        m_layout->remember(cancel, slot);
        m_painter->text(cancel, slot.adjusted(8, 0, -8, 0), QStringLiteral("✕ ") + cancel->title(),
                        prv_look(22, ink, Qt::AlignCenter));
        m_painter->painter().setPen(detail::look::line);
        m_painter->painter().drawLine(slot.topRight() + QPoint(0, 16), slot.bottomRight() - QPoint(0, 16));
        x = slot.right() + 1;
        if (!choosing->status().isEmpty()) {
            QRect const line(rect.left(), bar.top() - st_statusLine, rect.width(), st_statusLine);
            m_painter->box(line, QColor(0xe8, 0xf0, 0xfb), detail::look::line);
            m_painter->text(choosing, line.adjusted(24, 0, -24, 0), choosing->status(),
                            prv_look(24, ink, Qt::AlignLeft | Qt::AlignVCenter, true));
            drawn = drawn.united(line);
        }
    } else if (menu) {
        QRect const slot(x, bar.top(), st_backWidth, bar.height());
        m_layout->remember(menu, slot);
        m_painter->text(menu, slot.adjusted(8, 0, -8, 0), QStringLiteral("☰"),
                        prv_look(36, ink, Qt::AlignCenter, true));
        m_painter->painter().setPen(detail::look::line);
        m_painter->painter().drawLine(slot.topRight() + QPoint(0, 16), slot.bottomRight() - QPoint(0, 16));
        x = slot.right() + 1;
    } else if (back) {
        ActionItem* backAction = page->navigationBackButton();
        QString const text = backAction && !backAction->title().isEmpty() ? backAction->title() : "Back";
        QRect const slot(x, bar.top(), st_backWidth, bar.height());
        // The page's own back button, else the pane's back, which a tap there presses.
        QObject* const pressed = backAction ? static_cast<QObject*>(backAction) : page->parent();
        m_layout->remember(pressed, slot);
        m_painter->text(pressed, slot.adjusted(8, 0, -8, 0), QStringLiteral("‹ ") + text,
                        prv_look(22, ink, Qt::AlignCenter));
        m_painter->painter().setPen(detail::look::line);
        m_painter->painter().drawLine(slot.topRight() + QPoint(0, 16), slot.bottomRight() - QPoint(0, 16));
        x = slot.right() + 1;
    }
    int const more = overflow ? st_overflowWidth : 0;
    int const each = onBar.isEmpty() ? 0 : (bar.right() + 1 - more - x) / int(onBar.size());
    for (AbstractActionItem* action : onBar) {
        QRect const slot(x, bar.top(), each, bar.height());
        m_layout->remember(action, slot);
        QColor const colour = action->isEnabled() ? ink : detail::look::grey;
        QRect titleBox = slot.adjusted(6, 8, -6, -6);
        if (!action->imageSource().isEmpty()) {
            QRect const icon(slot.center().x() - st_icon / 2, slot.top() + 8, st_icon, st_icon);
            m_painter->painter().save();
            if (!action->isEnabled()) m_painter->painter().setOpacity(0.4);
            prv_icon(action, icon, action->imageSource());
            m_painter->painter().restore();
            titleBox.setTop(icon.bottom() + 2);
        }
        // Up to two lines under the icon.
        m_painter->text(action, titleBox, detail::SceneText{action->title(), false},
                        prv_look(st_actionTitle, colour, Qt::AlignHCenter | Qt::AlignVCenter), true);
        x += each;
    }
    if (overflow)
        m_painter->text(page, QRect(bar.right() + 1 - more, bar.top(), more, bar.height()), QStringLiteral("⋮"),
                        prv_look(36, ink, Qt::AlignCenter, true));
    return drawn;
}

void SceneRenderer::prv_drawOverlays() {
    QRect const frame(0, 0, frameWidth, frameHeight);
    QPainter& painter = m_painter->painter();
    int layer = 0;
    for (AbstractDialog* open : AbstractDialog::openSheets()) {
        m_painter->setLayer(++layer);
        m_layout->remember(open, frame);
        if (auto* sheet = qobject_cast<Sheet*>(open)) {
            painter.fillRect(frame, QColor(background));
            if (sheet->content()) prv_drawPage(sheet->content(), frame, false);
        } else if (auto* dialog = qobject_cast<Dialog*>(open)) {
            painter.fillRect(frame, QColor(0, 0, 0, 0x80));
            Control* content = dialog->content();
            // In the room the keyboard leaves, as a phone moves a dialog above it.
            int const room = frameHeight - m_keyboard;
            int const height = content ? std::min(m_layout->height(content, 620), room - 160) : 0;
            QRect const box(50, std::max(24, (room - height - 48) / 2), 620, height + 48);
            m_layout->remember(open, box);
            m_painter->box(box, Qt::white, detail::look::line);
            if (content && !detail::SceneLayout::hidden(content)) {
                m_painter->pushClip(box, false);
                m_layout->draw(content, box.adjusted(0, 24, 0, -24));
                m_painter->popClip();
            }
        }
    }
    prv_drawSystemDialogs(layer);
    prv_drawToasts(layer + 1);
    int const keyboard = layer + 1 + int(system::SystemToast::shownToasts().size());
    prv_drawKeyboard(keyboard);
    prv_drawEditMenu(keyboard + 1);
    m_painter->setLayer(0);
}

void SceneRenderer::prv_drawEditMenu(int layer) {
    // Over its field where the field was drawn: above it, else under it.
    TextEditMenu const* menu = TextEditMenu::instance();
    QRect const field = menu->field() ? m_layout->rectOf(menu->field()) : QRect();
    QList<ActionItem*> const actions = menu->actions();
    if (field.isEmpty() || actions.isEmpty()) return;
    constexpr int st_slot = 160;
    constexpr int st_height = 72;
    int const width = st_slot * int(actions.size());
    int const left = std::clamp(field.center().x() - width / 2, 8, frameWidth - 8 - width);
    int const top = field.top() - st_height - 8 >= m_ceiling ? field.top() - st_height - 8 : field.bottom() + 8;
    m_painter->setLayer(layer);
    QPainter& painter = m_painter->painter();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(bar);
    painter.drawRoundedRect(QRect(left, top, width, st_height), 12, 12);
    painter.restore();
    for (int i = 0; i < actions.size(); ++i) {
        QRect const slot(left + i * st_slot, top, st_slot, st_height);
        m_layout->remember(actions[i], slot);
        m_painter->control(actions[i], slot, 0);
        m_painter->text(actions[i], slot.adjusted(8, 0, -8, 0), actions[i]->title(),
                        prv_look(26, Qt::white, Qt::AlignCenter, true));
    }
}

void SceneRenderer::prv_drawKeyboard(int layer) {
    if (m_keyboard <= 0) return;
    // It lies over everything and takes the taps there: none reaches what is under it.
    QRect const area = keyboardArea();
    m_painter->setLayer(layer);
    m_layout->remember(detail::keyboardNode(), area);
    m_painter->control(detail::keyboardNode(), area, 0);
    detail::drawKeyboard(*m_painter, area);
}

void SceneRenderer::prv_drawSystemDialogs(int& layer) {
    QRect const frame(0, 0, frameWidth, frameHeight);
    detail::TextLook const body = prv_look(detail::look::bodyPixels, ink, Qt::AlignLeft | Qt::AlignTop);
    for (system::SystemDialog* dialog : system::SystemDialog::shownDialogs()) {
        m_painter->setLayer(++layer);
        m_painter->painter().fillRect(frame, QColor(0, 0, 0, 0x80));
        int const textHeight = m_painter->textHeight(detail::SceneText{dialog->body(), false}, body, 572, true);
        int const height = std::min(48 + 56 + textHeight + 24 + 84, frameHeight - 160);
        QRect const box(50, (frameHeight - height) / 2, 620, height);
        m_layout->remember(dialog, box);
        m_painter->box(box, Qt::white, detail::look::line);
        m_painter->text(dialog, QRect(box.left() + 24, box.top() + 24, 572, 56), dialog->title(),
                        prv_look(30, ink, Qt::AlignLeft | Qt::AlignVCenter, true));
        m_painter->text(dialog, QRect(box.left() + 24, box.top() + 80, 572, height - 80 - 108),
                        detail::SceneText{dialog->body(), false}, body, true);
        QList<system::SystemUiButton*> buttons;
        for (system::SystemUiButton* button : {dialog->cancelButton(), dialog->confirmButton()})
            if (button && !button->label().isEmpty()) buttons << button;
        for (int i = 0; i < buttons.size(); ++i) {
            int const each = 572 / int(buttons.size());
            bool const last = i + 1 == buttons.size();
            QRect const slot(box.left() + 24 + i * each, box.bottom() - 84, each - 8, 64);
            m_painter->box(slot, last ? detail::look::accent : detail::look::disabledFill, detail::look::line);
            m_painter->text(buttons[i], slot.adjusted(8, 0, -8, 0), buttons[i]->label(),
                            prv_look(22, last ? QColor(Qt::white) : ink, Qt::AlignCenter));
        }
    }
}

void SceneRenderer::prv_drawToasts(int layer) {
    // Where each asks to be, as a phone's toasts are: under the title bar of the screen in front,
    // in its middle, or above its action bar; the newest nearest that edge, the middle's first.
    QList<system::SystemToast*> const toasts = system::SystemToast::shownToasts();
    QPainter& painter = m_painter->painter();
    detail::TextLook const body = prv_look(detail::look::bodyPixels, Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    auto const labelOf = [](system::SystemToast const* toast) {
        return toast->button() ? toast->button()->label() : QString();
    };
    auto const heightOf = [&](system::SystemToast const* toast) {
        int const textWidth = labelOf(toast).isEmpty() ? 552 : 392;
        return std::min(m_painter->textHeight(detail::SceneText{toast->body(), false}, body, textWidth, true) + 40,
                        400);
    };
    int middleHeight = -st_toastGap;
    for (system::SystemToast const* toast : toasts)
        if (prv_toastEdge(toast->position()) == system::SystemUiPosition::MiddleCenter)
            middleHeight += heightOf(toast) + st_toastGap;
    int top = m_ceiling + st_toastMargin;
    // Above the keyboard while it shows.
    int const floor = std::min(m_floor, frameHeight - m_keyboard);
    int bottom = floor - st_toastMargin;
    int middle = std::max(top, (m_ceiling + floor - middleHeight) / 2);
    // A toast hides no text field of the screen in front (the one being typed, which it may tell
    // is full, or a chat's composer under its notice), and, where it finds room for it, nothing
    // else a user presses there either: it goes the least way from where it asks to be that does.
    QList<QRect> fields;
    QList<QRect> controls;
    int front = 0;
    for (detail::DrawnItem const& item : m_painter->items()) front = std::max(front, item.layer);
    for (detail::DrawnItem const& item : m_painter->items()) {
        if (item.kind != detail::DrawnItem::Control || item.layer != front) continue;
        QRect const shown = item.rect & item.clip;
        if (shown.isEmpty()) continue;
        if (qobject_cast<AbstractTextControl const*>(item.node) || qobject_cast<te::TokenEntry const*>(item.node))
            fields << shown;
        else if (detail::isInteractive(item.node) && user::enabled(item.node, nullptr))
            controls << shown;
    }
    if (QRect const typed = m_layout->rectOf(VirtualKeyboard::field()); m_keyboard > 0 && !typed.isNull())
        fields << typed;
    // 0: hides nothing; 1: covers a control; 2: hides a field.
    auto const hides = [&](QRect const& box) {
        for (QRect const& field : fields)
            if (field.intersects(box)) return 2;
        for (QRect const& control : controls)
            if (QRect const both = control & box; both.width() > 2 && both.height() > 2) return 1;
        return 0;
    };
    // Up (-1), down (1) or either way (0) from where it asks to be, within top and bottom; where
    // every place hides a field it stays.
    auto const clear = [&](QRect const& asked, int way) {
        QRect best = asked;
        int least = hides(asked);
        for (int by = 8; least > 0 && by < frameHeight; by += 8)
            for (int sign : {1, -1}) {
                if (way != 0 && sign != way) continue;
                QRect const there = asked.translated(0, sign * by);
                if (there.top() < top || there.bottom() > bottom) continue;
                if (int const hidden = hides(there); hidden < least) {
                    best = there;
                    least = hidden;
                }
            }
        return best;
    };
    if (middleHeight > 0) middle = clear(QRect(60, middle, 600, middleHeight), 0).top();
    for (int i = int(toasts.size()) - 1; i >= 0; --i) {
        m_painter->setLayer(layer + i);
        system::SystemToast* toast = toasts[i];
        QString const label = labelOf(toast);
        int const textWidth = label.isEmpty() ? 552 : 392;
        int const height = heightOf(toast);
        QRect box;
        switch (prv_toastEdge(toast->position())) {
        case system::SystemUiPosition::TopCenter:
            box = clear(QRect(60, top, 600, height), 1);
            top = box.bottom() + 1 + st_toastGap;
            break;
        case system::SystemUiPosition::BottomCenter:
            box = clear(QRect(60, bottom - height, 600, height), -1);
            bottom = box.top() - st_toastGap;
            break;
        default:
            box = QRect(60, middle, 600, height);
            middle = box.bottom() + 1 + st_toastGap;
            break;
        }
        m_layout->remember(toast, box);
        m_painter->control(toast, box, 0);
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x32, 0x32, 0x32, 0xee));
        painter.drawRoundedRect(box, 16, 16);
        painter.restore();
        m_painter->text(toast, QRect(box.left() + 24, box.top() + 20, textWidth, height - 40),
                        detail::SceneText{toast->body(), false}, body, true);
        if (!label.isEmpty())
            m_painter->text(toast, QRect(box.right() - 170, box.top(), 150, height), label,
                            prv_look(26, QColor(0x64, 0xb5, 0xf6), Qt::AlignRight | Qt::AlignVCenter, true));
    }
}

}  // namespace wm::rillwork
