#pragma once

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

// Runs a Qt Test object with the settings store redirected to a fresh temporary
// folder, so no test ever reads or writes the user's real settings.
template <typename Application, typename TestObject> int runIsolatedTest(int argc, char *argv[])
{
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    // Test mode keeps the store under $HOME/.qttest, which every test process would
    // share: a home of its own keeps tests that run side by side apart.
    qputenv("HOME", configHome.path().toLocal8Bit());
    // Test mode moves only the home part of the data folders; the shared ones
    // (/usr/share, where an installed copy keeps its translations) stay out too.
    qputenv("XDG_DATA_HOME", (configHome.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_DATA_DIRS", (configHome.path() + QStringLiteral("/shared-data")).toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    Application application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    TestObject test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#define LUMARIS_TEST_MAIN(Application, TestObject)                                                                     \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        return runIsolatedTest<Application, TestObject>(argc, argv);                                                   \
    }
