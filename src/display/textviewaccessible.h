#pragma once

#include <QAccessibleWidget>

class QTextEdit;

// What assistive technology reads of the text view: Qt's read-only text, with the
// document's frame marks (U+FDD0 and U+FDD1 around a table and its cells) and its
// paragraph and line separators given as line breaks, one character for one, so
// that offsets stay the document's positions and the caret's. A screen reader then
// meets a chapter cell by cell, verse by verse, with no stray characters between.
class TextViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit TextViewAccessible(QTextEdit *view);
    // Gives every TextView this interface from then on; the first call installs the
    // factory, later ones do nothing.
    static void install();
    // `raw` (document text) with each frame mark and separator as a line break.
    static QString readable(QString raw);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    QTextEdit *view() const;
    // Start and end of the piece of text of that kind around `offset`.
    QPair<int, int> boundaries(int offset, QAccessible::TextBoundaryType boundaryType) const;
};
