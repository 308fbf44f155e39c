#pragma once

#include "core/windowstate.h"
#include "window/windowcontext.h"

#include <QList>
#include <QObject>

class QAction;
class QActionGroup;

// How the text is shown: its size, selecting and copying it, and the numbering of
// the Psalms that differ between the two traditions.
class DisplayController : public QObject
{
    Q_OBJECT

public:
    DisplayController(const WindowContext &context, QObject *parent);

    // Larger and smaller text.
    QList<QAction *> zoomActions() const;
    // Select all and copy.
    QList<QAction *> editActions() const;
    QAction *copyAction() const { return m_copyAct; }
    // Orthodox and Protestant numbering, one checked.
    QList<QAction *> numberingActions() const;

    // The text size as stored (a step count from the default), within its bounds.
    void setZoom(int zoom);
    // The numbering as stored; the page is not shown again.
    void setNumbering(Numbering numbering);

private:
    void zoomBy(int steps);
    void chooseNumbering(Numbering numbering);
    // True when the chapter on screen is a Psalm whose text depends on the numbering.
    bool numberingMatters() const;

    const WindowContext &m_context;
    QAction *m_zoomInAct = nullptr;
    QAction *m_zoomOutAct = nullptr;
    QAction *m_selectAllAct = nullptr;
    QAction *m_copyAct = nullptr;
    QAction *m_pravNumerationAct = nullptr;
    QAction *m_protNumerationAct = nullptr;
    QActionGroup *m_numerationGroup = nullptr;
};
