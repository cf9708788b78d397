// Lists: their leading visual and rows, laid out as the platform's list lays them out, from where
// the list is scrolled to outward: the row it was scrolled to (or its beginning, or its end) first,
// then the rows below it and above it until the view is full, each realised and measured as it is
// placed. A list never scrolls above its beginning nor below its end. Rows beside each other (a
// grid's cells, a flow's, a list laid out sideways) go in lines; the rows of a flow and of a sideways
// list are placed from the list's beginning.
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/driver/detail/ListFaults.h"
#include "platform/rillwork/driver/detail/SceneKinds.h"

#include <QPainter>

#include <algorithm>
#include <deque>
#include <functional>
#include <limits>

namespace wm::rillwork::detail {

namespace {

// The width a chosen row's mark takes at the row's right end.
constexpr int st_markRoom = 84;
// What a row of a list none of whose rows was measured yet is taken to take.
constexpr int st_rowGuess = 96;
// Rows placed at most on either side of the row a list was scrolled to: a list of rows of no
// height (all hidden) stops there.
constexpr int st_placedMost = 2000;
// A scroll bar's width, and its least length.
constexpr int st_barWidth = 6;
constexpr int st_barLeast = 32;

bool prv_sideways(ListView const* list) {
    auto const* stack = qobject_cast<StackListLayout const*>(list->layout());
    return stack && (stack->orientation() == LayoutOrientation::LeftToRight ||
                     stack->orientation() == LayoutOrientation::RightToLeft);
}

bool prv_choosing(ListView* list) {
    return list->selectionMode() == ListSelectionMode::Multiple || list->multiSelectHandler()->isActive();
}

// While a list chooses, what its rows one under another leave at their right end for the chosen
// mark; a grid's or a flow's cell carries the mark over its corner.
int prv_markRoom(ListView* list) {
    bool const stacked = !qobject_cast<GridListLayout*>(list->layout()) &&
                         !qobject_cast<FlowListLayout*>(list->layout()) && !prv_sideways(list);
    return stacked && prv_choosing(list) ? st_markRoom : 0;
}

int prv_headerMode(ListView const* list) {
    ListLayout const* layout = list->layout();
    return layout ? layout->headerMode() : HeaderMode::Standard;
}

// Whether the list's rows are the sections of a model of two levels, each its header and its items.
bool prv_sectioned(ListView const* list) {
    return list->dataModel() && list->rowCount() > list->dataModel()->childCount(QVariantList());
}

// A row shown: realised, or hidden by its row (it takes no room); a list of no headers shows its
// sections' items without their headers.
VisualNode* prv_shownRow(ListView* list, QVariantList const& path) {
    if (path.size() == 1 && prv_headerMode(list) == HeaderMode::None && prv_sectioned(list)) return nullptr;
    VisualNode* row = list->realize(path);
    return row && !SceneLayout::hidden(row) ? row : nullptr;
}

// How a list's rows one under another make lines: each row of a stack is a line; a grid's cells
// fill lines of its columns, each header a line of its own. A line is a run of rows by number.
class Lines {
public:
    struct Line {
        int first = 0;
        int last = -1;
    };

    Lines(SceneLayout& layout, ListView* list, int width) : m_layout(layout), m_list(list), m_width(width) {
        m_grid = qobject_cast<GridListLayout*>(list->layout());
        m_columns = m_grid ? std::max(1, m_grid->columnCount()) : 1;
        // Cells keep their spacing between them, none at the grid's edges.
        m_across = m_grid ? std::max(0, int(m_grid->horizontalCellSpacing())) : 0;
        m_down = m_grid ? std::max(0, int(m_grid->verticalCellSpacing())) : 0;
        m_cellWidth = std::max(1, (width - (m_columns - 1) * m_across) / m_columns);
        m_cellHeight = m_grid ? int(m_cellWidth / std::max(0.1f, m_grid->cellAspectRatio())) : 0;
        m_count = list->rowCount();
        m_sections = m_count > (list->dataModel() ? list->dataModel()->childCount(QVariantList()) : 0);
        m_room = prv_markRoom(list);
    }

    int count() const { return m_count; }

    Line lineOf(int row) const {
        if (!m_grid || prv_header(row)) return {row, row};
        QVariantList const path = m_list->pathAt(row);
        // A cell's column: its place among its section's cells, or among the list's.
        int const first = row - path.last().toInt() % m_columns;
        return {first, std::min(first + m_columns - 1, prv_lastOfSection(path))};
    }

