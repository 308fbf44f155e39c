#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// Every message box and file dialog of the reader goes through here, so tests can
// give the answer in advance instead of waiting on a modal dialog.
//
//   Dialogs::setMessageHook([](const Dialogs::Message &m) { return QMessageBox::No; });
//   Dialogs::setFileHook([](const Dialogs::FileRequest &) { return QStringLiteral("/tmp/out.txt"); });
class Dialogs
{
public:
    struct Message {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QWidget *parent = nullptr;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };
    struct FileRequest {
        QWidget *parent = nullptr;
        QString caption;
        QString proposedName;
        QString filter;
    };
    // A print or page-setup dialog on `printer`; a hook may change the printer (orientation,
    // output file, range) as the user would, and returns whether the dialog was accepted.
    struct PrintRequest {
        enum Kind { Print, PageSetup };
        Kind kind = Print;
        QWidget *parent = nullptr;
        QPrinter *printer = nullptr;
        QString title;
        bool selectionOffered = false;
    };
    using MessageHook = std::function<QMessageBox::StandardButton(const Message &)>;
    using FileHook = std::function<QString(const FileRequest &)>;
    using PrintHook = std::function<bool(const PrintRequest &)>;

    // A hook answers instead of the dialog; pass an empty function to show real dialogs again.
    static void setMessageHook(MessageHook hook);
    static void setFileHook(FileHook hook);
    static void setPrintHook(PrintHook hook);

    static QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text);
    static QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text);
    static QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton);
    // Empty when the user cancels.
    static QString getSaveFileName(QWidget *parent, const QString &caption, const QString &proposedName,
                                   const QString &filter);
    // True when accepted. An empty title keeps the dialog's own; selectionOffered enables "print selection".
    static bool print(QWidget *parent, QPrinter *printer, const QString &title = QString(),
                      bool selectionOffered = false);
    static bool pageSetup(QWidget *parent, QPrinter *printer);

private:
    static QMessageBox::StandardButton ask(const Message &message);
};
