#include "platform/rillwork/driver/detail/ContentText.h"

#include "platform/rillwork/Label.h"
#include "platform/rillwork/driver/detail/KeptWork.h"

#include <QHash>
#include <QPair>
#include <QRegularExpression>

#include <algorithm>

namespace wm::rillwork::detail {

namespace {

// The platform's emoticons: each code and the face drawn for it (the codes the emoticon picker
// offers; a broken heart and thumbs have no face in the stand-in's font and stay as typed).
struct Emoticon {
    char const* code;
    char32_t face;
};
Emoticon const st_emoticons[] = {
    {":-)", 0x263A},  {":)", 0x263A},    {":]", 0x263A},   {":-(", 0x2639},  {":(", 0x2639},   {":[", 0x2639},
    {";-)", 0x1F609}, {";)", 0x1F609},   {":-D", 0x1F600}, {":D", 0x1F600},  {":-P", 0x1F61B}, {":P", 0x1F61B},
    {":-p", 0x1F61B}, {":p", 0x1F61B},   {":-O", 0x1F62E}, {":O", 0x1F62E},  {":o", 0x1F62E},  {":-|", 0x1F610},
    {":|", 0x1F610},  {":-/", 0x1F615},  {":/", 0x1F615},  {":-S", 0x1F616}, {":S", 0x1F616},  {":-$", 0x1F633},
    {":$", 0x1F633},  {":'(", 0x1F622},  {":-*", 0x1F618}, {":*", 0x1F618},  {"<3", 0x2665},   {"B-)", 0x1F60E},
    {"B)", 0x1F60E},  {"8-)", 0x1F60E},  {"8)", 0x1F60E},  {"X(", 0x1F623},  {":@", 0x1F620},  {">:(", 0x1F620},
    {">:)", 0x1F608}, {"O:-)", 0x1F607}, {"O:)", 0x1F607}, {"^_^", 0x1F60A}, {"-_-", 0x1F611}, {"o_O", 0x1F615},
    {"O_o", 0x1F615}, {":-x", 0x1F636},  {":x", 0x1F636},  {"(*)", 0x2605},
};

// A code stands alone: at the text's ends or beside a space.
bool prv_alone(QString const& text, int at, int length) {
    return (at == 0 || text.at(at - 1).isSpace()) && (at + length == text.size() || text.at(at + length).isSpace());
}

}  // namespace

bool showsEmoticons(int flags) {
    return (flags & TextContentFlag::Emoticons) && !(flags & TextContentFlag::EmoticonsOff);
}

bool showsActiveText(int flags) {
    return (flags & TextContentFlag::ActiveText) && !(flags & TextContentFlag::ActiveTextOff);
}

QString withEmoticons(QString const& text) {
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size();) {
        Emoticon const* found = nullptr;
        // The longest code first: ":-)" before ":)", "O:)" before ":)".
        for (Emoticon const& emoticon : st_emoticons) {
            QLatin1String const code(emoticon.code);
            if (text.midRef(i, code.size()) == code && prv_alone(text, i, code.size()) &&
                (!found || code.size() > int(qstrlen(found->code))))
                found = &emoticon;
        }
        if (!found) {
            out += text.at(i++);
            continue;
        }
        out += QString::fromUcs4(&found->face, 1);
        i += int(qstrlen(found->code));
    }
    return out;
}

QList<TextLink> linksIn(QString const& text) {
    static QRegularExpression const st_link(
        QStringLiteral("(?<web>\\b(?:https?://"
                       "|www\\.)[^\\s<>\"]+[^\\s<>\".,;:!?)\\]])|(?<mail>\\b[\\w.+-]+@[\\w-]+(?:\\.[\\w-]+)+\\b)|"
                       "(?<phone>(?<![\\w+])\\+?\\d[\\d ()-]{6,}\\d\\b)"));
    QList<TextLink> links;
    for (auto match = st_link.globalMatch(text); match.hasNext();) {
        QRegularExpressionMatch const found = match.next();
        TextLink link{found.capturedStart(), found.capturedLength(), QUrl()};
        QString const shown = found.captured();
        if (!found.captured(QStringLiteral("web")).isEmpty())
            link.target = QUrl::fromUserInput(shown);
        else if (!found.captured(QStringLiteral("mail")).isEmpty())
            link.target = QUrl(QStringLiteral("mailto:") + shown);
        else
            link.target =
                QUrl(QStringLiteral("tel:") + QString(shown).remove(QRegularExpression(QStringLiteral("[ ()-]"))));
        links << link;
    }
    return links;
}

QString linkedHtml(QString const& text, QList<TextLink> const& links) {
    QString html;
    int at = 0;
    for (TextLink const& link : links) {
        html += text.mid(at, link.start - at).toHtmlEscaped();
        html += QStringLiteral("<a href=\"%1\">%2</a>")
                    .arg(link.target.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                         text.mid(link.start, link.length).toHtmlEscaped());
        at = link.start + link.length;
    }
    html += text.mid(at).toHtmlEscaped();
    html.replace('\n', QStringLiteral("<br>"));
    return html;
}

ShownContent shownContent(QString const& text, int flags) {
    using Key = QPair<int, QString>;
    struct Hash {
        std::size_t operator()(Key const& key) const { return qHash(key); }
    };
    static KeptWork<Key, ShownContent, Hash> st_kept(64);
    bool const emoticons = showsEmoticons(flags);
    bool const active = showsActiveText(flags);
    return st_kept.get(Key((emoticons ? 1 : 0) | (active ? 2 : 0), text), [emoticons, active](Key const& key) {
        ShownContent shown{emoticons ? withEmoticons(key.second) : key.second, false};
        QList<TextLink> const links = active ? linksIn(shown.text) : QList<TextLink>();
        if (!links.isEmpty()) shown = ShownContent{linkedHtml(shown.text, links), true};
        return shown;
    });
}

}  // namespace wm::rillwork::detail