    // The line's height, its rows realised and measured; a line of cells with the spacing under it.
    int height(Line const& line) {
        if (m_grid && !prv_header(line.first)) return m_cellHeight + m_down;
        VisualNode* row = prv_shownRow(m_list, m_list->pathAt(line.first));
        int const height = row ? m_layout.height(row, prv_rowWidth(row)) : 0;
        m_list->setKnownHeight(line.first, m_width, height);
        return height;
    }

    // Where each row of the line placed at y goes.
    QRect slot(int row, Line const& line, int y, int height) const {
        if (m_grid && !prv_header(row))
            return QRect(m_left + (row - line.first) * (m_cellWidth + m_across), y, m_cellWidth, m_cellHeight);
        VisualNode* node = m_list->rowAt(m_list->pathAt(row));
        return QRect(m_left, y, node ? prv_rowWidth(node) : m_width, height);
    }

    void setLeft(int left) { m_left = left; }

    // The height of every row, as known or taken to be, without making any.
    int estimatedHeight() const {
        int const guess = m_list->estimatedHeight(m_width, st_rowGuess);
        if (!m_grid) {
            int known = 0;
            qint64 const sum = m_list->knownHeights(m_width, &known);
            return int(std::min<qint64>(sum + qint64(m_count - known) * guess, std::numeric_limits<int>::max()));
        }
        int height = 0;
        for (int row = 0; row < m_count;) {
            Line const line = lineOf(row);
            if (!prv_header(row)) {
                height += m_cellHeight + m_down;
            } else {
                int const known = m_list->knownHeight(row, m_width);
                height += known >= 0 ? known : guess;
            }
            row = line.last + 1;
        }
        return height;
    }

private:
    // The number of the last row of the section the path is in: its header's last child, or the
    // list's last row.
    int prv_lastOfSection(QVariantList const& path) const {
        if (path.size() < 2) return m_count - 1;
        int const next = m_list->rowIndexOf({path[0].toInt() + 1});
        return next < 0 ? m_count - 1 : next - 1;
    }
    bool prv_header(int row) const {
        if (m_sections) return m_list->pathAt(row).size() == 1;
        return qobject_cast<Header*>(m_list->rowAt(m_list->pathAt(row))) != nullptr;
    }
    // A header groups rows: it has no mark.
    int prv_rowWidth(VisualNode const* row) const { return m_width - (qobject_cast<Header const*>(row) ? 0 : m_room); }

