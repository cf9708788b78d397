#include "iface/TextSearchAlgorithm.h"

namespace iface {

bool phraseAtWordStart(const QString& phrase, const QStringList& words) {
    // One search asks the same phrase of every record: the pattern is built once per phrase (and
    // per thread, as searches may run on the pool).
    thread_local QString st_phrase;
    thread_local QRegularExpression st_pattern;
    if (phrase != st_phrase || st_pattern.pattern().isEmpty()) {
        // Typed text is literal: "(" or "a+*" must neither hide every record nor cost exponential time.
        st_pattern = QRegularExpression(
            QStringLiteral("\\b") + QRegularExpression::escape(phrase.simplified()),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
        st_phrase = phrase;
    }
    return st_pattern.match(words.join(QLatin1Char(' '))).hasMatch();
}

}  // namespace iface
