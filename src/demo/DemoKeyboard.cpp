// The demo's simulated Ferro-B1 on the virtual bus, its memory kept in a folder between runs.
#include "DemoKeyboard.h"

#include "Memory.h"
#include "VirtualKeyboard.h"
#include "app/KeyboardLock.h"
#include "data/KeyboardInfo.h"
#include "data/RegistrationBankDataCategory.h"
#include "data/RegistrationDataCategory.h"
#include "data/RhythmDataCategory.h"
#include "data/ToneDataCategory.h"
#include "data/UserRecSongDataCategory.h"
#include "file/PackageFile.h"
#include "file/SampleDataFiles.h"
#include "midi/backend/MidiBackend.h"

#include <QDir>
#include <QFileInfo>

namespace qel::vkpr::demo {

// Runs in order: virtual MIDI backend, lock on the memory folder, simulated keyboard, memory
// loaded or filled, auto-save, then a first save. Each failure returns early with its reason in
// `problem`. The lock fails without setting `keyboard`, and a failed load or save leaves
// `keyboard` created.
DemoKeyboard::DemoKeyboard(const QString &folder)
{
    // Makes the virtual backend current for the whole program before the simulated keyboard is
    // created.
    midi::MidiBackend::setCurrent(midi::MidiBackend::create(QStringLiteral("virtual")));
    const QString memoryFolder = QDir(folder).filePath(QStringLiteral("keyboard"));
    // The memory folder is the keyboard: the command-line tool may have it open (--sim-dir).
    lock = std::make_unique<etc::KeyboardLock>(etc::KeyboardLock::pathKey(memoryFolder));
    // When another holder has the lock, `keyboard` stays null and `problem` names the busy folder.
    if (!lock->tryLock()) {
        problem = etc::KeyboardLock::inUseText({memoryFolder});
        return;
    }
    keyboard = sim::VirtualKeyboard::create(QLatin1String(Model), QString::fromLatin1(sim::VirtualKeyboard::DefaultPortName),
                                            &problem);
    // The creation call writes its own reason into `problem`.
    if (!keyboard)
        return;
    // Whether memory.json exists decides between loading the saved memory and filling a new one.
    if (QFileInfo::exists(QDir(memoryFolder).filePath(QStringLiteral("memory.json")))) {
        // A memory that cannot be read is left alone on disk and the keyboard starts empty.
        if (!keyboard->keyboard().loadFrom(memoryFolder, &problem))
            return;
    } else {
        // A new memory folder starts with sample content, not empty areas.
        fillMemory();
    }
    // Auto-save is set after loading or filling, then the memory is saved at once. A freshly
    // filled memory is therefore on disk before any edit.
    keyboard->keyboard().setAutoSaveDir(memoryFolder);
    if (!keyboard->keyboard().saveTo(memoryFolder, &problem))
        return;
    // Reached only when every step succeeded, so `problem` ends up empty on success.
    problem.clear();
}

DemoKeyboard::~DemoKeyboard() = default;

// Switches the current profile to the demo model while building payloads and restores the previous
// one afterwards. The restore runs only after editMemory has returned.
void DemoKeyboard::fillMemory()
{
    // Sample payloads are sized for the current keyboard profile.
    data::KeyboardInfo *previous = data::KeyboardInfo::currentProfile();
    QString model = QLatin1String(Model);
    // Payload sizes come from the current profile, so the demo model's profile must be current
    // before areaPayload is called.
    data::KeyboardInfo::setCurrentProfile(data::KeyboardInfo::profileForModel(model));

    struct Filling
    {
        const data::DataCategory *category;
        int areas;
        QStringList names;
    };
    // Fills rhythm areas 0 to 3 with names, two unnamed Multi Track Rec Song areas, tone areas 0
    // to 2 with names, and registration areas 0 to 15.
    const QList<Filling> fillings = {
        {data::RhythmDataCategory::instance(), 4, {"Bossa Light", "Slow Rock 6/8", "Polka Fun", "Jazz Waltz"}},
        {data::UserRecSongDataCategory::instance(), 2, {}},
        {data::ToneDataCategory::instance(), 3, {"Warm Pad", "Bright EP", "Nylon Gt"}},
        // Two banks of eight registrations.
        {data::RegistrationDataCategory::instance(), 16, {}},
    };
    // Every area gets the sample payload of its category under that category's number().
    // Registrations are therefore stored under 45, the number the bank category shares.
    keyboard->keyboard().editMemory([&fillings](sim::Memory &memory) {
        for (const Filling &filling : fillings) {
            for (int area = 0; area < filling.areas; ++area) {
                const QByteArray payload = file::SampleDataFiles::areaPayload(filling.category, area);
                // Areas past the end of the name list get an empty name. For example, all 16
                // registration areas and both song areas are unnamed.
                const QString name = area < filling.names.size() ? filling.names.at(area) : QString();
                memory.store(filling.category->number(), area, payload, name);
            }
        }
    });
    data::KeyboardInfo::setCurrentProfile(previous);
}

// Writes sample files and a package into `folder`, but only when the folder can be created and
// holds no files yet. Otherwise it returns without changing anything.
void DemoKeyboard::fillUserDataFolder(const QString &folder)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")) || !dir.entryList(QDir::Files).isEmpty())
        return;
    // File names and headers carry the current keyboard's model.
    data::KeyboardInfo *previous = data::KeyboardInfo::currentProfile();
    // Both the profile and the model name are saved, because file names and headers read both and
    // both are restored at the end.
    const QString previousModel = data::KeyboardInfo::currentModelName();
    QString model = QLatin1String(Model);
    data::KeyboardInfo::setCurrentProfile(data::KeyboardInfo::profileForModel(model));
    data::KeyboardInfo::setCurrentModelName(model);
    // Writes the sample files for the profile that was just made current.
    file::SampleDataFiles::writeForCurrentProfile(dir, 2);
    file::PackageFile package;
    package.modelName = model;
    // Sample file i of a category goes to its area i.
    const QList<QPair<const data::DataCategory *, int>> items{{data::RhythmDataCategory::instance(), 0},
                                                            {data::RhythmDataCategory::instance(), 1},
                                                            {data::RegistrationBankDataCategory::instance(), 0},
                                                            {data::ToneDataCategory::instance(), 0}};
    // Each package element is keyed by the category's upper name and area index and points to that
    // category's sample file with the same index. Here those are rhythm 0 and 1, bank 0 and tone
    // 0.
    for (const auto &[category, index] : items)
        package.setElement(category->upperName(), index,
                           dir.absoluteFilePath(file::SampleDataFiles::fileName(category, index)));
    package.save(dir.absoluteFilePath(QLatin1String(SamplePackage)));
    // Restores the caller's profile and model name, in the same pair that was saved above.
    data::KeyboardInfo::setCurrentProfile(previous);
    data::KeyboardInfo::setCurrentModelName(previousModel);
}

}
