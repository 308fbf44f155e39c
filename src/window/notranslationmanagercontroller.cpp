// A reader built without SWORD has no translation manager: translations come
// from lumaris-import of another build, or are copied into a translation folder.
#include "translationmanagercontroller.h"

TranslationManagerController::TranslationManagerController(const WindowContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
}

void TranslationManagerController::SlotTranslationManager()
{
}
