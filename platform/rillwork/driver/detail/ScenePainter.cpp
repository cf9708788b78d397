#include "platform/rillwork/driver/detail/ScenePainter.h"

#include "platform/rillwork/AssetResolver.h"
#include "platform/rillwork/Color.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/rillwork/driver/detail/EmojiText.h"
#include "platform/rillwork/driver/detail/KeptWork.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFormat>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace wm::rillwork::detail {

namespace {

QString const st_ellipsis = QStringLiteral("…");

// The first text of a row's data a reader would read: a string, or one inside its maps and lists;
// addresses (URIs, paths) are not read.
QString prv_readable(QVariant const& data) {
    static QRegularExpression const st_address(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*:|/)\\S*$"));
    switch (data.userType()) {
    case QMetaType::QString: {
        QString const text = data.toString().trimmed();
        return st_address.match(text).hasMatch() ? QString() : text;
    }
    case QMetaType::QVariantMap:
        for (QVariant const& value : data.toMap())
            if (QString const text = prv_readable(value); !text.isEmpty()) return text;
        return QString();
    case QMetaType::QVariantList:
        for (QVariant const& value : data.toList())
            if (QString const text = prv_readable(value); !text.isEmpty()) return text;
        return QString();
    default: return QString();
    }
}

int prv_horizontal(int align) { return align & Qt::AlignHorizontal_Mask; }

// Each emoji cluster of the document drawn whole from the emoji face, without the variation
// selectors the face has no glyph for (which would split it).
void prv_emojiWhole(QTextDocument& document) {
    if (!emoji::mayHold(document.toPlainText())) return;
    QTextCharFormat format;
    format.setFont(emoji::face(document.defaultFont()));
    for (QTextBlock block = document.lastBlock(); block.isValid(); block = block.previous()) {
        QVector<emoji::Cluster> const found = emoji::clusters(block.text());
        for (int i = int(found.size()) - 1; i >= 0; --i) {
            QTextCursor cursor(&document);
            cursor.setPosition(block.position() + found[i].start);
            cursor.setPosition(block.position() + found[i].start + found[i].length, QTextCursor::KeepAnchor);
            QString const drawn = emoji::drawable(cursor.selectedText());
            QTextCharFormat merged = cursor.charFormat();
            merged.merge(format);
            cursor.insertText(drawn, merged);
        }
    }
}

// A rich text as a document; single-line texts keep to one line.
std::unique_ptr<QTextDocument> prv_document(SceneText const& text, TextLook const& look, bool multiline) {
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentMargin(0);
    document->setDefaultFont(look.font);
    QTextOption option;
    option.setAlignment(Qt::Alignment(prv_horizontal(look.align)));
    option.setWrapMode(multiline ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    document->setDefaultTextOption(option);
    QString html = text.text;
    if (!multiline)
        html.replace(QRegularExpression(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption), " ");
    document->setHtml(html);
    prv_emojiWhole(*document);
    return document;
}

// The text cut to its first count characters with an ellipsis after them.
void prv_truncate(QTextDocument& document, int count) {
    QTextCursor cursor(&document);
    cursor.setPosition(count);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.insertText(st_ellipsis);
}

// A plain text laid out in the lines it wraps into at the width (its line breaks kept).
std::unique_ptr<QTextLayout> prv_wrap(QString const& text, QFont const& font, int width) {
    QString prepared = text;
    prepared.replace('\n', QChar::LineSeparator);
    // Each emoji cluster as wide as the one glyph it is drawn as.
    auto layout = std::make_unique<QTextLayout>(emoji::standIn(prepared), font);
    layout->setFormats(emoji::formats(prepared, font));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine())
        line.setLineWidth(std::max(width, 1));
    layout->endLayout();
    return layout;
}

// The lines a plain text wraps into at the width, laid out afresh.
QStringList prv_wrapped(QString const& text, QFont const& font, int width) {
    // A line that fits stays whole, whatever the layout's rounding.
    if (!text.contains('\n') && emoji::advance(text, font) <= width) return {text};
    std::unique_ptr<QTextLayout> const layout = prv_wrap(text, font, width);
    QStringList lines;
    for (int i = 0; i < layout->lineCount(); ++i) {
        QTextLine const line = layout->lineAt(i);
        lines << text.mid(line.textStart(), line.textLength()).remove('\n').trimmed();
    }
    if (lines.isEmpty()) lines << QString();
    return lines;
}

// The same, laid out once per text, font and width and kept while the frames draw it.
QStringList prv_lines(QString const& text, QFont const& font, int width) {
    struct Key {
        QString text;
        QFont font;
        int width;
        bool operator==(Key const& other) const {
            return width == other.width && text == other.text && font == other.font;
        }
    };
    struct Hash {
        std::size_t operator()(Key const& key) const { return qHash(key.text, uint(key.width)) ^ qHash(key.font); }
    };
    static KeptWork<Key, QStringList, Hash> st_kept(64);
    return st_kept.get(Key{text, font, width},
                       [](Key const& key) { return prv_wrapped(key.text, key.font, key.width); });
}

}  // namespace

