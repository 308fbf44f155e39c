/*
 * Builds the note dialog and sends every save through its owner: the save button, clicked or
 * reached by Ctrl+Return from the text or from the buttons, emits saveRequested, and the owner
 * calls saved() to close the dialog or saveFailed() to show the reason. The document's modified
 * flag decides whether closing asks first. It is cleared once the text is loaded and again after a
 * save.
 */
#include "noteeditor.h"

#include "display/dialogs.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

NoteEditor::NoteEditor(const QString &reference, const QString &text, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("noteEditor"));
    setWindowTitle(tr("Бележка към %1").arg(reference));
    setAccessibleName(windowTitle());

    auto *heading = new QLabel(tr("&Бележка към %1:").arg(reference), this);
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("noteText"));
    m_edit->setAccessibleName(tr("Текст на бележката"));
    m_edit->setTabChangesFocus(true);
    m_edit->setPlainText(text);
    m_edit->moveCursor(QTextCursor::End);
    // Cleared after loading, so only the reader's own edits make reject() ask before closing.
    m_edit->document()->setModified(false);
    heading->setBuddy(m_edit);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("noteError"));
    m_error->setAccessibleName(tr("Грешка при запис"));
    m_error->setWordWrap(true);
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_error->hide();

    auto *buttons = new QDialogButtonBox(this);
    m_save = buttons->addButton(tr("&Запази"), QDialogButtonBox::AcceptRole);
    m_save->setObjectName(QStringLiteral("noteSave"));
    m_save->setToolTip(tr("Записва бележката (Ctrl+Return); празна бележка се изтрива"));
    QPushButton *close = buttons->addButton(tr("&Затвори"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("noteClose"));
    close->setToolTip(tr("Затваря, без да записва (Escape)"));
    // Return writes a new line in the note: only Ctrl+Return and the button save.
    m_save->setAutoDefault(false);
    close->setAutoDefault(false);
    // The text is trimmed, so a note of only spaces and blank lines arrives empty and asks for
    // deletion.
    connect(m_save, &QPushButton::clicked, this, [this] { emit saveRequested(m_edit->toPlainText().trimmed()); });
    connect(close, &QPushButton::clicked, this, &NoteEditor::reject);
    // Ctrl+Return in the text saves (the text would take it as a new line); from the
    // buttons it reaches the dialog's keyPressEvent.
    m_edit->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_error);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    // At least about sixty average characters of the text's font wide, or wider if the layout's
    // own size hint asks for more.
    resize(sizeHint().expandedTo(QSize(m_edit->fontMetrics().averageCharWidth() * 60, 0)));
    m_edit->setFocus();
}

bool NoteEditor::isSaveKey(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    // Keypad Enter carries KeypadModifier, which is masked out so Ctrl with keypad Enter saves
    // too; Ctrl+Shift+Return has a second modifier and does not save.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

bool NoteEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && isSaveKey(event)) {
        m_save->click();
        // Consumed, so the text does not also get a new line.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void NoteEditor::keyPressEvent(QKeyEvent *event)
{
    if (isSaveKey(event)) {
        m_save->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString NoteEditor::text() const
{
    return m_edit->toPlainText();
}

bool NoteEditor::isModified() const
{
    return m_edit->document()->isModified();
}

void NoteEditor::saved()
{
    // Cleared before closing, so isModified() reports false once the text is on disk.
    m_edit->document()->setModified(false);
    accept();
}

void NoteEditor::saveFailed(const QString &reason)
{
    m_error->setText(tr("Бележката не е записана: %1").arg(reason));
    m_error->show();
    // The message is repeated as the accessible description so a screen reader can read it out.
    m_error->setAccessibleDescription(m_error->text());
    m_edit->setFocus();
}

void NoteEditor::reject()
{
    // Unchanged text closes at once; changed text closes only on an explicit Yes, and No is the
    // default button.
    if (isModified() && Dialogs::question(this, windowTitle(), tr("Бележката е променена. Да се откажат ли промените?"),
                                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    QDialog::reject();
}
