#include "optionscontroller.h"

#include "core/readeroptions.h"
#include "panels/optionsdialog.h"
#include "speech/enginespeaker.h"
#include "window/mainobject.h"
#include "window/readinghub.h"

#include <QAction>
#include <QDir>
#include <QStatusBar>

OptionsController::OptionsController(const WindowContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    m_optionsAct =
        WindowContext::makeAction(this, "optionsAct", QString(), tr("Настройки..."), tr("Системни настройки"));
    connect(m_optionsAct, &QAction::triggered, this, &OptionsController::SlotOptions);
}

void OptionsController::SlotOptions()
{
    ReadingHub *hub = ReadingHub::of(m_context.model);
    QList<VoiceCatalogue::Voice> voices;
    if (EngineSpeaker *speaker = hub->existingSpeaker())
        voices = speaker->voices();
    QStringList translations;
    for (const TranslationEntry &entry : std::as_const(m_context.model->translations))
        translations << entry.name;
    if (const std::optional<ReaderOptions> edited =
            OptionsDialog::edit(m_context.window, hub->options(), voices, translations)) {
        if (hub->setOptions(*edited)) {
            m_context.statusBar->showMessage(tr("Настройките са запазени."), WindowContext::StatusTimeoutMs);
        } else {
            m_context.statusBar->showMessage(tr("Настройките не могат да бъдат записани във файла %1: важат само до "
                                                "затварянето на програмата.")
                                                 .arg(QDir::toNativeSeparators(m_context.model->settings.path())));
        }
    }
}
