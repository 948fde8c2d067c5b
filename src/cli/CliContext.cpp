// Connection set-up and shared helpers of the command-line tool.
#include "cli/CliContext.h"

#include "app/KeyboardLock.h"
#include "file/Vault.h"
#include "app/Settings.h"
#include "cli/CliError.h"
#include "cli/InterruptSignals.h"
#include "cli/SimulatedKeyboard.h"
#include "cli/TraceWriter.h"
#include "comm/KeyboardCommunicator.h"
#include "data/AllDataCategory.h"
#include "data/CategoryList.h"
#include "data/DrawbarDataCategory.h"
#include "data/DspDataCategory.h"
#include "data/KeyboardInfo.h"
#include "data/LessonRecSongDataCategory.h"
#include "data/MusicPresetDataCategory.h"
#include "data/PhraseDataCategory.h"
#include "data/PhraseSetDataCategory.h"
#include "data/RegistrationBankDataCategory.h"
#include "data/RegistrationDataCategory.h"
#include "data/RhythmDataCategory.h"
#include "data/ScaleDataCategory.h"
#include "data/SequencerDataCategory.h"
#include "data/SongDataCategory.h"
#include "data/ToneDataCategory.h"
#include "data/UserRecSongDataCategory.h"
#include "file/HistoryFolder.h"
#include "midi/backend/MidiBackend.h"
#include "midi/backend/TappedBackend.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>

namespace qel::vkpr::cli {

namespace {
// How often --wait looks whether the other program has let go of the keyboard.
constexpr unsigned long WaitPollMs = 250;
}

// Only a reference to the parser is kept, so the parser must outlive this context; --json is read
// once here and fixes the output form for the whole run.
CliContext::CliContext(const QCommandLineParser &parser)
    : options(parser)
    , jsonOutput(parser.isSet(QStringLiteral("json")))
{
}

// Resetting both pointers by hand keeps this order even if the members are declared in another
// order.
CliContext::~CliContext()
{
    // The communicator's ports close before the simulated keyboard leaves the bus.
    keyboard.reset();
    simulator.reset();
}

// Connects lazily on the first call and reuses the communicator after that. The interrupt check
// runs on every call, so a signal caught during discovery or between two subcommand steps throws
// instead of handing the communicator back.
comm::KeyboardCommunicator &CliContext::communicator()
{
    if (!keyboard)
        connectKeyboard();
    InterruptSignals::throwIfCaught();
    return *keyboard;
}

// All option clashes are checked before any backend is made, so they fail as usage errors (exit 2)
// without touching MIDI. After that, exactly one of three backends is chosen: --sim, then
// --rawmidi, then ALSA discovery.
void CliContext::connectKeyboard()
{
    const QString simModel = options.value(QStringLiteral("sim"));
    const QString rawPath = options.value(QStringLiteral("rawmidi"));
    if (!simModel.isEmpty() && !rawPath.isEmpty())
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "--sim and --rawmidi exclude each other"), CliError::Usage);
    if (options.isSet(QStringLiteral("sim-dir")) && simModel.isEmpty())
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "--sim-dir needs --sim"), CliError::Usage);
    if (options.isSet(QStringLiteral("sim-fault")) && simModel.isEmpty())
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "--sim-fault needs --sim"), CliError::Usage);

    std::shared_ptr<midi::MidiBackend> backend;
    // Holds the message for the case where no keyboard answers, worded for the backend chosen
    // below.
    QString missing;
    if (!simModel.isEmpty()) {
        // The simulator is kept for the life of the context and is made before the virtual backend
        // the communicator will talk through.
        simulator = std::make_unique<SimulatedKeyboard>(simModel, options.value(QStringLiteral("sim-dir")),
                                                        options.isSet(QStringLiteral("wait")));
        // --sim-fault may be repeated; each value is handed over in the order given.
        for (const QString &fault : options.values(QStringLiteral("sim-fault")))
            simulator->addFaults(fault);
        backend = midi::MidiBackend::create(QStringLiteral("virtual"));
        missing = QCoreApplication::translate("vaultkeeper-cli", "the simulated keyboard does not answer");
    } else if (!rawPath.isEmpty()) {
        // Checking the path first gives a plain "does not exist" for a mistyped device instead of
        // the later no-answer message.
        if (!QFileInfo::exists(rawPath))
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1 does not exist").arg(rawPath));
        backend = midi::MidiBackend::create(QStringLiteral("raw:") + rawPath);
        missing = QCoreApplication::translate("vaultkeeper-cli", "no keyboard answers on %1").arg(rawPath);
    } else {
        backend = midi::MidiBackend::create(QStringLiteral("alsa"));
        missing = QCoreApplication::translate("vaultkeeper-cli", "no keyboard found on the MIDI ports");
    }
    // create() can return null; that is reported here rather than by a failed connection later.
    if (!backend)
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "cannot use the MIDI backend"));
    // --trace wraps whichever backend was chosen, the virtual one included, so the trace sees the
    // same traffic.
    if (options.isSet(QStringLiteral("trace")))
        backend = std::make_shared<midi::TappedBackend>(backend, std::make_shared<TraceWriter>());
    // The backend becomes the current one before the communicator is constructed below.
    midi::MidiBackend::setCurrent(backend);

    // Computed before the communicator exists, so a --keep/--no-keep clash fails as a usage error
    // before any discovery.
    const file::HistoryFolder keeping = history();
    // Discovery asks its question on every candidate pair, a named raw device included.
    keyboard = std::make_unique<comm::KeyboardCommunicator>();
    keyboard->setHistory(keeping);
    keyboard->setReceiptVault(file::Vault::defaultRoot());
    // The loop runs only while no keyboard is connected, one is held by another program, and
    // --wait is set. Each pass checks for a signal, sleeps 250 ms and retries; a hold of 2 s means
    // about 8 reconnects.
    while (!keyboard->isConnected() && keyboard->isKeyboardInUse() && options.isSet(QStringLiteral("wait"))) {
        InterruptSignals::throwIfCaught();
        QThread::msleep(WaitPollMs);
        keyboard->reconnect();
    }
    // Without --wait, a keyboard held elsewhere is reported with the programs holding it and the
    // hint to wait.
    if (!keyboard->isConnected() && keyboard->isKeyboardInUse())
        throw CliError(etc::KeyboardLock::inUseText(keyboard->keyboardsInUse())
                       + QCoreApplication::translate("vaultkeeper-cli", " (--wait waits for it)"));
    // No keyboard answered and none is held: the message chosen for the backend above.
    if (!keyboard->isConnected())
        throw CliError(missing);
}

