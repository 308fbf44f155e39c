#pragma once

#include "core/translationcatalogue.h"
#include "engine/search.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The reader's search: the engine below core, given a translation of the catalogue
// and answering in Qt's strings, converted only where a page shows them.
using SearchScope = engine::SearchScope;

// One search as the reader asks for it: the query parsed from the words of the
// search box, all or any of the words, the case, the scope, and the translation to read.
struct SearchRequest : engine::Request {
    const TranslationEntry *translation = nullptr;

    // The request for the text of a search box, over the whole Bible; nothing when
    // the text holds no word in that mode (or only stars in wildcard mode), and
    // nothing when it runs past the bound of a query (engine::MaxQueryCharacters,
    // engine::MaxQueryWords), which `tooLong` then tells.
    static std::optional<SearchRequest> parse(const QString &text, engine::Mode mode, engine::Logic logic,
                                              engine::Case caseMode, bool *tooLong = nullptr);
    // What the reader is told of a text past that bound.
    static QString tooLongMessage();

    Qt::CaseSensitivity caseSensitivity() const;
    // One expression per word for the highlighter, "\w" and "\W" standing for the
    // word classes ("\Wбл\wг\w*\W"); a part of a word is the word as typed. A word
    // typed again adds none: it would only mark the same text once more.
    QStringList highlightPatterns() const;
    // How the statistics describe the query ("Търсене по корен на дума.<br>...").
    QString description() const;
};

class SearchResult
{
public:
    enum class Status {
        Ok,
        // The file is not open, or it cannot be read now.
        Unreadable,
        // The file on disk is no longer the one the catalogue indexed.
        FileChanged,
        // A word ran past the match limit.
        TooComplex,
    };

    Status status() const { return outcome; }
    int found() const { return scan.found; }
    // Verses found in book code `book`, and in testament 1 (Old) or 2 (New).
    int bookHits(int book) const;
    int testamentHits(int testament) const;
    // The rich text the results page shows after the lines: the notice when nothing
    // was found, then the statistics. When the search failed, the notice that names
    // the cause, and empty for an unreadable file.
    const QString &statistics() const { return text; }
    // One line "<short name> <chapter>:<verse line>" per verse found, the verse line
    // with its own line break (chapters in the translation's numbering): the form
    // the text view reads back into a reference. Made when asked for, so a search
    // whose lines are not listed never converts them.
    QString lines() const;
    // The same lines, for a page that keeps no more of the search: the verses found
    // and the file they point into are let go once the lines are made, so the page
    // is filled without a second copy of the verses (and the file's pages) held.
    // The counts and the statistics stay.
    QString takeLines();

private:
    friend class SearchEngine;
    std::string utf8Lines() const;

    Status outcome = Status::Unreadable;
    // The file as searched: the verses found point into it.
    std::shared_ptr<const engine::TranslationText> source;
    engine::Result scan;
    QString text;
};

// Needs nothing but an opened TranslationEntry, so tools and benchmarks call it on
// a file without the reader's window:
//
//   auto request = SearchRequest::parse(QStringLiteral("бог"), engine::Mode::Root, engine::Logic::All,
//                                       engine::Case::Ignored);
//   request->translation = &entry;
//   const SearchResult result = SearchEngine::search(*request);
class SearchEngine
{
public:
    // Searches the request's translation from the first book of the scope to its
    // last, in one pass over the file's bytes. A file that simply ends early is
    // searched as far as it goes.
    static SearchResult search(const SearchRequest &request);

    // The grey hint under the notices of a results page, which points at the
    // options of the "Търси" menu and at the way back to the text.
    static QString optionsHint();
};