QRect aligned(QRect const& within, QSize const& size, int align) {
    int x = within.left();
    if (align & Qt::AlignHCenter)
        x += (within.width() - size.width()) / 2;
    else if (align & Qt::AlignRight)
        x = within.right() + 1 - size.width();
    int y = within.top();
    if (align & Qt::AlignVCenter)
        y += (within.height() - size.height()) / 2;
    else if (align & Qt::AlignBottom)
        y = within.bottom() + 1 - size.height();
    return QRect(QPoint(x, y), size);
}

QFont look::font(int pixels, bool bold) {
    // What the text face has no glyph for (most emoji) comes in colour from the emoji face, before
    // any the system would pick.
    static QStringList const st_families{QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Color Emoji")};
    QFont font;
    font.setFamilies(st_families);
    font.setPixelSize(std::max(pixels, 8));
    font.setBold(bold);
    return font;
}

TextLook TextLook::styled(TextStyle const* style) const {
    TextLook out = *this;
    if (!style) return out;
    // Size codes from 50 on are a percentage of the body text; small ones step the platform's scale.
    if (int const size = style->fontSize(); size >= 50)
        out.font.setPixelSize(look::bodyPixels * size / 100);
    else if (size > 0)
        out.font.setPixelSize(16 + 2 * std::min(size, 10));
    if (style->fontWeight() == FontWeight::Bold)
        out.font.setWeight(QFont::Bold);
    else if (style->fontWeight() == FontWeight::W100)
        out.font.setWeight(QFont::Light);
    else if (style->fontWeight() == FontWeight::Normal)
        out.font.setWeight(QFont::Normal);
    if (style->color().isValid()) {
        QColor const color = QColor::fromRgba(style->color().argb());
        // The platform's black is the look's ink.
        out.color = color == Qt::black ? look::ink : color;
    }
    int const vertical = out.align & Qt::AlignVertical_Mask;
    if (style->textAlign() == 1)
        out.align = Qt::AlignHCenter | vertical;
    else if (style->textAlign() == 2)
        out.align = Qt::AlignRight | vertical;
    return out;
}

SceneText SceneText::of(QString const& text, int format) {
    // Format codes: 0 automatic, 1 plain, 2 HTML.
    bool const rich = format == 2 || (format == 0 && Qt::mightBeRichText(text));
    return SceneText{text, rich};
}

QString SceneText::plain() const { return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text; }

void ScenePainter::pushClip(QRect const& rect, bool scrolls) {
    m_painter.save();
    m_painter.setClipRect(rect, Qt::IntersectClip);
    m_clips.append({mapped(rect), scrolls});
}

void ScenePainter::popClip() {
    if (m_clips.isEmpty()) return;
    m_clips.removeLast();
    m_painter.restore();
}

void ScenePainter::pushTransform(QTransform const& transform) {
    m_painter.save();
    m_painter.setTransform(transform, true);
    m_transforms.append(m_transform);
    m_transform = transform * m_transform;
}

void ScenePainter::popTransform() {
    if (m_transforms.isEmpty()) return;
    m_transform = m_transforms.takeLast();
    m_painter.restore();
}

QRect ScenePainter::mapped(QRect const& rect) const {
    if (m_transform.isIdentity()) return rect;
    if (m_transform.type() == QTransform::TxTranslate)
        return rect.translated(qRound(m_transform.dx()), qRound(m_transform.dy()));
    QRectF const turned = m_transform.mapRect(QRectF(rect));
    // A rectangle of no size stays one, where it goes.
    if (rect.isNull()) return QRect(turned.center().toPoint(), QSize(0, 0));
    QPoint const topLeft(qRound(turned.left()), qRound(turned.top()));
    return QRect(topLeft, QPoint(qRound(turned.right()), qRound(turned.bottom())) - QPoint(1, 1));
}

QRect ScenePainter::prv_visible() const {
    // A scrolling clip is a viewport: up and down, neither it nor what lies around it cuts what
    // scrolls inside it; the clips inside it do.
    int scrolling = -1;
    for (int i = 0; i < m_clips.size(); ++i)
        if (m_clips[i].second) scrolling = i;
    QRect visible(-(1 << 20), -(1 << 20), 1 << 21, 1 << 21);
    for (int i = 0; i < m_clips.size(); ++i) {
        QRect limit = m_clips[i].first;
        if (i <= scrolling) {
            limit.setTop(visible.top());
            limit.setBottom(visible.bottom());
        }
        visible &= limit;
    }
    return visible;
}

QRect ScenePainter::prv_clip() const {
    QRect clip(-(1 << 20), -(1 << 20), 1 << 21, 1 << 21);
    for (auto const& limit : m_clips) clip &= limit.first;
    return clip;
}

bool ScenePainter::prv_scrolling() const {
    for (auto const& clip : m_clips)
        if (clip.second) return true;
    return false;
}

QString ScenePainter::prv_name(QObject const* node) const {
    if (!node) return QStringLiteral("(frame)");
    QString name = QString::fromLatin1(node->metaObject()->className()).section(QStringLiteral("::"), -1);
    if (!node->objectName().isEmpty()) name += QStringLiteral(" \"%1\"").arg(node->objectName());
    for (char const* property : {"text", "title"}) {
        QString const value = node->property(property).toString();
        if (value.isEmpty()) continue;
        name += QStringLiteral(" [%1]").arg(value.size() > 40 ? value.left(39) + st_ellipsis : value);
        break;
    }
    return name;
}

void ScenePainter::prv_record(DrawnItem item) {
    item.rect = mapped(item.rect);
    item.ink = mapped(item.ink);
    item.name = prv_name(item.node);
    item.visible = prv_visible();
    item.clip = prv_clip();
    item.scrolls = prv_scrolling();
    item.layer = m_layer;
    m_items.append(std::move(item));
}

void ScenePainter::control(QObject const* node, QRect const& rect, quintptr group) {
    DrawnItem item;
    item.kind = DrawnItem::Control;
    item.node = node;
    item.rect = rect;
    item.group = group;
    prv_record(std::move(item));
}

void ScenePainter::row(QObject const* node, QRect const& rect, int first, QVariant const& data) {
    auto const since = m_items.begin() + std::min<int>(first, m_items.size());
    bool const drewText = std::any_of(since, m_items.end(), [](DrawnItem const& item) {
        return item.kind == DrawnItem::Text && !item.shown.isEmpty();
    });
    bool const drewPicture = std::any_of(
        since, m_items.end(), [](DrawnItem const& item) { return item.kind == DrawnItem::Image && !item.placeholder; });
    DrawnItem item;
    item.kind = DrawnItem::Row;
    item.node = node;
    item.rect = rect;
    if (!drewText) item.shown = prv_readable(data);
    item.blank = !drewText && !drewPicture;
    prv_record(std::move(item));
}

int ScenePainter::textWidth(SceneText const& text, TextLook const& look) const {
    if (text.isEmpty()) return 0;
    if (text.rich) return int(std::ceil(prv_document(text, look, false)->idealWidth()));
    QString line = text.text;
    line.replace('\n', ' ');
    return emoji::advance(line, look.font);
}

int ScenePainter::textHeight(SceneText const& text, TextLook const& look, int width, bool multiline) const {
    QFontMetrics const metrics(look.font);
    if (text.isEmpty() || !multiline) return metrics.height();
    if (text.rich) {
        auto document = prv_document(text, look, true);
        document->setTextWidth(std::max(width, 1));
        return int(std::ceil(document->size().height()));
    }
    return int(prv_lines(text.text, look.font, width).size()) * metrics.lineSpacing();
}

QPair<QRect, QString> ScenePainter::prv_draw(QRect const& rect, SceneText const& text, TextLook const& look,
                                             bool multiline, bool& elided) {
    QFontMetrics const metrics(look.font);
    m_painter.setFont(look.font);
    m_painter.setPen(look.color);
    elided = false;
    if (text.rich) {
        auto document = prv_document(text, look, multiline);
        if (multiline) document->setTextWidth(std::max(rect.width(), 1));
        if (!multiline && document->idealWidth() > rect.width()) {
            // The most characters that fit with the ellipsis after them.
            int low = 0;
            int high = document->characterCount() - 1;
            while (low < high) {
                int const middle = (low + high + 1) / 2;
                std::unique_ptr<QTextDocument> trial(document->clone());
                prv_truncate(*trial, middle);
                if (trial->idealWidth() <= rect.width())
                    low = middle;
                else
                    high = middle - 1;
            }
            prv_truncate(*document, low);
            elided = true;
        }
        if (multiline && document->size().height() > rect.height() + 1) {
            // Too tall: the plain text, elided to the lines that fit.
            return prv_draw(rect, SceneText{text.plain(), false}, look, true, elided);
        }
        document->setTextWidth(rect.width());
        QSize const size(rect.width(), int(std::ceil(document->size().height())));
        QRect const at = aligned(rect, size, look.align & Qt::AlignVertical_Mask);
        m_painter.save();
        m_painter.translate(at.topLeft());
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, look.color);
        document->documentLayout()->draw(&m_painter, context);
        m_painter.restore();
        int const used = std::min(rect.width(), int(std::ceil(document->idealWidth())));
        QRect ink = aligned(at, QSize(used, size.height()), prv_horizontal(look.align) | Qt::AlignTop);
        return {ink, document->toPlainText()};
    }
    if (!multiline) {
        QString line = text.text;
        line.replace('\n', ' ');
        QString const shown =
            emoji::advance(line, look.font) <= rect.width() ? line : emoji::elided(line, look.font, rect.width());
        elided = shown != line;
        return {emoji::draw(m_painter, rect, look.align, shown, look.font), shown};
    }
    QStringList lines = prv_lines(text.text, look.font, rect.width());
    int const fit = std::max(1, (rect.height() + 1) / metrics.lineSpacing());
    if (lines.size() > fit) {
        QStringList const rest = lines.mid(fit - 1);
        lines = lines.mid(0, fit - 1);
        lines << emoji::elided(rest.join(' '), look.font, rect.width());
        elided = true;
    }
    QSize const block(rect.width(), int(lines.size()) * metrics.lineSpacing());
    QRect const at = aligned(rect, block, look.align & Qt::AlignVertical_Mask);
    QRect ink;
    for (int i = 0; i < lines.size(); ++i) {
        QRect const slot(at.left(), at.top() + i * metrics.lineSpacing(), at.width(), metrics.height());
        int const flags = prv_horizontal(look.align) | Qt::AlignVCenter;
        QRect const drawn = emoji::draw(m_painter, slot, flags, lines[i], look.font);
        if (!lines[i].isEmpty()) ink |= drawn;
    }
    return {ink, lines.join('\n')};
}

