#pragma once

#include <QString>
#include <QStringView>

#include <memory>

// A regular expression compiled once and matched many times over short texts, as
// the highlighter matches every rule over every paragraph of a page: PCRE2 on
// UTF-16 with Unicode properties (as QRegularExpression::UseUnicodePropertiesOption)
// and JIT, with its match data kept between matches. QRegularExpression gives the
// same matches, but makes a match context, match data and a result for every match
// and checks the whole text each time: on a results page of 22,000 lines that was
// more than half of the time spent highlighting. Copies share the compiled code
// and the match data, so a pattern and its copies serve one thread.
class CompiledPattern
{
public:
    enum class Case { Sensitive, Insensitive };
    // Text already known to be valid UTF-16 (QStringView::isValidUtf16()) is not
    // checked again on every match; unchecked text that is not valid matches nothing.
    enum class Text { Checked, Unchecked };

    CompiledPattern() = default;
    CompiledPattern(const QString &pattern, Case cs);

    // The pattern as given.
    const QString &pattern() const { return source; }
    // False for a pattern that does not compile; it matches nothing.
    bool isValid() const { return compiled != nullptr; }

    // Finds the first match that starts at or after `from` (0..text.size()) in
    // `text`: true, with its start and length. False when there is none, and when
    // the match gives up (its limit reached, text not valid UTF-16).
    bool match(QStringView text, qsizetype from, Text checked, qsizetype &start, qsizetype &length) const;

    // Calls found(start, length) for every match in `text` that starts at or after
    // `from`. An empty match ("^", "$") moves the scan on by one character, a
    // surrogate pair being one: PCRE2 may not start inside a pair of a checked text.
    template <typename Found> void forEachMatch(QStringView text, qsizetype from, Text checked, Found &&found) const
    {
        qsizetype start = 0;
        qsizetype length = 0;
        while (match(text, from, checked, start, length)) {
            found(start, length);
            from = start + (length > 0 ? length : 1);
            if (length == 0 && from < text.size() && text.at(from).isLowSurrogate())
                ++from;
        }
    }

private:
    struct Compiled;
    QString source;
    std::shared_ptr<Compiled> compiled;
};
