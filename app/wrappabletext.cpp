#include "app/wrappabletext.h"

#include <QTextBoundaryFinder>

#include <cstddef>
#include <vector>

QString WrappableText(const QString& text)
{
    // The places where the line breaker may break (after a space, after a slash, at a line
    // break), and the characters as a reader sees them (a letter with its combining marks, a
    // character outside the basic plane).
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    while (from < text.size()) {
        breaks.setPosition(from);
        qsizetype to = breaks.toNextBoundary();
        if (to < 0)
            to = text.size();
        std::vector<qsizetype> inside;
        characters.setPosition(from);
        for (qsizetype at = characters.toNextBoundary(); at > 0 && at < to;
             at = characters.toNextBoundary())
            inside.push_back(at);
        if (inside.size() + 1 > static_cast<std::size_t>(kLongestWholeWord)) {
            qsizetype last = from;
            for (const qsizetype at : inside) {
                result += QStringView(text).mid(last, at - last);
                result += QChar(0x200B);
                last = at;
            }
            result += QStringView(text).mid(last, to - last);
        } else {
            result += QStringView(text).mid(from, to - from);
        }
        from = to;
    }
    return result;
}
