#include "optionscontroller.h"

#include "core/readeroptions.h"
#include "core/windowstate.h"
#include "display/textview.h"
#include "panels/optionsdialog.h"
#include "speech/enginespeaker.h"
#include "window/apptheme.h"
#include "window/mainobject.h"
#include "window/readinghub.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QStatusBar>

OptionsController::OptionsController(const WindowContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    m_optionsAct =
        WindowContext::makeAction(this, "optionsAct", QString(), tr("Настройки..."), tr("Системни настройки"));
    connect(m_optionsAct, &QAction::triggered, this, &OptionsController::SlotOptions);

    ReadingHub *hub = ReadingHub::of(m_context.model);
    connect(hub, &ReadingHub::optionsChanged, this,
            [this](const ReaderOptions &options, const ReaderOptions &previous) { apply(options, previous, true); });
    // Only what differs from the built-in look: a window with default options
    // starts exactly as before.
    const ReaderOptions defaults;
    if (hub->options() != defaults)
        apply(hub->options(), defaults, false);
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

void OptionsController::apply(const ReaderOptions &options, const ReaderOptions &previous, bool reshowPage)
{
    TextView *view = m_context.textView;
    WindowState &state = *m_context.state;
    if (options.fontFamily != previous.fontFamily || options.fontSize != previous.fontSize ||
        options.defaultZoom != previous.defaultZoom) {
        QFont font = QApplication::font();
        if (!options.fontFamily.isEmpty())
            font.setFamily(options.fontFamily);
        if (options.fontSize > 0)
            font.setPointSize(options.fontSize);
        // The new default zoom applies at once; zooming by hand goes on from it.
        view->setFont(font);
        state.textZoom = options.defaultZoom;
        view->zoomIn(state.textZoom);
    }

    // The application's colours follow the theme already (ReadingHub); the page
    // takes the theme's palette, and what is saved or printed is turned back to the
    // light one (PageColours).
    const ReaderPalette palette = ReaderPalette::forTheme(options.theme, AppTheme::systemIsDark());
    QString styleSheet = QStringLiteral("body, p, td, div { line-height: %1%; }").arg(options.lineSpacing);
    // Links take the page's own colour where it is dark, whatever the desktop's is.
    if (!palette.isLight())
        styleSheet += QStringLiteral(" a { color: %1; }").arg(palette.link.css());
    view->document()->setDefaultStyleSheet(styleSheet);
    auto colour = [](const RgbColour &c) { return QColor(c.red, c.green, c.blue); };
    QPalette viewPalette = view->palette();
    viewPalette.setColor(QPalette::Base, colour(palette.background));
    viewPalette.setColor(QPalette::Text, colour(palette.text));
    view->setPalette(viewPalette);
    view->setReaderPalette(palette);
    if (reshowPage && state.pageKind == PageKind::Text)
        m_context.reshow();
}
