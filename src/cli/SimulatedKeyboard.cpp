// Start-up and persistence of the simulated keyboard.
#include "cli/SimulatedKeyboard.h"

#include "cli/CliError.h"
#include "app/KeyboardLock.h"

#include "VirtualKeyboard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qel::vkpr::cli {

SimulatedKeyboard::SimulatedKeyboard(const QString &model, const QString &dir, bool wait)
{
    if (!dir.isEmpty()) {
        // The memory folder is the keyboard: two runs on one folder would overwrite each other's memory.
        // Keyed by where the folder really is, so that a link to it or another spelling is no way round.
        lock = std::make_unique<etc::KeyboardLock>(etc::KeyboardLock::pathKey(dir));
        if (!lock->tryLock(wait ? -1 : 0))
            throw CliError(etc::KeyboardLock::inUseText({dir})
                           + QCoreApplication::translate("vaultkeeper-cli", " (--wait waits for it)"));
    }
    QString error;
    keyboard = sim::VirtualKeyboard::create(model, QString::fromLatin1(sim::VirtualKeyboard::DefaultPortName), &error);
    if (!keyboard)
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "cannot simulate \"%1\": %2").arg(model, error), CliError::Usage);
    if (dir.isEmpty())
        return;
    // A folder without saved memory starts a fresh keyboard there.
    if (QFileInfo::exists(QDir(dir).filePath(QStringLiteral("memory.json")))
        && !keyboard->keyboard().loadFrom(dir, &error))
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "cannot load the simulated keyboard's memory: %1").arg(error));
    if (!QDir().mkpath(dir))
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "cannot create %1").arg(dir));
    keyboard->keyboard().setAutoSaveDir(dir);
}

SimulatedKeyboard::~SimulatedKeyboard() = default;

void SimulatedKeyboard::addFaults(const QString &text)
{
    QString error;
    if (!keyboard->keyboard().addFaults(text, &error))
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "--sim-fault %1: %2").arg(text, error), CliError::Usage);
}

}