void ScenePainter::text(QObject const* node, QRect const& rect, SceneText const& text, TextLook const& look,
                        bool multiline) {
    if (text.isEmpty() || rect.width() <= 0 || rect.height() <= 0) return;
    DrawnItem item;
    item.kind = DrawnItem::Text;
    item.node = node;
    item.rect = rect;
    auto const [ink, shown] = prv_draw(rect, text, look, multiline, item.elided);
    item.ink = ink;
    item.shown = shown;
    prv_record(std::move(item));
}

void ScenePainter::caret(QRect const& rect, QString const& text, TextLook const& look, bool multiline, int position) {
    QFontMetrics const metrics(look.font);
    position = std::clamp(position, 0, int(text.size()));
    QPointF at;
    if (!multiline) {
        QString line = text;
        line.replace('\n', ' ');
        qreal const x = std::min<qreal>(emoji::advance(line.left(position), look.font), rect.width() - 2);
        int const width = emoji::advance(line, look.font);
        qreal left = rect.left();
        if (look.align & Qt::AlignHCenter)
            left += (rect.width() - std::min(width, rect.width())) / 2.0;
        else if (look.align & Qt::AlignRight)
            left = rect.right() + 1 - std::min(width, rect.width());
        at = QPointF(left + x, aligned(rect, QSize(0, metrics.height()), look.align).top());
    } else {
        // Wrapped as the text's lines are.
        std::unique_ptr<QTextLayout> const layout = prv_wrap(text, look.font, rect.width());
        int found = 0;
        qreal x = 0;
        for (int index = 0; index < layout->lineCount(); ++index) {
            QTextLine const line = layout->lineAt(index);
            if (position >= line.textStart()) {
                found = index;
                x = line.cursorToX(position);
            }
        }
        at = QPointF(rect.left() + std::min<qreal>(x, rect.width() - 2), rect.top() + found * metrics.lineSpacing());
    }
    m_painter.save();
    m_painter.setPen(QPen(look::accent, 2));
    m_painter.drawLine(at + QPointF(1, 2), at + QPointF(1, metrics.height() - 2));
    m_painter.restore();
}

