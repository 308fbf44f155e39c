#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The editor of one note: the passage it belongs to, its text, and the reason of a
// save that failed. It writes nothing itself: "Запази" (Ctrl+Return) asks its owner
// through saveRequested, and the owner answers with saved() or saveFailed(), so the
// text stays in the editor until it is on disk. Escape with unsaved changes asks
// (through Dialogs) before dropping them. Opened with open(): it never blocks.
class NoteEditor : public QDialog
{
    Q_OBJECT

public:
    // `reference` names the passage («Йоан 3:16–18»); `text` is the note's, empty for a new one.
    NoteEditor(const QString &reference, const QString &text, QWidget *parent = nullptr);

    QString text() const;
    bool isModified() const;
    // The text reached the file: the editor closes.
    void saved();
    // It did not: the text stays, and the reason is shown (and read out) above it.
    void saveFailed(const QString &reason);

signals:
    // An empty text asks for the note to be deleted.
    void saveRequested(const QString &text);

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    static bool isSaveKey(const QEvent *event);

    QPlainTextEdit *m_edit = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_save = nullptr;
};
