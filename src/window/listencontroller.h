#pragma once

#include "window/windowcontext.h"

#include <QObject>

class QAction;
class ReadAloud;
class QWidget;
struct ReaderOptions;

// Listening: reading the chapter on screen aloud, pausing it, the verse being
// read marked and kept in sight, and the note while the voice is prepared.
class ListenController : public QObject
{
    Q_OBJECT

public:
    ListenController(const WindowContext &context, QObject *parent);

    QAction *listenAction() const { return m_listenAct; }
    QAction *pauseAction() const { return m_pauseListenAct; }
    // Reading aloud; null until the window first reads.
    ReadAloud *readAloud() const { return m_readAloud; }

public slots:
    void SlotListen();

private:
    void updateActions();
    // Whether reading goes on into the next chapter, from the options and the mode.
    void applyContinueToNextChapter(const ReaderOptions &options);
    void markReadVerse(quint8 book, quint8 chapter, int verse);
    // While the speech engine is being set up: a lasting note with a busy bar in
    // the status bar (a passing message would be wiped by the next menu hover) and
    // the listen action's tooltip.
    void showPreparing(bool preparing);

    const WindowContext &m_context;
    QAction *m_listenAct = nullptr;
    QAction *m_pauseListenAct = nullptr;
    ReadAloud *m_readAloud = nullptr;
    QWidget *m_preparing = nullptr;
};
