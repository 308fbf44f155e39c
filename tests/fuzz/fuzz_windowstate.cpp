// The stored window state: any bytes as the settings file, opened as the reader
// opens it (SettingsStore checks the file first), read into a state that names
// only places the canon and the plan have, with the zoom in its steps and a
// geometry a screen can hold; what is written back reads into the same state.
// Reading the file never costs memory out of proportion to its size (run the
// fuzzer with -rss_limit_mb to hold it to that).
#include "core/settingsstore.h"
#include "core/translationcatalogue.h"
#include "core/windowstate.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkState(const WindowState &state, const CanonTables &canon, int translationCount)
{
    require(state.textZoom >= WindowState::MinTextZoom && state.textZoom <= WindowState::MaxTextZoom);
    require(!state.size.isEmpty() && state.size.width() <= WindowState::MaxCoordinate &&
            state.size.height() <= WindowState::MaxCoordinate);
    require(qAbs(state.pos.x()) <= WindowState::MaxCoordinate && qAbs(state.pos.y()) <= WindowState::MaxCoordinate);
    require(CanonTables::isValidBook(state.book) && state.testament == CanonTables::testamentOf(state.book));
    require(canon.hasChapter(state.book, state.chapter) && state.verse >= 1);
    require(state.activeTrs.size() == TranslationCatalogue::MaxFiles);
    require(state.activeTrCount <= translationCount);
    require(state.searchInTr < translationCount);
    require(state.sysReadGroup >= 1 && state.sysReadChapter >= 1 && state.sysReadVerse >= 1);

    // Fitting into a small screen far from every stored place stays inside it.
    WindowState fitted = state;
    const QRect screen(-(1 << 25), 1 << 25, 1024, 768);
    fitted.fitInto(screen);
    require(screen.contains(QRect(fitted.pos, fitted.size)));
}

bool isCheckedKind(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QChar:
    case QMetaType::QString:
    case QMetaType::QStringList:
    case QMetaType::QByteArray:
    case QMetaType::QBitArray:
    case QMetaType::QPoint:
    case QMetaType::QSize:
    case QMetaType::QRect:
        return true;
    case QMetaType::QVariantList:
        for (const QVariant &element : value.toList()) {
            if (!isCheckedKind(element))
                return false;
        }
        return true;
    case QMetaType::QVariantMap:
        for (const QVariant &element : value.toMap()) {
            if (!isCheckedKind(element))
                return false;
        }
        return true;
    default:
        return false;
    }
}

void requireCheckedKind(const QVariant &value)
{
    require(isCheckedKind(value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The store says on stderr what it took out of each damaged file.
    static const auto quiet = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    Q_UNUSED(quiet);
    static const CanonTables canon;
    static QTemporaryDir dir;
    // QSettings keeps what it read of a file name; a new name for every input
    // makes it parse this input's bytes.
    static quint64 serial = 0;
    constexpr int translationCount = 3;
    ++serial;
    const QString input = dir.filePath(QStringLiteral("in-%1.conf").arg(serial));
    const QString output = dir.filePath(QStringLiteral("out-%1.conf").arg(serial));
    {
        QFile file(input);
        require(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    WindowState state;
    {
        const QSettings settings(SettingsStore::checkedFileName(input), QSettings::NativeFormat);
        state = WindowStateCodec::read(settings, canon, translationCount);
        // Every section is decoded, as a save would do, into values of the kinds
        // the check lets through: anything else was decoded behind its back.
        for (const QString &key : settings.allKeys())
            requireCheckedKind(settings.value(key));
    }
    checkState(state, canon, translationCount);
    {
        QSettings settings(output, QSettings::NativeFormat);
        WindowStateCodec::write(settings, state);
        settings.sync();
        require(settings.status() == QSettings::NoError);
    }
    {
        const QSettings settings(output, QSettings::NativeFormat);
        require(WindowStateCodec::read(settings, canon, translationCount) == state);
    }
    QFile::remove(input);
    QFile::remove(output);
    return 0;
}
