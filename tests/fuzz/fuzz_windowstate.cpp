// The stored window state: any bytes as the settings file read into a state that
// names only places the canon and the plan have, with the zoom in its steps and a
// geometry a screen can hold; what is written back reads into the same state.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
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
        const QSettings settings(input, QSettings::NativeFormat);
        state = WindowStateCodec::read(settings, canon, translationCount);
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
