#include "readinghub.h"

#include "speech/enginespeaker.h"
#include "window/apptheme.h"
#include "window/mainobject.h"

#include <QSettings>
#include <QTimer>

namespace {
QString &engineName()
{
    static QString name;
    return name;
}
} // namespace

ReadingHub::ReadingHub(MainObject *model)
    : QObject(model)
{
    setObjectName(QStringLiteral("readingHub"));
    QSettings settings(MainObject::settingsFile(), QSettings::NativeFormat);
    m_options = ReaderOptionsCodec::load(settings);
    // Before the first window is built, so its widgets start in the theme's colours.
    AppTheme::apply(m_options.theme);
}

ReadingHub *ReadingHub::of(MainObject *model)
{
    if (!model)
        return nullptr;
    if (auto *hub = model->findChild<ReadingHub *>(QString(), Qt::FindDirectChildrenOnly))
        return hub;
    return new ReadingHub(model);
}

void ReadingHub::setSpeechEngine(const QString &engine)
{
    engineName() = engine;
}

void ReadingHub::setOptions(const ReaderOptions &options)
{
    if (options == m_options)
        return;
    const ReaderOptions previous = m_options;
    m_options = options;
    QSettings settings(MainObject::settingsFile(), QSettings::NativeFormat);
    ReaderOptionsCodec::save(settings, m_options);
    if (m_speaker)
        m_speaker->setRate(m_options.speakerRate());
    // The application's colours first: the windows read them for the page's.
    if (m_options.theme != previous.theme)
        AppTheme::apply(m_options.theme);
    emit optionsChanged(m_options, previous);
}

EngineSpeaker *ReadingHub::speaker()
{
    if (!m_speaker) {
        m_speaker = new EngineSpeaker(engineName(), this);
        m_speaker->setRate(m_options.speakerRate());
    }
    return m_speaker;
}

void ReadingHub::prepareSpeakerLater()
{
    // The engine sets itself up in a thread of its own: nothing here waits for it.
    QTimer::singleShot(PrepareSpeakerDelayMs, this, [this] { speaker(); });
}