// With --keep the copies are kept, with --no-keep they are not, and with neither flag the stored
// setting decides.
file::HistoryFolder CliContext::history() const
{
    const bool keep = options.isSet(QStringLiteral("keep"));
    const bool noKeep = options.isSet(QStringLiteral("no-keep"));
    if (keep && noKeep)
        throw CliError(QStringLiteral("--keep and --no-keep exclude each other"), CliError::Usage);
    return file::HistoryFolder::fromSettings(keep || (!noKeep && etc::Settings::instance()->keepReplaced));
}

// The identity is cached only after both checks pass. A failed attempt leaves it unset, so a later
// call asks the keyboard again.
const CliContext::Identity &CliContext::identify()
{
    if (identity)
        return *identity;
    comm::KeyboardCommunicator &kb = communicator();
    auto found = std::make_unique<Identity>();
    found->model = kb.requestModelName();
    found->identifier = kb.requestIdentifierForVaultKeeper();
    // An empty identifier is taken as no answer at all.
    if (found->identifier.isEmpty())
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "the keyboard did not answer the identification request"));
    // Selecting the profile may return null for an unknown model/identifier pair, which is refused
    // below.
    found->profile = data::KeyboardInfo::selectIdentifiedKeyboard(found->identifier, found->model);
    if (!found->profile)
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "keyboard \"%1\" with identifier \"%2\" is not supported")
                           .arg(found->model, found->identifier));
    identity = std::move(found);
    InterruptSignals::throwIfCaught();
    return *identity;
}

QList<data::DataCategory *> CliContext::allCategories()
{
    return data::CategoryList::all();
}

// Upper-cases the name and removes whitespace, "_" and "-". For example, "registration-bank" and
// "Registration Bank" both become "REGISTRATIONBANK".
QString CliContext::typedName(const QString &name)
{
    QString key = name.toUpper();
    key.remove(QRegularExpression(QStringLiteral("[\\s_-]")));
    return key;
}

QStringList CliContext::categoryNames()
{
    QStringList names;
    for (const data::DataCategory *category : allCategories())
        names << typedName(category->upperName());
    return names;
}

// The first category whose typed name equals the typed input wins. An input that reduces to
// nothing, such as "-", never matches and ends in the usage error that lists every name.
data::DataCategory *CliContext::categoryNamed(const QString &name)
{
    const QString key = typedName(name);
    for (data::DataCategory *category : allCategories()) {
        if (!key.isEmpty() && typedName(category->upperName()) == key)
            return category;
    }
    throw CliError(QCoreApplication::translate("vaultkeeper-cli", "unknown category \"%1\" (one of: %2)").arg(name, categoryNames().join(QStringLiteral(", "))),
                   CliError::Usage);
}

// The name is resolved before identify(), so an unknown category is a usage error and no keyboard
// is contacted.
data::DataCategory *CliContext::categoryOnKeyboard(const QString &name)
{
    data::DataCategory *category = categoryNamed(name);
    const Identity &id = identify();
    // A category the profile holds is still refused when it has zero areas on this model.
    if (!id.profile->holds(category) || id.profile->areaCount(category) <= 0)
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "the %1 has no %2 areas").arg(id.model.trimmed(), category->upperName()));
    return category;
}

// In text mode only the text is written, and a final newline is added when missing. In JSON mode
// only the value is written: an array stays an array and anything else is written as an object.
void CliContext::print(const QString &text, const QJsonValue &json)
{
    QTextStream out(stdout);
    if (!jsonOutput) {
        out << text;
        if (!text.endsWith(QLatin1Char('\n')))
            out << '\n';
        return;
    }
    QJsonDocument doc;
    if (json.isArray())
        doc.setArray(json.toArray());
    else
        doc.setObject(json.toObject());
    out << doc.toJson(QJsonDocument::Compact) << '\n';
}

}