QString ScenePainter::around(QRect const& rect, QString const& text, TextLook const& look, bool multiline, int position,
                             int* at) const {
    QFontMetrics const metrics(look.font);
    position = std::clamp(position, 0, int(text.size()));
    *at = position;
    int const width = std::max(rect.width(), 1);
    if (!multiline) {
        QString line = text;
        line.replace('\n', ' ');
        if (emoji::advance(line, look.font) <= width) return line;
        // Whole characters (a flag, a face with its skin tone, a sequence of emoji) only.
        QVector<int> const bounds = emoji::bounds(line);
        int const cursor = int(std::lower_bound(bounds.begin(), bounds.end(), position) - bounds.begin());
        int first = cursor;
        while (first > 0 &&
               emoji::advance(line.mid(bounds[first - 1], position - bounds[first - 1]), look.font) <= width)
            --first;
        int last = cursor;
        while (last + 1 < bounds.size() &&
               emoji::advance(line.mid(bounds[first], bounds[last + 1] - bounds[first]), look.font) <= width)
            ++last;
        *at = position - bounds[first];
        return line.mid(bounds[first], bounds[last] - bounds[first]);
    }
    int const fit = std::max(1, (rect.height() + 1) / metrics.lineSpacing());
    if (int(prv_lines(text, look.font, width).size()) <= fit) return text;
    // Where each wrapped line starts, as text() wraps them.
    std::unique_ptr<QTextLayout> const layout = prv_wrap(text, look.font, width);
    QList<int> starts;
    for (int i = 0; i < layout->lineCount(); ++i) starts << layout->lineAt(i).textStart();
    int const cursorLine = int(std::upper_bound(starts.begin(), starts.end(), position) - starts.begin()) - 1;
    int const first = std::clamp(cursorLine - fit + 1, 0, std::max(0, int(starts.size()) - fit));
    int const from = starts.value(first);
    int const to = first + fit < starts.size() ? starts[first + fit] : int(text.size());
    *at = position - from;
    QString part = text.mid(from, to - from);
    // The line break that ends the last line shown is not part of it.
    if (part.endsWith('\n') && to < text.size()) part.chop(1);
    return part;
}