    SceneLayout& m_layout;
    ListView* m_list;
    GridListLayout* m_grid = nullptr;
    int m_width;
    int m_left = 0;
    int m_columns = 1;
    int m_across = 0;
    int m_down = 0;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    int m_count = 0;
    bool m_sections = false;
    int m_room = 0;
};

// One placed row: its number, path and node, and its slot.
struct Placed {
    int row;
    QVariantList path;
    VisualNode* node;
    QRect slot;
    // Where the row's line ends, with the space a grid keeps under its cells; its slot's bottom
    // where none is given.
    int lineBottom = -1;
};

// The rows of a list one under another placed over the view, from the row the list was scrolled to
// outward, and whether the view shows the list's beginning and end; the leading visual's top in
// *leadingTop when it shows.
QList<Placed> prv_placeLines(SceneLayout& layout, ListView* list, QRect const& view, int leadingHeight, int* leadingTop,
                             bool* beginning, bool* end, int* lastPlaced) {
    Lines lines(layout, list, view.width());
    lines.setLeft(view.left());
    QList<Placed> placed;
    *leadingTop = view.top();
    *beginning = *end = true;
    *lastPlaced = -1;
    int const count = lines.count();
    ListScrollTarget const& target = list->scrollTarget();
    if (count == 0) {
        // No rows: a head taller than the view scrolls as far as its foot, where its first row would
        // start.
        int const lowest = std::min(view.top(), view.bottom() + 1 - leadingHeight);
        if (target.kind == ListScrollTarget::RowTop)
            *leadingTop = std::clamp(view.top() + target.top - leadingHeight, lowest, view.top());
        *beginning = *leadingTop >= view.top();
        *end = *leadingTop + leadingHeight <= view.bottom() + 1;
        return placed;
    }
    bool const sticks = list->stickToEdgePolicy() == ListStickToEdgePolicy::End;
    ListScrollTarget::Kind kind = target.kind;
    if (kind == ListScrollTarget::Unset) kind = sticks ? ListScrollTarget::End : ListScrollTarget::Beginning;
    int anchor = 0;
    if (kind == ListScrollTarget::End) {
        anchor = count - 1;
    } else if (kind == ListScrollTarget::RowBottom || kind == ListScrollTarget::RowTop) {
        anchor = list->rowIndexOf(target.path);
        // A path past the rows names the last.
        if (anchor < 0) anchor = target.path.value(0).toInt() < 0 ? 0 : count - 1;
    }
    struct Placing {
        Lines::Line line;
        int top;
        int height;
        int bottom() const { return top + height; }
    };
    std::deque<Placing> shown;
    Lines::Line const first = lines.lineOf(anchor);
    int const firstHeight = lines.height(first);
    int top = view.top() + leadingHeight;
    if (kind == ListScrollTarget::End || kind == ListScrollTarget::RowBottom)
        top = view.bottom() + 1 - firstHeight;
    else if (kind == ListScrollTarget::RowTop)
        top = view.top() + target.top;
    shown.push_back({first, top, firstHeight});
    int placedBelow = 0;
    int placedAbove = 0;
    auto const fillDown = [&] {
        while (shown.back().bottom() <= view.bottom() && shown.back().line.last < count - 1 &&
               placedBelow < st_placedMost) {
            Lines::Line const next = lines.lineOf(shown.back().line.last + 1);
            int const height = lines.height(next);
            shown.push_back({next, shown.back().bottom(), height});
            placedBelow += next.last - next.first + 1;
        }
    };
    auto const fillUp = [&] {
        while (shown.front().top > view.top() && shown.front().line.first > 0 && placedAbove < st_placedMost) {
            Lines::Line const before = lines.lineOf(shown.front().line.first - 1);
            int const height = lines.height(before);
            shown.push_front({before, shown.front().top - height, height});
            placedAbove += before.last - before.first + 1;
        }
    };
    auto const shift = [&](int by) {
        for (Placing& line : shown) line.top += by;
    };
    auto const contentTop = [&] { return shown.front().top - leadingHeight; };
    auto const atBeginning = [&] { return shown.front().line.first == 0; };
    fillDown();
    fillUp();
    // Never above the beginning: the rows below then fill what that leaves.
    if (atBeginning() && contentTop() > view.top()) {
        shift(view.top() - contentTop());
        fillDown();
    }
    // Never below the end, unless all the rows are shorter than the view.
    if (shown.back().line.last == count - 1 && shown.back().bottom() <= view.bottom()) {
        int by = view.bottom() + 1 - shown.back().bottom();
        if (atBeginning()) by = std::min(by, view.top() - contentTop());
        if (by > 0) {
            shift(by);
            fillUp();
            if (atBeginning() && contentTop() > view.top()) shift(view.top() - contentTop());
        }
    }
    *leadingTop = contentTop();
    *beginning = atBeginning() && contentTop() >= view.top();
    *end = shown.back().line.last == count - 1 && shown.back().bottom() <= view.bottom() + 1;
    *lastPlaced = shown.back().line.last;
    for (Placing const& line : shown)
        for (int row = line.line.first; row <= line.line.last; ++row) {
            QVariantList const path = list->pathAt(row);
            VisualNode* node = prv_shownRow(list, path);
            QRect const slot = lines.slot(row, line.line, line.top, line.height);
            if (node && !slot.isEmpty()) placed.append({row, path, node, slot, line.bottom() - 1});
        }
    return placed;
}

// The rows of a flow (side by side at their own widths, a line as high as its tallest row) or of a
// sideways list, placed from the list's beginning while place answers true.
// The number of the last row it came to.
int prv_placeFromBeginning(SceneLayout& layout, ListView* list, QRect const& area,
                           std::function<bool(Placed const&)> const& place) {
    bool const sideways = prv_sideways(list);
    int lineHeight = 0;
    int x = area.left();
    int y = area.top();
    int row = 0;
    for (; row < list->rowCount(); ++row) {
        QVariantList const path = list->pathAt(row);
        VisualNode* node = prv_shownRow(list, path);
        if (!node) continue;
        QRect slot;
        int const natural = layout.width(node);
        if (sideways) {
            slot = QRect(x, area.top(), natural < 0 ? area.height() : natural, area.height());
            x += slot.width();
        } else if (!qobject_cast<Header*>(node)) {
            int const width = natural < 0 ? area.width() : std::min(natural, area.width());
            if (x > area.left() && x + width > area.left() + area.width()) {
                x = area.left();
                y += lineHeight;
                lineHeight = 0;
            }
            slot = QRect(x, y, width, layout.height(node, width));
            x += width;
            lineHeight = std::max(lineHeight, slot.height());
        } else {
            if (x > area.left()) y += lineHeight;
            x = area.left();
            lineHeight = 0;
            slot = QRect(area.left(), y, area.width(), layout.height(node, area.width()));
            y += slot.height();
        }
        if (!slot.isEmpty() && !place({row, path, node, slot})) return row;
    }
    return row - 1;
}

bool prv_linesOneUnderAnother(ListView const* list) {
    return !prv_sideways(list) && !qobject_cast<FlowListLayout const*>(list->layout());
}

// The room above a list's first row: its leading visual, then its top padding.
int prv_aboveRows(SceneLayout& layout, ListView* list, int width) {
    VisualNode* leading = list->leadingVisual();
    return (leading ? layout.height(leading, width) : 0) + std::max(0, int(list->topPadding()));
}

int prv_listHeight(SceneLayout& layout, QObject* node, int width) {
    auto* list = static_cast<ListView*>(node);
    int const leading = prv_aboveRows(layout, list, width);
    if (prv_linesOneUnderAnother(list)) return leading + Lines(layout, list, width).estimatedHeight();
    int bottom = 0;
    prv_placeFromBeginning(layout, list, QRect(0, 0, width, 0), [&](Placed const& placed) {
        bottom = std::max(
            bottom, prv_sideways(list) ? layout.height(placed.node, placed.slot.width()) : placed.slot.bottom() + 1);
        return bottom < measureLimit;
    });
    return leading + bottom;
}

// How far a flow or a sideways list is scrolled down: to its end or to the row it was last asked to
// show; a list never scrolled is at its end when it sticks to it, else at its top.
int prv_flowOffset(ListView* list, QRect const& rect, int contentBottom, QList<Placed> const& places) {
    ListScrollTarget const& target = list->scrollTarget();
    int const most = std::max(0, contentBottom - rect.bottom());
    switch (target.kind) {
    case ListScrollTarget::Unset: return list->stickToEdgePolicy() == ListStickToEdgePolicy::End ? most : 0;
    case ListScrollTarget::Beginning: return 0;
    case ListScrollTarget::End: return most;
    default:
        for (Placed const& place : places)
            if (place.path == target.path) return std::clamp(place.slot.bottom() - rect.bottom(), 0, most);
        return 0;
    }
}

// Under a row's mark, what its right edge shows goes on (its background, highlight and lines): the
// row and its mark read as one.
void prv_continueRow(ScenePainter& painter, QRect const& slot, QRect const& whole) {
    auto* picture = dynamic_cast<QImage*>(painter.painter().device());
    if (!picture || whole.right() <= slot.right()) return;
    QRect const edge = QRect(slot.right(), slot.top(), 1, slot.height()) & picture->rect();
    if (edge.isEmpty()) return;
    painter.painter().drawImage(QRect(slot.right() + 1, edge.top(), whole.right() - slot.right(), edge.height()),
                                picture->copy(edge));
}

// A chosen row's mark at its right end, as a picker of several shows it: a white tick on a ringed
// disc, which reads on a pale row and on a row's own deep highlight alike. A tap on it is one on
// its row.
void prv_checkMark(ScenePainter& painter, QObject const* row, QRect const& slot) {
    QPoint const centre(slot.right() - st_markRoom / 2, slot.center().y());
    QPainter& raw = painter.painter();
    raw.save();
    raw.setRenderHint(QPainter::Antialiasing);
    raw.setPen(QPen(Qt::white, 3));
    raw.setBrush(look::accent);
    raw.drawEllipse(centre, 22, 22);
    raw.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    raw.drawPolyline(QPolygon({centre + QPoint(-11, 1), centre + QPoint(-3, 9), centre + QPoint(12, -8)}));
    raw.restore();
    painter.sign(row, QRect(centre - QPoint(24, 24), QSize(48, 48)), QStringLiteral("✓"));
}

// What the list's check reads of its drawing.
ListPicture prv_picture(ListView* list, QRect const& view, int first, int last, int lastBottom, int lastPlaced) {
    ListPicture picture;
    picture.name = QStringLiteral("ListView");
    if (!list->objectName().isEmpty()) picture.name += QStringLiteral(" \"%1\"").arg(list->objectName());
    picture.view = view;
    picture.count = list->rowCount();
    picture.sticks = list->stickToEdgePolicy() == ListStickToEdgePolicy::End;
    ListScrollTarget const& target = list->scrollTarget();
    if (target.kind == ListScrollTarget::End || (target.kind == ListScrollTarget::Unset && picture.sticks)) {
        picture.target = ListPicture::End;
    } else if (target.kind == ListScrollTarget::RowBottom ||
               (target.kind == ListScrollTarget::RowTop && target.top >= 0 && target.top < view.height())) {
        // A row it was asked to show; a finger's drag holds on to a row that may leave the view.
        picture.target = ListPicture::Row;
        picture.targetRow = list->rowIndexOf(target.path);
    }
    picture.firstDrawn = first < 0 ? 0 : first;
    picture.lastDrawn = last;
    picture.lastBottom = lastBottom;
    picture.lastPlaced = lastPlaced;
    return picture;
}

// A sticky header: the header of the section the view's top row is in, pinned to the view's top
// while its rows go under it, pushed up by the next section's header; none while it shows in place.
Placed prv_pinned(SceneLayout& layout, ListView* list, QRect const& rect, QList<Placed> const& places) {
    int const mode = prv_headerMode(list);
    if (mode == HeaderMode::None || mode == HeaderMode::Standard || !prv_sectioned(list)) return {};
    Placed const* top = nullptr;
    for (Placed const& place : places)
        if (place.slot.bottom() >= rect.top() && (!top || place.row < top->row)) top = &place;
    if (!top || top->path.isEmpty()) return {};
    QVariantList const path{top->path.first()};
    if (top->path == path && top->slot.top() >= rect.top()) return {};
    // Far above, its row may be out of the list's window: the list binds one apart for the pin.
    VisualNode* header = list->rowApart(path);
    if (!header || SceneLayout::hidden(header)) return {};
    int const height = layout.height(header, rect.width());
    int y = rect.top();
    for (Placed const& place : places)
        if (place.path == QVariantList{path.first().toInt() + 1}) y = std::min(y, place.slot.top() - height);
    return {list->rowIndexOf(path), path, header, QRect(rect.left(), y, rect.width(), height)};
}

// A list showing part of its rows shows where it is by a bar at its right edge, when its document
// asks for one (the platform's own choice, at rest, is none).
void prv_scrollBar(ScenePainter& painter, ListView* list, QRect const& rect, int first, int last, bool whole) {
    int const count = list->rowCount();
    if (list->scrollIndicatorMode() != ScrollIndicatorMode::ProportionalBar || whole || count <= 0 || first < 0) return;
    int const top = rect.top() + int(qint64(rect.height()) * first / count);
    int const bottom = rect.top() + int(qint64(rect.height()) * (last + 1) / count);
    int const length = std::max(st_barLeast, bottom - top);
    QRect const bar(rect.right() - st_barWidth - 2, std::min(top, rect.bottom() + 1 - length), st_barWidth, length);
    QPainter& raw = painter.painter();
    raw.save();
    raw.setPen(Qt::NoPen);
    raw.setBrush(QColor(0x60, 0x60, 0x60, 0xa0));
    raw.drawRoundedRect(bar, st_barWidth / 2.0, st_barWidth / 2.0);
    raw.restore();
}

// Draws the placed rows that the view shows; what was drawn goes to the layout.
void prv_drawRows(SceneLayout& layout, ListView* list, QRect const& rect, QList<Placed> const& places, bool beginning,
                  bool end, int lastPlaced) {
    ScenePainter& painter = layout.painter();
    bool const choosing = prv_choosing(list);
    int const room = prv_markRoom(list);
    int drawn = 0;
    int first = -1;
    int last = -1;
    int lastBottom = rect.top();
    int shortest = 0;
    // The rows go under a pinned header: what it covers of them is not seen.
    Placed const pinned = prv_pinned(layout, list, rect, places);
    if (pinned.node) painter.pushClip(QRect(rect.left(), pinned.slot.bottom() + 1, rect.width(), rect.height()), true);
    for (Placed const& place : places) {
        QRect const& slot = place.slot;
        if (slot.bottom() < rect.top() || slot.top() > rect.bottom() || slot.left() > rect.right() ||
            slot.right() < rect.left() || (pinned.node && place.node == pinned.node))
            continue;
        // The row's width with the room it left for its mark.
        QRect const whole = qobject_cast<Header*>(place.node) ? slot : slot.adjusted(0, 0, room, 0);
        if (list->isSelected(place.path)) painter.painter().fillRect(whole, QColor(0xd6, 0xe6, 0xfa));
        int const firstItem = int(painter.items().size());
        layout.draw(place.node, slot, reinterpret_cast<quintptr>(list));
        if (whole != slot) prv_continueRow(painter, slot, whole);
        painter.row(place.node, slot, firstItem, list->dataModel()->data(place.path));
        if (choosing && list->isSelected(place.path)) prv_checkMark(painter, place.node, whole);
        // Default rows have no separator of their own.
        if (qobject_cast<StandardListItem*>(place.node)) {
            painter.painter().setPen(look::faint);
            painter.painter().drawLine(whole.bottomLeft(), whole.bottomRight());
        }
        ++drawn;
        if (!qobject_cast<Header*>(place.node) && slot.height() > 0 && (shortest == 0 || slot.height() < shortest))
            shortest = slot.height();
        first = first < 0 ? place.row : std::min(first, place.row);
        if (place.row >= last) lastBottom = std::max(place.slot.bottom(), place.lineBottom);
        last = std::max(last, place.row);
    }
    if (pinned.node) {
        painter.popClip();
        int const firstItem = int(painter.items().size());
        layout.draw(pinned.node, pinned.slot, reinterpret_cast<quintptr>(list));
        painter.row(pinned.node, pinned.slot, firstItem, list->dataModel()->data(pinned.path));
    }
    prv_scrollBar(painter, list, rect, first, last, beginning && end);
    layout.setDrawnRows(list, drawn);
    layout.noteShownRows(list, first, last, beginning, end);
    ListPicture picture = prv_picture(list, rect, first, last, lastBottom, lastPlaced);
    picture.whole = beginning && end;
    picture.across = std::any_of(places.begin(), places.end(), [&](Placed const& place) {
        return place.slot.left() > rect.right() || place.slot.right() < rect.left();
    });
    picture.shortestRow = shortest;
    layout.notePicture(picture);
}

void prv_listDraw(SceneLayout& layout, QObject* node, QRect const& rect) {
    auto* list = static_cast<ListView*>(node);
    ScenePainter& painter = layout.painter();
    VisualNode* leading = list->leadingVisual();
    if (SceneLayout::hidden(leading)) leading = nullptr;
    int const leadingHeight = leading ? layout.height(leading, rect.width()) : 0;
    int const above = prv_aboveRows(layout, list, rect.width());
    painter.pushClip(rect, true);
    if (prv_linesOneUnderAnother(list)) {
        int leadingTop = rect.top();
        bool beginning = true;
        bool end = true;
        int lastPlaced = -1;
        QList<Placed> const places =
            prv_placeLines(layout, list, rect, above, &leadingTop, &beginning, &end, &lastPlaced);
        if (leading && leadingTop + leadingHeight > rect.top())
            layout.draw(leading, QRect(rect.left(), leadingTop, rect.width(), leadingHeight));
        prv_drawRows(layout, list, rect, places, beginning, end, lastPlaced);
        painter.popClip();
        return;
    }
    // A flow's or a sideways list's rows from its beginning, then shifted by the scroll.
    QList<Placed> places;
    int contentBottom = rect.top() + above - 1;
    int const lastPlaced = prv_placeFromBeginning(
        layout, list, QRect(rect.left(), rect.top() + above, rect.width(), rect.height()), [&](Placed const& placed) {
            places.append(placed);
            contentBottom = std::max(contentBottom, placed.slot.bottom());
            return placed.slot.top() < rect.top() + measureLimit * 4;
        });
    int const offset = prv_flowOffset(list, rect, contentBottom, places);
    if (leading) layout.draw(leading, QRect(rect.left(), rect.top() - offset, rect.width(), leadingHeight));
    for (Placed& place : places) place.slot.translate(0, -offset);
    bool const whole = lastPlaced == list->rowCount() - 1;
    prv_drawRows(layout, list, rect, places, offset == 0, whole && contentBottom - offset <= rect.bottom(), lastPlaced);
    painter.popClip();
}

int prv_flexibleWidth(SceneLayout&, QObject*) { return -1; }
bool prv_alwaysFills(SceneLayout&, QObject*) { return true; }

}  // namespace

ControlKind listViewKind() {
    return {&ListView::staticMetaObject, prv_listHeight, prv_flexibleWidth, prv_listDraw, prv_alwaysFills};
}

}  // namespace wm::rillwork::detail
