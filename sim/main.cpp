// ferro-sim: a simulated keyboard on an ALSA sequencer port or on the keyboard's end of a raw MIDI cable.
#include "AlsaKeyboardPort.h"
#include "Keyboard.h"
#include "RawMidiKeyboardPort.h"
#include "Wire.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

using namespace qel::vkpr::sim;

namespace {

// The signal handler only stores this flag; the wait loop in main polls it and does all the
// shutdown.
std::atomic<bool> quitRequested{false};

void onSignal(int)
{
    quitRequested = true;
}

// Status 2 marks a setup failure, distinct from the 1 returned after a run whose save or
// transcript failed.
int fail(const QString &text)
{
    std::fprintf(stderr, "ferro-sim: %s\n", qPrintable(text));
    return 2;
}

// Milliseconds right-aligned in 8 columns, direction padded to three characters, then type,
// optional bracketed fault and bytes: "     120 in  IPR F0 7D 19 01 7F 00 F7".
QString line(const TranscriptEntry &e)
{
    return QStringLiteral("%1 %2 %3%4 %5")
        .arg(e.ms, 8)
        .arg(e.direction == Direction::In ? QStringLiteral("in ") : QStringLiteral("out"))
        .arg(Wire::typeName(e.type))
        .arg(e.fault.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(e.fault))
        .arg(Wire::hex(e.bytes));
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ferro-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VK_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A simulated Ferro keyboard for testing the librarian."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption modelOption("model", "Model: Ferro-A1, Ferro-B1 or Ferro-B2.", "MODEL", "Ferro-A1");
    const QCommandLineOption dirOption("dir", "Keep the keyboard's memory in DIR (loaded at start, saved on every change).", "DIR");
    const QCommandLineOption rawOption("rawmidi", "Speak raw MIDI bytes on the device file PATH instead of ALSA.", "PATH");
    const QCommandLineOption clientOption("client-name", "ALSA client name.", "NAME", "ferro-sim");
    const QCommandLineOption portOption("port-name", "ALSA port name (default: MODEL MIDI 1).", "NAME");
    const QCommandLineOption faultOption(QStringList{"fault", "sim-fault"}, "Inject faults (see sim/README.md); repeatable.", "FAULT");
    const QCommandLineOption deleteOption("delete-ms", "How long deleting an area takes.", "MS", "100");
    const QCommandLineOption latencyOption("latency", "Send every reply MS milliseconds late, as a real keyboard does.", "MS", "0");
    const QCommandLineOption shortOption("short-name", "Answer the model name only as 8 values.");
    const QCommandLineOption verboseOption("verbose", "Print every message both ways to standard error.");
    const QCommandLineOption transcriptOption("transcript", "Write the transcript to FILE on exit.", "FILE");
    parser.addOptions({modelOption, dirOption, rawOption, clientOption, portOption, faultOption, deleteOption,
                       latencyOption, shortOption, verboseOption, transcriptOption});
    parser.process(app);

    QString error;
    // An unknown model gives null and fills error.
    std::shared_ptr<Keyboard> kb = Keyboard::create(parser.value(modelOption), &error);
    if (!kb)
        return fail(error);
    // Each --fault value is parsed on its own; the first that addFaults rejects ends the program.
    for (const QString &text : parser.values(faultOption))
        if (!kb->addFaults(text, &error))
            return fail(error);
    bool ok = false;
    // toInt rejects text that is not a number; negative values are refused as well.
    const int deleteMs = parser.value(deleteOption).toInt(&ok);
    if (!ok || deleteMs < 0)
        return fail(QStringLiteral("--delete-ms takes a number of milliseconds"));
    kb->setDeleteMs(deleteMs);
    const int latencyMs = parser.value(latencyOption).toInt(&ok);
    if (!ok || latencyMs < 0)
        return fail(QStringLiteral("--latency takes a number of milliseconds"));
    kb->setLatencyMs(latencyMs);
    kb->setShortModelName(parser.isSet(shortOption));

    const QString dir = parser.value(dirOption);
    // An existing memory.json is loaded; otherwise the current memory is saved first, so the
    // folder holds a file before auto-saving begins.
    if (!dir.isEmpty()) {
        if (QFile::exists(QDir(dir).filePath(QStringLiteral("memory.json")))) {
            if (!kb->loadFrom(dir, &error))
                return fail(error);
        } else if (!kb->saveTo(dir, &error)) {
            return fail(error);
        }
        kb->setAutoSaveDir(dir);
    }
    // With --verbose each message is printed as the keyboard records it, not only at exit.
    if (parser.isSet(verboseOption))
        kb->setObserver([](const TranscriptEntry &e) { std::fprintf(stderr, "%s\n", qPrintable(line(e))); });

    // Both Ctrl-C and a plain kill end the wait loop below, so the transcript and violations still
    // get written.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    std::unique_ptr<RawMidiKeyboardPort> raw;
    std::unique_ptr<AlsaKeyboardPort> alsa;
    // The model name also forms the default port name, such as "Ferro-A1 MIDI 1".
    const QString model = kb->model().name;
    // With --rawmidi set, --client-name and --port-name are ignored.
    if (parser.isSet(rawOption)) {
        raw = std::make_unique<RawMidiKeyboardPort>(kb);
        if (!raw->open(parser.value(rawOption), &error))
            return fail(error);
        std::fprintf(stderr, "ferro-sim: %s on %s\n", qPrintable(model), qPrintable(parser.value(rawOption)));
    } else {
        alsa = std::make_unique<AlsaKeyboardPort>(kb);
        const QString portName = parser.isSet(portOption) ? parser.value(portOption) : model + QStringLiteral(" MIDI 1");
        if (!alsa->open(parser.value(clientOption), portName, &error))
            return fail(error);
        std::fprintf(stderr, "ferro-sim: %s on ALSA port %d:%d \"%s\"\n", qPrintable(model), alsa->client(),
                     alsa->port(), qPrintable(portName));
    }

    // app.exec() is never called; this thread only waits for the flag, so quitting can take up to
    // 50 ms.
    while (!quitRequested)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));

    // The ports are closed before the save error, transcript and violations below are read.
    raw.reset();
    alsa.reset();
    int status = 0;
    // A failed auto-save does not stop the run; it is only reported here and turns the exit status
    // to 1.
    if (!kb->autoSaveError().isEmpty()) {
        std::fprintf(stderr, "ferro-sim: saving the memory failed: %s\n", qPrintable(kb->autoSaveError()));
        status = 1;
    }
    // The transcript is written only here, once, at exit; a file that cannot be opened also gives
    // status 1.
    if (parser.isSet(transcriptOption)) {
        QFile file(parser.value(transcriptOption));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            QTextStream out(&file);
            for (const TranscriptEntry &e : kb->transcript())
                out << line(e) << '\n';
        } else {
            std::fprintf(stderr, "ferro-sim: cannot write %s\n", qPrintable(file.fileName()));
            status = 1;
        }
    }
    // Protocol violations are printed but leave the exit status unchanged.
    for (const QString &v : kb->violations())
        std::fprintf(stderr, "ferro-sim: protocol violation: %s\n", qPrintable(v));
    return status;
}
