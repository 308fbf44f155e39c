// A stand-in for a reader saving its state: writes one of two window states to the
// settings file given as the argument, again and again, until it is killed. Each
// state carries a large filler value, so that a kill lands inside a write often.
#include "core/translationcatalogue.h"
#include "core/windowstate.h"
#include "settingswriterstates.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2)
        return 2;
    for (quint64 round = 0;; ++round) {
        const bool second = round % 2 == 1;
        QSettings settings(arguments.at(1), QSettings::NativeFormat);
        WindowStateCodec::write(settings, SettingsWriterStates::state(second));
        settings.setValue(SettingsWriterStates::FillerKey, SettingsWriterStates::filler(second));
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return 1;
        if (round == 0) {
            // Tells the test that a whole state is on disk.
            QFile ready(arguments.at(1) + QStringLiteral(".ready"));
            if (!ready.open(QIODevice::WriteOnly))
                return 1;
        }
    }
}
