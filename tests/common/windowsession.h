#pragma once

#include "common/fixturewriter.h"
#include "window/mainobject.h"
#include "window/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>

// A model over `translationCount` fixture translations ("Превод 1", "Превод 2", ...)
// and the reading windows a test opens on it. Opened windows are counted like
// shown ones; at the end every counted window is deleted, and the last one takes
// the model and its spare window along, as in the program.
class WindowSession
{
public:
    // `adjust`, when given, changes what the file of translation i (1-based) holds before it is written;
    // `speechEngine` is the model's (the system's default when empty).
    explicit WindowSession(int translationCount, const std::function<void(int, FixtureShape &)> &adjust = {},
                           const QString &speechEngine = QString())
    {
        QDir(dir.path()).mkdir(QStringLiteral("translations"));
        CanonTables canon;
        for (int i = 1; i <= translationCount; ++i) {
            FixtureShape shape;
            shape.name = QStringLiteral("Превод %1").arg(i);
            if (adjust)
                adjust(i, shape);
            FixtureWriter::write(dir.path() + QStringLiteral("/translations/translation.%1").arg(i), canon, shape);
        }
        // A store of its own per session: tests never see one another's notes.
        model = new MainObject(settings, dir.path(), speechEngine, dir.path() + QStringLiteral("/study.sqlite"));
    }

    ~WindowSession()
    {
        QList<QPointer<MainWindow>> counted;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *window = qobject_cast<MainWindow *>(widget);
            if (window && window->mainObject() == model && window != model->spareWindow)
                counted << window;
        }
        if (counted.isEmpty()) {
            delete model;
            return;
        }
        for (const QPointer<MainWindow> &window : std::as_const(counted))
            delete window.data();
    }

    // A counted window showing the translations at the given catalogue positions,
    // chosen as the reader chooses them in the menu.
    MainWindow *open(const QList<int> &shown = {0})
    {
        auto *window = new MainWindow(model);
        model->incrementWindowCount();
        if (shown.isEmpty()) {
            window->findChild<QAction *>(QStringLiteral("showAct"))->trigger();
            return window;
        }
        for (int i : shown)
            window->translationActs().at(i)->trigger();
        return window;
    }

    // Gives the window its state changed by `change`, the way a stored state or an
    // opener's copy is given, without showing it.
    template <typename Change> static void changeState(MainWindow *window, Change change)
    {
        WindowState state = window->state();
        change(state);
        window->setState(state);
    }

    // Triggers the window's action of that object name, as a click on it would;
    // false when the window has no such action or it is disabled.
    [[nodiscard]] static bool trigger(MainWindow *window, const char *actionName)
    {
        QAction *action = window->findChild<QAction *>(QString::fromLatin1(actionName));
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        return true;
    }

    QTemporaryDir dir;
    // The run's one store, as the program makes it; outlives the model.
    SettingsStore settings{SettingsStore::readerPath()};
    MainObject *model = nullptr;
};
