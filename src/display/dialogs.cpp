/*
 * Routes every message box, save-file, print and page-setup dialog through a replaceable hook, and
 * shows the real Qt dialog when no hook is set. Each hook lives in a function-local static that is
 * built on first use, and the setters replace it by move. The public helpers build a Message or
 * request and hand it either to the hook or to the dialog. A hook stays in force for all later
 * calls until an empty function replaces it.
 */
#include "dialogs.h"

#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>

namespace {
Dialogs::MessageHook &messageHook()
{
    // Built on the first call, so a hook can be set from any translation unit without depending on
    // static initialisation order.
    static Dialogs::MessageHook hook;
    return hook;
}

Dialogs::FileHook &fileHook()
{
    static Dialogs::FileHook hook;
    return hook;
}

Dialogs::PrintHook &printHook()
{
    static Dialogs::PrintHook hook;
    return hook;
}
} // namespace

void Dialogs::setMessageHook(MessageHook hook)
{
    messageHook() = std::move(hook);
}

void Dialogs::setFileHook(FileHook hook)
{
    fileHook() = std::move(hook);
}

void Dialogs::setPrintHook(PrintHook hook)
{
    printHook() = std::move(hook);
}

QMessageBox::StandardButton Dialogs::ask(const Message &message)
{
    // An empty std::function tests false, so the real box is shown.
    if (messageHook())
        return messageHook()(message);
    QMessageBox box(message.icon, message.title, message.text, message.buttons, message.parent);
    box.setDefaultButton(message.defaultButton);
    // exec() returns the clicked standard button as an int, which is cast back here.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton Dialogs::information(QWidget *parent, const QString &title, const QString &text)
{
    // Ok serves as both the only button and the default.
    return ask({QMessageBox::Information, parent, title, text, QMessageBox::Ok, QMessageBox::Ok});
}

QMessageBox::StandardButton Dialogs::warning(QWidget *parent, const QString &title, const QString &text)
{
    return ask({QMessageBox::Warning, parent, title, text, QMessageBox::Ok, QMessageBox::Ok});
}

QMessageBox::StandardButton Dialogs::question(QWidget *parent, const QString &title, const QString &text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton)
{
    return ask({QMessageBox::Question, parent, title, text, buttons, defaultButton});
}

QString Dialogs::getSaveFileName(QWidget *parent, const QString &caption, const QString &proposedName,
                                 const QString &filter)
{
    if (fileHook())
        return fileHook()({parent, caption, proposedName, filter});
    return QFileDialog::getSaveFileName(parent, caption, proposedName, filter);
}

bool Dialogs::print(QWidget *parent, QPrinter *printer, const QString &title, bool selectionOffered)
{
    // The hook receives the printer itself and may change it as the user would.
    if (printHook())
        return printHook()({PrintRequest::Print, parent, printer, title, selectionOffered});
    QPrintDialog dialog(printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, selectionOffered);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    // Only acceptance counts; a closed or cancelled dialog returns false.
    return dialog.exec() == QDialog::Accepted;
}

bool Dialogs::pageSetup(QWidget *parent, QPrinter *printer)
{
    // Page setup has no title and offers no selection.
    if (printHook())
        return printHook()({PrintRequest::PageSetup, parent, printer, QString(), false});
    QPageSetupDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}
