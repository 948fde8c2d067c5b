#include "app/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

static void initTranslationResources()
{
    Q_INIT_RESOURCE(translations);
}

namespace qel::vkpr::etc {

namespace {
std::unique_ptr<QTranslator> &own()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}
std::unique_ptr<QTranslator> &qt()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}
}

bool Translation::install(const QLocale &locale)
{
    static const bool resources = (initTranslationResources(), true);
    Q_UNUSED(resources);
    remove();
    auto ours = std::make_unique<QTranslator>();
    const bool found = ours->load(locale, QStringLiteral("vaultkeeper"), QStringLiteral("_"), QStringLiteral(":/i18n"));
    // The texts are written in English; its file holds only the plural forms ("1 file", "2 files"), and
    // serves every language without a translation of its own.
    if (!found && !ours->load(QStringLiteral("vaultkeeper_en"), QStringLiteral(":/i18n")))
        return false;
    // Qt's own texts come from the system's Qt translations, when installed.
    auto base = std::make_unique<QTranslator>();
    if (found && base->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(base.get());
        qt() = std::move(base);
    }
    QCoreApplication::installTranslator(ours.get());
    own() = std::move(ours);
    return found;
}

void Translation::remove()
{
    for (auto *slot : {&own(), &qt()}) {
        if (*slot) {
            QCoreApplication::removeTranslator(slot->get());
            slot->reset();
        }
    }
}

}