void ScenePainter::links(QObject const* node, QRect const& rect, SceneText const& text, TextLook const& look,
                         bool multiline) {
    if (!text.rich || rect.isEmpty()) return;
    auto document = prv_document(text, look, multiline);
    if (multiline) document->setTextWidth(std::max(rect.width(), 1));
    bool const fits =
        multiline ? document->size().height() <= rect.height() + 1 : document->idealWidth() <= rect.width();
    if (!fits) return;
    document->setTextWidth(rect.width());
    QSize const size(rect.width(), int(std::ceil(document->size().height())));
    QPoint const at = aligned(rect, size, look.align & Qt::AlignVertical_Mask).topLeft();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextLayout const* layout = block.layout();
        QPointF const origin = document->documentLayout()->blockBoundingRect(block).topLeft();
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            QTextCharFormat const format = fragment.fragment().charFormat();
            if (!format.isAnchor()) continue;
            int const start = fragment.fragment().position() - block.position();
            int const end = start + fragment.fragment().length();
            // Each line the link's words go over.
            for (int i = 0; i < layout->lineCount(); ++i) {
                QTextLine const line = layout->lineAt(i);
                int const from = std::max(start, line.textStart());
                int const to = std::min(end, line.textStart() + line.textLength());
                if (from >= to) continue;
                QRectF const words(line.cursorToX(from), line.y(), line.cursorToX(to) - line.cursorToX(from),
                                   line.height());
                DrawnItem item;
                item.kind = DrawnItem::Control;
                item.node = node;
                item.rect = words.translated(origin + at).toAlignedRect() & rect;
                item.link = QUrl(format.anchorHref());
                prv_record(std::move(item));
            }
        }
    }
}

