#pragma once

#include "window/windowcontext.h"

#include <QList>
#include <QObject>
#include <QString>

class QAction;

// What a window does with the page it shows: find in it, save it as text, HTML or
// PDF, print or preview it.
class OutputController : public QObject
{
    Q_OBJECT

public:
    OutputController(const WindowContext &context, QObject *parent);

    // Text, HTML and PDF.
    QList<QAction *> saveActions() const;
    // Preview and print.
    QList<QAction *> printActions() const;
    QAction *findAction() const { return m_findAct; }
    // The text last looked for with find-in-text.
    const QString &lastFindString() const { return m_lastFindString; }

public slots:
    void SlotSaveAs();
    void SlotExportHTML();
    void SlotExportPDF();
    void SlotPrintPreview();
    void SlotPrint();
    void SlotFind();
    // Marks every match and says in the status bar how many there are, or that
    // there are none.
    void SlotFindGo(QString findString, Qt::CaseSensitivity caseSensitivityFind);

private:
    // The view's document as HTML or plain text, UTF-8; false after a failure was reported.
    bool writeViewToFile(const QString &fileName, bool asHtml);

    const WindowContext &m_context;
    QAction *m_saveAsAct = nullptr;
    QAction *m_exportHtmlAct = nullptr;
    QAction *m_exportPdfAct = nullptr;
    QAction *m_printPreviewAct = nullptr;
    QAction *m_printAct = nullptr;
    QAction *m_findAct = nullptr;
    QString m_lastFindString;
};
