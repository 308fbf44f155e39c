#pragma once

#include "study/studystore.h"
#include "window/windowcontext.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

class NoteEditor;
class NotesPanel;
class QDockWidget;
class QAction;
class QActionGroup;
class QMenu;
class QTextTable;

// The reader's highlights and notes in a window: colouring the current or the
// selected verses, the note editor, undoing the last changes, and the page's
// colours and note marks, drawn after each chapter from the model's one
// StudyStore. A change made in any window reaches every window at once (the
// model's studyChanged).
class StudyController : public QObject
{
    Q_OBJECT

public:
    // Changes a window can take back with Ctrl+Z.
    static constexpr int UndoLevels = 20;
    // Appended to the first cell of a verse that has a note; its tool tip holds the notes.
    static const QString &noteMark();

    StudyController(const WindowContext &context, QObject *parent);

    // "Оцвети стиха": the last colour used, again to take it off.
    QAction *highlightAction() const { return m_highlightAct; }
    // "Цвят на отбелязването": the five colours and "Без цвят".
    QMenu *colourMenu() const { return m_colourMenu; }
    QAction *noteAction() const { return m_noteAct; }
    QAction *undoAction() const { return m_undoAct; }
    // The dockable list of every note (F4), hidden at first; its action shows and hides it.
    QDockWidget *notesDock() const { return m_notesDock; }
    QAction *notesPanelAction() const;
    NotesPanel *notesPanel() const { return m_notesPanel; }

    // Colours the rows of the chapter just rendered and marks its notes: one query
    // for the highlights and one for the notes of each canonical chapter the page
    // shows (one, or two where the numberings part in the Psalms).
    void decoratePage();

private:
    struct Undo {
        QList<HighlightChange> highlights;
        // An empty `after` and `before` means a highlight change.
        Note noteBefore;
        Note noteAfter;
    };

    // The verses selected, else the marked verse; null off a chapter page.
    VerseRange targetVerses() const;
    void toggleHighlight();
    void applyColour(HighlightColour colour);
    void finishHighlight(const HighlightWrite &write);
    void editNote();
    void saveNote(const QString &text);
    void undo();
    void remember(const Undo &change);
    void tell(const QString &message) const;
    bool showsBook(quint8 book) const;
    // Fills the notes panel from the store, while it is on show.
    void fillNotesPanel();
    void goToNote(qint64 id);

    const WindowContext &m_context;
    QAction *m_highlightAct = nullptr;
    QMenu *m_colourMenu = nullptr;
    QActionGroup *m_colourGroup = nullptr;
    QAction *m_noteAct = nullptr;
    QAction *m_undoAct = nullptr;
    QDockWidget *m_notesDock = nullptr;
    // The note marks on the page (row -> tool tip) and the table they are in: a page
    // drawn again with the same notes is left as it is.
    QPointer<QTextTable> m_markedTable;
    QMap<int, QString> m_noteMarks;
    NotesPanel *m_notesPanel = nullptr;
    HighlightColour m_lastColour = HighlightColour::Yellow;
    QList<Undo> m_undo;
    QPointer<NoteEditor> m_editor;
    // The note the editor changes (null for a new one) and the verses it belongs to.
    Note m_editedNote;
    VerseRange m_editedRange;
};