void ScenePainter::sign(QObject const* node, QRect const& rect, QString const& reads) {
    DrawnItem item;
    item.kind = DrawnItem::Text;
    item.node = node;
    item.rect = rect;
    item.ink = rect;
    item.shown = reads;
    prv_record(std::move(item));
}

QString ScenePainter::fileOf(QUrl const& source) {
    return source.isEmpty() ? QString() : AssetResolver::localFile(source);
}

namespace {

// Decoded images by file, kept from one picture to the next while the pictures go on drawing them
// and the file's time and size stay: a window draws the scene again and again, and decoding its
// pictures each time was most of its work. A picture (an image of the content, not one of the
// application's own assets) the last picture did not draw goes with it, so what a closed page
// showed is not held; the assets (icons, bubbles, default faces) stay, as a page that opens draws
// them again: decoding them again made each open of a chat a quarter slower.
struct Decoded {
    QDateTime modified;
    qint64 size = -1;
    QImage image;
    // The number of the last picture that drew it.
    quint64 picture = 0;
    bool asset = false;
};

struct DecodedImages {
    QHash<QString, Decoded> byFile;
    // The pictures begun.
    quint64 pictures = 0;
};

DecodedImages& prv_decoded() {
    static DecodedImages st_decoded;
    return st_decoded;
}

QImage decode(QString const& file, quint64 picture, bool asset) {
    QFileInfo const info(file);
    QHash<QString, Decoded>& decoded = prv_decoded().byFile;
    auto const kept = decoded.find(file);
    if (kept != decoded.end() && info.exists() && kept->modified == info.lastModified() && kept->size == info.size()) {
        kept->picture = picture;
        return kept->image;
    }
    // ".amd" images are PNG bytes here; the reader goes by content, not by name.
    QImage image(file);
    if (image.isNull() && info.isFile())
        image = QImage::fromData([&] {
            QFile in(file);
            return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
        }());
    if (!info.exists()) {
        decoded.remove(file);
        return image;
    }
    decoded.insert(file, Decoded{info.lastModified(), info.size(), image, picture, asset});
    return image;
}

}  // namespace

