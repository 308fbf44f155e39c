#pragma once

#include "core/translationcatalogue.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

// The rich text of the information pages shown in a reading window: Help, About
// and the list of available translations. Each ends with the grey hint that the
// "Покажи превод" button returns to the text.
class InfoPages
{
    Q_DECLARE_TR_FUNCTIONS(InfoPages)

public:
    // Addresses shown on the About page.
    static const QString QtWebAddress;
    static const QString ProgramWebAddress;

    static QString helpPageHtml();
    static QString aboutPageHtml();
    // One block per catalogue entry, in catalogue order. Names and information
    // texts come from the translation files and are inserted as they are.
    static QString translationsPageHtml(const QList<TranslationEntry> &translations);

private:
    static QString footer();
};
