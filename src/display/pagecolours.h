#pragma once

class QTextDocument;

// A page shown in the dark theme holds the dark palette's colours in its formats;
// what leaves the window (saved pages, PDF, print) keeps the light look. The dark
// palette shares no colour with the light one in the same use, so a copy can be
// turned back colour by colour.
class PageColours
{
public:
    // Set by the view whose palette is dark: copies of its page need toLight().
    static void markDark(QTextDocument *document, bool dark);
    static bool isDark(const QTextDocument *document);
    // Gives every dark colour in the copy's formats (characters, table cells and the
    // highlighter's formats kept in each paragraph's layout) its light counterpart.
    static void toLight(QTextDocument *copy);
};