ScenePainter::ScenePainter(QPainter& painter) : m_painter(painter), m_picture(++prv_decoded().pictures) {}

ScenePainter::~ScenePainter() {
    QHash<QString, Decoded>& decoded = prv_decoded().byFile;
    for (auto it = decoded.begin(); it != decoded.end();)
        it = it->picture < m_picture && !it->asset ? decoded.erase(it) : ++it;
}

QStringList ScenePainter::keptImageFiles() { return prv_decoded().byFile.keys(); }

QImage ScenePainter::load(QUrl const& source) {
    QString const file = fileOf(source);
    if (file.isEmpty()) return QImage();
    auto const cached = m_images.constFind(file);
    if (cached != m_images.constEnd()) return *cached;
    QImage const image = decode(file, m_picture, source.scheme() == QLatin1String("asset"));
    m_images.insert(file, image);
    return image;
}

void ScenePainter::image(QObject const* node, QRect const& rect, QImage const& image, Fit fit, QString const& file) {
    if (image.isNull() || rect.isEmpty()) return;
    DrawnItem item;
    item.kind = DrawnItem::Image;
    item.node = node;
    item.rect = rect;
    item.file = file;
    m_painter.save();
    m_painter.setClipRect(rect, Qt::IntersectClip);
    QSize size = image.size();
    switch (fit) {
    case Fit::Stretch: size = rect.size(); break;
    case Fit::Fit: size.scale(rect.size(), Qt::KeepAspectRatio); break;
    case Fit::Cover: size.scale(rect.size(), Qt::KeepAspectRatioByExpanding); break;
    case Fit::Natural:
        // At its own size unless it is larger than its place.
        if (size.width() > rect.width() || size.height() > rect.height()) size.scale(rect.size(), Qt::KeepAspectRatio);
        break;
    case Fit::Corners: {
        // Corners keep their size; edges and middle stretch.
        int const corner = std::min({image.width() / 3, image.height() / 3, rect.width() / 2, rect.height() / 2});
        int const cw = image.width() / 3 > 0 ? image.width() / 3 : 1;
        int const ch = image.height() / 3 > 0 ? image.height() / 3 : 1;
        int const xs[] = {rect.left(), rect.left() + corner, rect.right() + 1 - corner, rect.right() + 1};
        int const ys[] = {rect.top(), rect.top() + corner, rect.bottom() + 1 - corner, rect.bottom() + 1};
        int const sx[] = {0, cw, image.width() - cw, image.width()};
        int const sy[] = {0, ch, image.height() - ch, image.height()};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                QRect const target(QPoint(xs[column], ys[row]), QPoint(xs[column + 1] - 1, ys[row + 1] - 1));
                QRect const source(QPoint(sx[column], sy[row]), QPoint(sx[column + 1] - 1, sy[row + 1] - 1));
                if (!target.isEmpty() && !source.isEmpty()) m_painter.drawImage(target, image, source);
            }
        m_painter.restore();
        prv_record(std::move(item));
        return;
    }
    }
    m_painter.drawImage(aligned(rect, size, Qt::AlignCenter), image);
    m_painter.restore();
    prv_record(std::move(item));
}

void ScenePainter::placeholder(QObject const* node, QRect const& rect, QString const& file) {
    if (rect.isEmpty()) return;
    box(rect, QColor(0xf0, 0xf0, 0xf0), look::line);
    m_painter.setPen(look::line);
    m_painter.drawLine(rect.topLeft(), rect.bottomRight());
    m_painter.drawLine(rect.topRight(), rect.bottomLeft());
    DrawnItem item;
    item.kind = DrawnItem::Image;
    item.node = node;
    item.rect = rect;
    item.placeholder = true;
    item.file = file;
    prv_record(std::move(item));
}

void ScenePainter::box(QRect const& rect, QBrush const& fill, QColor const& border) {
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setPen(border);
    m_painter.setBrush(fill);
    m_painter.drawRect(rect.adjusted(0, 0, -1, -1));
    m_painter.restore();
}

}  // namespace wm::rillwork::detail
