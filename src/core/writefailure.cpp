/*
 * Turns a failed write's system error into Bulgarian words for causes a user can act on, and
 * otherwise keeps the system's text. reason() trusts the error number only when the text is the
 * system's own wording of that number, then looks the number up in a fixed table of std::errc
 * values. reasonNow() reads errno before anything else can change it.
 */
#include "writefailure.h"

#include <QCoreApplication>

#include <cerrno>
#include <system_error>

namespace WriteFailure {

namespace {

struct Wording {
    std::errc cause;
    const char *text;
};

// The causes a user can act on.
const Wording Wordings[] = {
    {std::errc::no_space_on_device, QT_TRANSLATE_NOOP("WriteFailure", "Дискът е пълен")},
    {std::errc::file_too_large, QT_TRANSLATE_NOOP("WriteFailure", "Файлът е по-голям от позволеното")},
    {std::errc::permission_denied, QT_TRANSLATE_NOOP("WriteFailure", "Няма права за запис")},
    {std::errc::operation_not_permitted, QT_TRANSLATE_NOOP("WriteFailure", "Няма права за запис")},
    {std::errc::read_only_file_system, QT_TRANSLATE_NOOP("WriteFailure", "Файловата система е само за четене")},
    {std::errc::no_such_file_or_directory, QT_TRANSLATE_NOOP("WriteFailure", "Папката не съществува")},
    {std::errc::not_a_directory, QT_TRANSLATE_NOOP("WriteFailure", "Папката не съществува")},
    {std::errc::is_a_directory, QT_TRANSLATE_NOOP("WriteFailure", "Това е папка, а не файл")},
    {std::errc::no_such_device_or_address,
     QT_TRANSLATE_NOOP("WriteFailure", "Това не е обикновен файл и в него не може да се пише")},
    {std::errc::no_such_device,
     QT_TRANSLATE_NOOP("WriteFailure", "Това не е обикновен файл и в него не може да се пише")},
};

} // namespace

QString reason(int errorNumber, const QString &systemText)
{
    // A zero number means there is none. A text that differs means the number is left over from an
    // earlier call, or the text is Qt's own.
    if (errorNumber == 0 || systemText != qt_error_string(errorNumber))
        return systemText;
    for (const Wording &wording : Wordings) {
        // std::errc values are the platform's errno values. The first entry that matches wins, and
        // some causes share one wording.
        if (int(wording.cause) == errorNumber)
            return QCoreApplication::translate("WriteFailure", wording.text);
    }
    return systemText;
}

QString reasonNow(const QString &systemText)
{
    // errno is copied at once, so nothing else can overwrite it first.
    const int errorNumber = errno;
    return reason(errorNumber, systemText);
}

} // namespace WriteFailure
