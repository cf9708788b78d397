#include "platform/rillwork/driver/detail/EmojiText.h"

#include "platform/rillwork/driver/detail/ScenePainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace wm::rillwork::detail::emoji {

namespace {

QString const st_face = QStringLiteral("Noto Color Emoji");
QString const st_ellipsis = QStringLiteral("…");
// Asks for the picture, and for the text, of the character before it.
constexpr uint st_pictureSelector = 0xFE0F;
constexpr uint st_textSelector = 0xFE0E;
constexpr uint st_joiner = 0x200D;
constexpr uint st_keycap = 0x20E3;
constexpr uint st_tagEnd = 0xE007F;
// What a stand-in is made of: an emoji, and what fills its length drawing nothing and breaking nothing.
constexpr char32_t st_standInEmoji = 0x1F600;
constexpr char16_t st_filler = 0x2060;

// The grapheme clusters' breaks of a text, as Unicode has them for emoji (ICU's rules: a sequence
// joined by zero-width joiners is one).
QVector<int> prv_breaks(QString const& text) {
    thread_local std::unique_ptr<icu::BreakIterator> const st_iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    QVector<int> breaks{0};
    if (!st_iterator) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        for (int at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) breaks << at;
        return breaks;
    }
    icu::UnicodeString const alias(false, reinterpret_cast<char16_t const*>(text.utf16()), text.size());
    st_iterator->setText(alias);
    for (int32_t at = st_iterator->next(); at != icu::BreakIterator::DONE; at = st_iterator->next()) breaks << at;
    if (breaks.last() != text.size()) breaks << text.size();
    return breaks;
}

// Whether a cluster is drawn as an emoji's picture.
bool prv_isEmoji(QStringRef const& cluster) {
    QVector<uint> const points = cluster.toUcs4();
    if (points.isEmpty()) return false;
    bool picture = false;
    bool joined = false;
    bool modified = false;
    bool keycap = false;
    bool tagged = false;
    int indicators = 0;
    for (uint point : points) {
        if (point == st_textSelector) return false;
        picture = picture || point == st_pictureSelector;
        joined = joined || point == st_joiner;
        keycap = keycap || point == st_keycap;
        tagged = tagged || point == st_tagEnd;
        modified = modified || u_hasBinaryProperty(UChar32(point), UCHAR_EMOJI_MODIFIER);
        if (u_hasBinaryProperty(UChar32(point), UCHAR_REGIONAL_INDICATOR)) ++indicators;
    }
    auto const first = UChar32(points.first());
    if (indicators == 2) return true;
    if ((picture || keycap) && u_hasBinaryProperty(first, UCHAR_EMOJI)) return true;
    if ((joined || modified || tagged) && u_hasBinaryProperty(first, UCHAR_EXTENDED_PICTOGRAPHIC)) return true;
    return u_hasBinaryProperty(first, UCHAR_EMOJI_PRESENTATION);
}

// The line laid out as it is drawn, on one line.
std::unique_ptr<QTextLayout> prv_layout(QString const& line, QFont const& font) {
    QVector<Cluster> drawn;
    auto layout = std::make_unique<QTextLayout>(drawable(line, &drawn), font);
    QVector<QTextLayout::FormatRange> ranges;
    QTextCharFormat format;
    format.setFont(face(font));
    for (Cluster const& cluster : drawn) ranges.append({cluster.start, cluster.length, format});
    layout->setFormats(ranges);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->beginLayout();
    layout->createLine();
    layout->endLayout();
    return layout;
}

}  // namespace

bool mayHold(QString const& text) {
    // Every emoji, and every character that makes one of what comes before it, lies from U+203C on.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x203C; });
}

QVector<int> bounds(QString const& text) { return prv_breaks(text); }

QVector<Cluster> clusters(QString const& text) {
    QVector<Cluster> found;
    if (!mayHold(text)) return found;
    QVector<int> const breaks = prv_breaks(text);
    for (int i = 0; i + 1 < breaks.size(); ++i)
        if (prv_isEmoji(text.midRef(breaks[i], breaks[i + 1] - breaks[i])))
            found.append({breaks[i], breaks[i + 1] - breaks[i]});
    return found;
}

QString drawable(QString const& text, QVector<Cluster>* drawn) {
    QVector<Cluster> const found = clusters(text);
    if (drawn) drawn->clear();
    if (found.isEmpty()) return text;
    QString out;
    out.reserve(text.size());
    int at = 0;
    for (Cluster const& cluster : found) {
        out += text.midRef(at, cluster.start - at);
        int const start = int(out.size());
        for (QChar c : text.midRef(cluster.start, cluster.length))
            if (c.unicode() != st_pictureSelector) out += c;
        if (drawn) drawn->append({start, int(out.size()) - start});
        at = cluster.start + cluster.length;
    }
    out += text.midRef(at);
    return out;
}

QFont face(QFont const& font) {
    QFont emoji = font;
    emoji.setFamilies({st_face});
    emoji.setBold(false);
    return emoji;
}

QString standIn(QString const& text) {
    QVector<Cluster> const found = clusters(text);
    if (found.isEmpty()) return text;
    QString out = text;
    QString const emoji = QString::fromUcs4(&st_standInEmoji, 1);
    for (Cluster const& cluster : found) {
        if (cluster.length < emoji.size()) continue;
        out.replace(cluster.start, emoji.size(), emoji);
        for (int i = cluster.start + int(emoji.size()); i < cluster.start + cluster.length; ++i) out[i] = st_filler;
    }
    return out;
}

QVector<QTextLayout::FormatRange> formats(QString const& text, QFont const& font) {
    QVector<QTextLayout::FormatRange> ranges;
    QTextCharFormat format;
    format.setFont(face(font));
    for (Cluster const& cluster : clusters(text)) ranges.append({cluster.start, cluster.length, format});
    return ranges;
}

int advance(QString const& line, QFont const& font) {
    if (!mayHold(line) || clusters(line).isEmpty()) return QFontMetrics(font).horizontalAdvance(line);
    std::unique_ptr<QTextLayout> const layout = prv_layout(line, font);
    return int(std::ceil(layout->lineAt(0).naturalTextWidth()));
}

QRect draw(QPainter& painter, QRect const& rect, int flags, QString const& line, QFont const& font) {
    QFontMetrics const metrics(font);
    if (!mayHold(line) || clusters(line).isEmpty()) {
        painter.drawText(rect, flags, line);
        return metrics.boundingRect(rect, flags, line);
    }
    std::unique_ptr<QTextLayout> const layout = prv_layout(line, font);
    QTextLine text = layout->lineAt(0);
    QRect const at = aligned(rect, QSize(int(std::ceil(text.naturalTextWidth())), metrics.height()), flags);
    // On the text face's baseline, whatever the emoji face's ascent.
    text.setPosition(QPointF(0, metrics.ascent() - text.ascent()));
    layout->draw(&painter, at.topLeft());
    return at;
}

QString elided(QString const& line, QFont const& font, int width) {
    if (!mayHold(line) || clusters(line).isEmpty())
        return QFontMetrics(font).elidedText(line, Qt::ElideRight, std::max(width, 1));
    if (advance(line, font) <= width) return line;
    QVector<int> const breaks = prv_breaks(line);
    // The most clusters that fit with the ellipsis after them.
    int low = 0;
    int high = int(breaks.size()) - 1;
    while (low < high) {
        int const middle = (low + high + 1) / 2;
        if (advance(line.left(breaks[middle]) + st_ellipsis, font) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return line.left(breaks[low]) + st_ellipsis;
}

}  // namespace wm::rillwork::detail::emoji
