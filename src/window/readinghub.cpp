#include "readinghub.h"

#include "speech/enginespeaker.h"
#include "window/apptheme.h"
#include "window/mainobject.h"

#include <QTimer>

ReadingHub::ReadingHub(MainObject *model)
    : QObject(model)
{
    setObjectName(QStringLiteral("readingHub"));
    m_options = ReaderOptionsCodec::load(model->settings.values());
    // Before the first window is built, so its widgets start in the theme's colours.
    AppTheme::apply(m_options.theme);
}

ReadingHub *ReadingHub::of(MainObject *model)
{
    if (auto *hub = model->findChild<ReadingHub *>(QString(), Qt::FindDirectChildrenOnly))
        return hub;
    return new ReadingHub(model);
}

bool ReadingHub::setOptions(const ReaderOptions &options)
{
    if (options == m_options)
        return true;
    const ReaderOptions previous = m_options;
    m_options = options;
    auto *model = static_cast<MainObject *>(parent());
    ReaderOptionsCodec::save(model->settings.values(), m_options);
    const bool saved = model->settings.save();
    if (m_speaker)
        m_speaker->setRate(m_options.speakerRate());
    // The application's colours first: the windows read them for the page's.
    if (m_options.theme != previous.theme)
        AppTheme::apply(m_options.theme);
    emit optionsChanged(m_options, previous);
    return saved;
}

EngineSpeaker *ReadingHub::speaker()
{
    if (!m_speaker) {
        m_speaker = new EngineSpeaker(static_cast<MainObject *>(parent())->speechEngine, this);
        m_speaker->setRate(m_options.speakerRate());
    }
    return m_speaker;
}

void ReadingHub::prepareSpeakerLater()
{
    // The engine sets itself up in a thread of its own: nothing here waits for it.
    QTimer::singleShot(PrepareSpeakerDelayMs, this, [this] { speaker(); });
}
