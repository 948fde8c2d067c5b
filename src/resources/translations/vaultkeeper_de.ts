<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>qel::vkpr::gui::SnapshotExporter</name>
    <message>
        <source>Export to Folder…</source>
        <translation>In Ordner exportieren…</translation>
    </message>
    <message>
        <source>Write every area of the selected snapshot as a user data file into a folder</source>
        <translation>Jeden Bereich des gewählten Schnappschusses als Benutzerdatei in einen Ordner schreiben</translation>
    </message>
    <message>
        <source>Save as Package…</source>
        <translation>Als Paket speichern…</translation>
    </message>
    <message>
        <source>Write the selected snapshot as one package for its model</source>
        <translation>Den gewählten Schnappschuss als ein Paket für sein Modell schreiben</translation>
    </message>
    <message>
        <source>Export Snapshot</source>
        <translation>Schnappschuss exportieren</translation>
    </message>
    <message numerus="yes">
        <source>Exporting the snapshot stopped after %n file(s): %1</source>
        <translation>
            <numerusform>Der Export des Schnappschusses endete nach %n Datei: %1</numerusform>
            <numerusform>Der Export des Schnappschusses endete nach %n Dateien: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Exported the snapshot of %1 into %2 (%n file(s)).</source>
        <translation>
            <numerusform>Den Schnappschuss vom %1 nach %2 exportiert (%n Datei).</numerusform>
            <numerusform>Den Schnappschuss vom %1 nach %2 exportiert (%n Dateien).</numerusform>
        </translation>
    </message>
    <message>
        <source>Saved the snapshot of %1 as %2.</source>
        <translation>Den Schnappschuss vom %1 als %2 gespeichert.</translation>
    </message>
</context>
<context>
    <name>AreaTitle</name>
    <message>
        <source>Bank</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Data %1</source>
        <translation>Daten %1</translation>
    </message>
    <message>
        <source>%1 %2 in %3 %4</source>
        <translation>%1 %2 in %3 %4</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
</context>
<context>
    <name>AudioPage</name>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>PC WAVE Files</source>
        <translation>WAVE-Dateien auf dem PC</translation>
    </message>
    <message>
        <source>Rec/Play Files</source>
        <translation>Aufnahme-/Wiedergabedateien</translation>
    </message>
    <message>
        <source>Play-Only Files</source>
        <translation>Nur-Wiedergabe-Dateien</translation>
    </message>
    <message>
        <source>SD Card Directory:</source>
        <translation>SD-Karten-Ordner:</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Wählen…</translation>
    </message>
    <message>
        <source>Computer WAVE files</source>
        <translation>WAVE-Dateien auf dem Computer</translation>
    </message>
    <message>
        <source>Import →</source>
        <translation>Importieren →</translation>
    </message>
    <message>
        <source>← Export</source>
        <translation>← Exportieren</translation>
    </message>
    <message>
        <source>Card: Rec/Play Files</source>
        <translation>Karte: Aufnahme-/Wiedergabedateien</translation>
    </message>
    <message>
        <source>Card: Play-Only Files</source>
        <translation>Karte: Nur-Wiedergabe-Dateien</translation>
    </message>
    <message>
        <source>Card space used</source>
        <translation>Belegter Platz auf der Karte</translation>
    </message>
</context>
<context>
    <name>BackupPage</name>
    <message>
        <source>PC Backup Files</source>
        <translation>Sicherungsdateien auf dem PC</translation>
    </message>
    <message>
        <source>Back up the keyboard first</source>
        <translation>Zuerst das Keyboard sichern</translation>
    </message>
    <message>
        <source>not connected</source>
        <translation>nicht verbunden</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>Backup files</source>
        <translation>Sicherungsdateien</translation>
    </message>
    <message>
        <source>Back Up</source>
        <translation>Sichern</translation>
    </message>
    <message>
        <source>Receive the whole keyboard memory into a new dated backup file</source>
        <translation>Den ganzen Speicher des Keyboards in eine neue, datierte Sicherungsdatei empfangen</translation>
    </message>
    <message>
        <source>Restore…</source>
        <translation>Wiederherstellen…</translation>
    </message>
    <message>
        <source>Replace everything on the keyboard with the selected backup file</source>
        <translation>Alles auf dem Keyboard durch die gewählte Sicherungsdatei ersetzen</translation>
    </message>
    <message>
        <source>Keyboard: drag onto the backup files to back it up</source>
        <translation>Keyboard: auf die Sicherungsdateien ziehen, um es zu sichern</translation>
    </message>
</context>
<context>
    <name>CommandErrorCode</name>
    <message>
        <source>Communication Error</source>
        <translation>Kommunikationsfehler</translation>
    </message>
    <message>
        <source>Memory Full</source>
        <translation>Speicher voll</translation>
    </message>
    <message>
        <source>File Format Error</source>
        <translation>Fehler im Dateiformat</translation>
    </message>
    <message>
        <source>File Read Error</source>
        <translation>Fehler beim Lesen der Datei</translation>
    </message>
    <message>
        <source>File Write Error</source>
        <translation>Fehler beim Schreiben der Datei</translation>
    </message>
    <message>
        <source>Keyboard Data is Different</source>
        <translation>Die Keyboard-Daten weichen ab</translation>
    </message>
    <message>
        <source>Area is Empty</source>
        <translation>Der Bereich ist leer</translation>
    </message>
</context>
<context>
    <name>CommandProgressIndicator</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>DataCategory</name>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Drawbar Organ</source>
        <translation>Zugriegelorgel</translation>
    </message>
    <message>
        <source>DSP</source>
        <translation>DSP</translation>
    </message>
    <message>
        <source>Lesson Rec Song</source>
        <translation>Lektionsaufnahme</translation>
    </message>
    <message>
        <source>Music Preset</source>
        <translation>Music Preset</translation>
    </message>
    <message>
        <source>Phrase</source>
        <translation>Phrase</translation>
    </message>
    <message>
        <source>Phrase Set</source>
        <translation>Phrasensatz</translation>
    </message>
    <message>
        <source>Registration Bank</source>
        <translation>Registrierungsbank</translation>
    </message>
    <message>
        <source>Registration</source>
        <translation>Registrierung</translation>
    </message>
    <message>
        <source>Rhythm</source>
        <translation>Rhythmus</translation>
    </message>
    <message>
        <source>Scale Memory</source>
        <translation>Stimmungsspeicher</translation>
    </message>
    <message>
        <source>Song Sequencer</source>
        <translation>Song-Sequenzer</translation>
    </message>
    <message>
        <source>Song</source>
        <translation>Song</translation>
    </message>
    <message>
        <source>Tone</source>
        <translation>Klang</translation>
    </message>
    <message>
        <source>Multi Track Rec Song</source>
        <translation>Mehrspuraufnahme</translation>
    </message>
</context>
<context>
    <name>KeyboardLock</name>
    <message>
        <source>Another program is talking to the keyboard; close it or wait until it has finished.</source>
        <translation>Ein anderes Programm spricht gerade mit dem Keyboard; bitte es beenden oder warten, bis es fertig ist.</translation>
    </message>
    <message>
        <source>Another program is talking to the keyboard on %1; close it or wait until it has finished.</source>
        <translation>Ein anderes Programm spricht gerade mit dem Keyboard an %1; bitte es beenden oder warten, bis es fertig ist.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>ORVEN Vault Keeper for Ferro</source>
        <translation>ORVEN Vault Keeper for Ferro</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>Transfer</translation>
    </message>
    <message>
        <source>User Data Category</source>
        <translation>Benutzerdatenkategorie</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>PC User Data Files</source>
        <translation>Benutzerdateien auf dem PC</translation>
    </message>
    <message>
        <source>Keyboard Data</source>
        <translation>Keyboard-Daten</translation>
    </message>
    <message>
        <source>Memory Capacity</source>
        <translation>Speicherkapazität</translation>
    </message>
    <message>
        <source>%p% used</source>
        <translation>%p% belegt</translation>
    </message>
    <message>
        <source>Trash Box</source>
        <translation>Papierkorb</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Sicherung</translation>
    </message>
    <message>
        <source>Package Edit</source>
        <translation>Paket-Editor</translation>
    </message>
    <message>
        <source>Package Transfer</source>
        <translation>Paket senden</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Preference</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>User Data File Folder Path</source>
        <translation>Ordner der Benutzerdateien</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen …</translation>
    </message>
    <message>
        <source>Browse Directory</source>
        <translation>Ordner wählen</translation>
    </message>
    <message>
        <source>WAVE File Folder Path</source>
        <translation>Ordner der WAVE-Dateien</translation>
    </message>
    <message>
        <source>Version : 1.0.0</source>
        <translation>Version : 1.0.0</translation>
    </message>
    <message>
        <source>Powered by Qt</source>
        <translation>Erstellt mit Qt</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>Über Qt</translation>
    </message>
    <message>
        <source>Show all pages</source>
        <translation>Alle Seiten zeigen</translation>
    </message>
    <message>
        <source>Resampling:</source>
        <translation>Abtastratenwandlung:</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>High quality</source>
        <translation>Hohe Qualität</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>What sends replaced and deletes erased on the keyboard, newest first; drag a file onto the keyboard to send it back.</source>
        <translation>Was Sendungen und Löschungen auf dem Keyboard ersetzt haben, das Neueste zuerst; eine Datei aufs Keyboard ziehen, um sie zurückzusenden.</translation>
    </message>
    <message>
        <source>Keep a copy of what the keyboard replaces</source>
        <translation>Eine Kopie dessen behalten, was das Keyboard ersetzt</translation>
    </message>
    <message>
        <source>Before a send replaces or a delete erases data on the keyboard, it is received and kept in the History folder of the data folder.</source>
        <translation>Bevor eine Sendung Daten auf dem Keyboard ersetzt oder eine Löschung sie entfernt, werden sie empfangen und im Ordner History des Datenordners behalten.</translation>
    </message>
    <message>
        <source>History holds at most</source>
        <translation>Der Verlauf hält höchstens</translation>
    </message>
    <message>
        <source> MB</source>
        <translation> MB</translation>
    </message>
    <message>
        <source>Check a restore by reading the keyboard&apos;s memory back</source>
        <translation>Eine Wiederherstellung durch Zurücklesen des Keyboard-Speichers prüfen</translation>
    </message>
    <message>
        <source>After a backup is restored, the keyboard&apos;s whole memory is received again and compared with the backup, area by area.</source>
        <translation>Nach dem Wiederherstellen einer Sicherung wird der ganze Speicher des Keyboards erneut empfangen und Bereich für Bereich mit der Sicherung verglichen.</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <source>Computer files and History</source>
        <translation>Dateien auf dem Computer und Verlauf</translation>
    </message>
    <message>
        <source>Computer files</source>
        <translation>Dateien auf dem Computer</translation>
    </message>
    <message>
        <source>History: kept copies</source>
        <translation>Verlauf: behaltene Kopien</translation>
    </message>
    <message>
        <source>Send →</source>
        <translation>Senden →</translation>
    </message>
    <message>
        <source>← Receive</source>
        <translation>← Empfangen</translation>
    </message>
    <message>
        <source>Keyboard areas</source>
        <translation>Bereiche des Keyboards</translation>
    </message>
    <message>
        <source>History holds at most, in megabytes</source>
        <translation>Der Verlauf hält höchstens, in Megabyte</translation>
    </message>
    <message>
        <source>Resampling</source>
        <translation>Abtastratenwandlung</translation>
    </message>
    <message>
        <source>Copyright (c) 2026 ORVEN. Released under the MIT License.</source>
        <translation>Copyright (c) 2026 ORVEN. Veröffentlicht unter der MIT-Lizenz.</translation>
    </message>
</context>
<context>
    <name>OutcomeText</name>
    <message>
        <source>cancelled</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>lässt sich nicht lesen</translation>
    </message>
    <message>
        <source>was made for a keyboard that does not take it</source>
        <translation>wurde für ein Keyboard erstellt, das sie nicht annimmt</translation>
    </message>
    <message>
        <source>is larger than one area holds</source>
        <translation>ist größer, als ein Bereich fasst</translation>
    </message>
    <message>
        <source>is not a valid %1 file</source>
        <translation>ist keine gültige %1-Datei</translation>
    </message>
    <message>
        <source>made for the %1, not for the %2</source>
        <translation>für das %1 erstellt, nicht für das %2</translation>
    </message>
    <message>
        <source>the keyboard&apos;s areas are not those its profile describes</source>
        <translation>die Bereiche des Keyboards sind nicht die, die sein Profil beschreibt</translation>
    </message>
    <message>
        <source>its sequencer data would not fit in the keyboard&apos;s memory</source>
        <translation>seine Sequenzerdaten passen nicht in den Speicher des Keyboards</translation>
    </message>
    <message>
        <source>its music presets would not fit in the keyboard&apos;s memory</source>
        <translation>seine Music Presets passen nicht in den Speicher des Keyboards</translation>
    </message>
    <message>
        <source>there is no keyboard to send to</source>
        <translation>es ist kein Keyboard da, an das gesendet werden kann</translation>
    </message>
    <message>
        <source>Sent %1 to %2.</source>
        <translation>%1 an %2 gesendet.</translation>
    </message>
    <message>
        <source>Sent %1 to %2; the old &apos;%3&apos; is kept in History.</source>
        <translation>%1 an %2 gesendet; der bisherige Inhalt „%3“ wird im Verlauf behalten.</translation>
    </message>
    <message>
        <source>Sent %1 to %2; the old &apos;%3&apos; is replaced (no copy kept).</source>
        <translation>%1 an %2 gesendet; der bisherige Inhalt „%3“ wurde ersetzt (keine Kopie behalten).</translation>
    </message>
    <message>
        <source>Skipped %1: %2 holds data and was left as it is.</source>
        <translation>%1 übersprungen: %2 enthält Daten und blieb unverändert.</translation>
    </message>
    <message>
        <source>Sending %1 to %2 failed: %3.</source>
        <translation>Senden von %1 an %2 fehlgeschlagen: %3.</translation>
    </message>
    <message>
        <source>Keeping a copy of %1 failed: %2; nothing was changed.</source>
        <translation>Eine Kopie von %1 ließ sich nicht behalten: %2; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; from %2</source>
        <translation>„%1“ aus %2</translation>
    </message>
    <message>
        <source>Deleted %1; a copy is kept in History.</source>
        <translation>%1 gelöscht; eine Kopie wird im Verlauf behalten.</translation>
    </message>
    <message>
        <source>Deleted %1.</source>
        <translation>%1 gelöscht.</translation>
    </message>
    <message>
        <source>Deleting %1 failed: %2.</source>
        <translation>Löschen von %1 fehlgeschlagen: %2.</translation>
    </message>
    <message>
        <source>Received %1 into %2.</source>
        <translation>%1 nach %2 empfangen.</translation>
    </message>
    <message>
        <source>Backed up the keyboard into %1.</source>
        <translation>Keyboard in %1 gesichert.</translation>
    </message>
    <message>
        <source>Restored the keyboard from %1.</source>
        <translation>Keyboard aus %1 wiederhergestellt.</translation>
    </message>
</context>
<context>
    <name>PackageEditPage</name>
    <message>
        <source>New Package</source>
        <translation>Neues Paket</translation>
    </message>
    <message>
        <source>Open Package</source>
        <translation>Paket öffnen</translation>
    </message>
    <message>
        <source>Save Package</source>
        <translation>Paket speichern</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>Current Category</source>
        <translation>Aktuelle Kategorie</translation>
    </message>
    <message>
        <source>Computer files</source>
        <translation>Dateien auf dem Computer</translation>
    </message>
    <message>
        <source>Package contents, current category</source>
        <translation>Paketinhalt, aktuelle Kategorie</translation>
    </message>
    <message>
        <source>All Categories</source>
        <translation>Alle Kategorien</translation>
    </message>
    <message>
        <source>Package contents, all categories</source>
        <translation>Paketinhalt, alle Kategorien</translation>
    </message>
    <message>
        <source>Package memory use</source>
        <translation>Speicherbedarf des Pakets</translation>
    </message>
</context>
<context>
    <name>PackageFile</name>
    <message>
        <source>the index </source>
        <translation>der Index </translation>
    </message>
    <message>
        <source>it is not a package (no archive with an index)</source>
        <translation>es ist kein Paket (kein Archiv mit Index)</translation>
    </message>
    <message>
        <source>the index names an entry outside the package: &quot;%1&quot;</source>
        <translation>der Index nennt einen Eintrag außerhalb des Pakets: „%1“</translation>
    </message>
    <message>
        <source>the new package cannot be written</source>
        <translation>das neue Paket lässt sich nicht schreiben</translation>
    </message>
    <message>
        <source>%1 area %2 holds nothing</source>
        <translation>%1 Bereich %2 ist leer</translation>
    </message>
    <message>
        <source>%1 cannot be read</source>
        <translation>%1 lässt sich nicht lesen</translation>
    </message>
    <message>
        <source>entry &quot;%1&quot; %2</source>
        <translation>Eintrag „%1“ %2</translation>
    </message>
    <message>
        <source>entry &quot;%1&quot; is missing from %2</source>
        <translation>Eintrag „%1“ fehlt in %2</translation>
    </message>
    <message>
        <source>the folder %1 cannot be written: %2</source>
        <translation>in den Ordner %1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>PackageIndex</name>
    <message>
        <source>the index is incomplete</source>
        <translation>der Index ist unvollständig</translation>
    </message>
    <message>
        <source>the index does not begin as a package index does</source>
        <translation>der Index beginnt nicht wie ein Paketindex</translation>
    </message>
    <message>
        <source>the package is of a version this program does not read</source>
        <translation>das Paket hat eine Version, die dieses Programm nicht liest</translation>
    </message>
    <message>
        <source>the index names no keyboard model</source>
        <translation>der Index nennt kein Keyboard-Modell</translation>
    </message>
</context>
<context>
    <name>PackageTransferPage</name>
    <message>
        <source>PC Package Files</source>
        <translation>Paketdateien auf dem PC</translation>
    </message>
    <message>
        <source>Send to Keyboard</source>
        <translation>Zum Keyboard senden</translation>
    </message>
    <message>
        <source>not connected</source>
        <translation>nicht verbunden</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>Package files</source>
        <translation>Paketdateien</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Already Running</source>
        <translation>Läuft bereits</translation>
    </message>
    <message>
        <source>ORVEN Vault Keeper Error</source>
        <translation>ORVEN Vault Keeper – Fehler</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>VaultKeeperFERRO</source>
        <translation>VaultKeeperFERRO</translation>
    </message>
</context>
<context>
    <name>SnapshotFiles</name>
    <message>
        <source>%1 cannot be written</source>
        <translation>%1 lässt sich nicht schreiben</translation>
    </message>
    <message>
        <source>no free name for %1 in %2</source>
        <translation>kein freier Name für %1 in %2</translation>
    </message>
    <message>
        <source>%1 cannot be made</source>
        <translation>%1 lässt sich nicht anlegen</translation>
    </message>
    <message>
        <source>%1 exists; nothing written</source>
        <translation>%1 existiert bereits; nichts geschrieben</translation>
    </message>
    <message>
        <source>the model %1 is not known</source>
        <translation>das Modell %1 ist unbekannt</translation>
    </message>
    <message>
        <source>no temporary folder for the package</source>
        <translation>kein temporärer Ordner für das Paket</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>SongConverter</name>
    <message>
        <source>The file is damaged or not a song file this program reads.</source>
        <translation>Die Datei ist beschädigt oder keine Song-Datei, die dieses Programm liest.</translation>
    </message>
    <message>
        <source>MIDI files of format 2 cannot be converted.</source>
        <translation>MIDI-Dateien im Format 2 lassen sich nicht umwandeln.</translation>
    </message>
    <message>
        <source>The song is too long for the keyboard&apos;s song format.</source>
        <translation>Der Song ist zu lang für das Song-Format des Keyboards.</translation>
    </message>
    <message>
        <source>The file is larger than %1 bytes and cannot be converted.</source>
        <translation>Die Datei ist größer als %1 Bytes und lässt sich nicht umwandeln.</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>Die Datei lässt sich nicht lesen.</translation>
    </message>
    <message>
        <source>The conversion was cancelled.</source>
        <translation>Die Umwandlung wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The conversion failed.</source>
        <translation>Die Umwandlung ist fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>VaultStore</name>
    <message>
        <source>%1 cannot be made</source>
        <translation>%1 lässt sich nicht anlegen</translation>
    </message>
    <message>
        <source>%1 cannot be written</source>
        <translation>%1 lässt sich nicht schreiben</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no object name</source>
        <translation>„%1“ ist kein Objektname</translation>
    </message>
    <message>
        <source>object %1 is missing from the Vault</source>
        <translation>Objekt %1 fehlt im Tresor</translation>
    </message>
    <message>
        <source>object %1 is damaged (too large)</source>
        <translation>Objekt %1 ist beschädigt (zu groß)</translation>
    </message>
    <message>
        <source>object %1 is damaged (its content does not match its name)</source>
        <translation>Objekt %1 ist beschädigt (sein Inhalt passt nicht zu seinem Namen)</translation>
    </message>
</context>
<context>
    <name>WholeMemoryTransfer</name>
    <message>
        <source>%1 cannot be read.</source>
        <translation>%1 lässt sich nicht lesen.</translation>
    </message>
    <message>
        <source>%1 cannot be written (it exists, or the disk is full).</source>
        <translation>%1 lässt sich nicht schreiben (die Datei gibt es schon, oder der Datenträger ist voll).</translation>
    </message>
    <message>
        <source>%1 is a backup of another keyboard model.</source>
        <translation>%1 ist die Sicherung eines anderen Keyboard-Modells.</translation>
    </message>
    <message>
        <source>%1 is no complete backup of this keyboard.</source>
        <translation>%1 ist keine vollständige Sicherung dieses Keyboards.</translation>
    </message>
    <message>
        <source>The restore stopped at memory area %1 of %2: the keyboard now holds a partly restored memory. Run the restore again.</source>
        <translation>Die Wiederherstellung brach bei Speicherbereich %1 von %2 ab: Das Keyboard enthält jetzt einen nur teilweise wiederhergestellten Speicher. Bitte die Wiederherstellung erneut ausführen.</translation>
    </message>
    <message>
        <source>Receiving Backup</source>
        <translation>Sicherung wird empfangen</translation>
    </message>
    <message>
        <source>Restoring &quot;%1&quot;</source>
        <translation>„%1“ wird wiederhergestellt</translation>
    </message>
    <message>
        <source>%1 does not match its checksum file %2: the backup is damaged and is not restored.</source>
        <translation>%1 passt nicht zu seiner Prüfsummendatei %2: Die Sicherung ist beschädigt und wird nicht wiederhergestellt.</translation>
    </message>
    <message>
        <source>The checksum file %2 of %1 cannot be read, so the backup cannot be checked; it is not restored.</source>
        <translation>Die Prüfsummendatei %2 von %1 kann nicht gelesen werden, die Sicherung lässt sich also nicht prüfen; sie wird nicht wiederhergestellt.</translation>
    </message>
    <message>
        <source>%1 has no checksum file (%2), so it cannot be checked: if it is damaged, restoring it replaces everything on the keyboard with damaged data.</source>
        <translation>%1 hat keine Prüfsummendatei (%2) und kann daher nicht geprüft werden: Ist sie beschädigt, ersetzt das Wiederherstellen alles auf dem Keyboard durch beschädigte Daten.</translation>
    </message>
    <message>
        <source>The restore was sent, but the keyboard&apos;s memory could not be read back to check it.</source>
        <translation>Die Wiederherstellung wurde gesendet, aber der Speicher des Keyboards konnte zur Prüfung nicht zurückgelesen werden.</translation>
    </message>
    <message>
        <source>The restore failed: read back, the keyboard&apos;s memory differs from %1 in memory area(s) %2 of %3.</source>
        <translation>Die Wiederherstellung ist fehlgeschlagen: Zurückgelesen weicht der Speicher des Keyboards in Speicherbereich(en) %2 von %3 von %1 ab.</translation>
    </message>
    <message>
        <source>What the keyboard held before is in %1.</source>
        <translation>Was das Keyboard vorher enthielt, steht in %1.</translation>
    </message>
    <message>
        <source>Checking the restored memory</source>
        <translation>Wiederhergestellten Speicher prüfen</translation>
    </message>
</context>
<context>
    <name>ZipHandler</name>
    <message>
        <source>is damaged</source>
        <translation>ist beschädigt</translation>
    </message>
    <message>
        <source>cannot be opened</source>
        <translation>lässt sich nicht öffnen</translation>
    </message>
    <message>
        <source>is larger than a package entry may be</source>
        <translation>ist größer, als ein Paketeintrag sein darf</translation>
    </message>
    <message>
        <source>has a name that leads outside its folder</source>
        <translation>hat einen Namen, der aus seinem Ordner hinausführt</translation>
    </message>
    <message>
        <source>cannot be written</source>
        <translation>lässt sich nicht schreiben</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::cli::LibrarySubcommand</name>
    <message>
        <source>the index of every user data file held here (data folder, History, packages, snapshots): scan it, search it by name, category, model or place, list duplicates</source>
        <translation>der Index aller hier gehaltenen Benutzerdateien (Datenordner, History, Pakete, Schnappschüsse): einlesen, nach Name, Kategorie, Modell oder Ort durchsuchen, Duplikate auflisten</translation>
    </message>
    <message>
        <source>library search: only entries of this category.</source>
        <translation>library search: nur Einträge dieser Kategorie.</translation>
    </message>
    <message>
        <source>usage: library scan [DIR...] | library search TEXT [--category C] | library dupes</source>
        <translation>Aufruf: library scan [DIR...] | library search TEXT [--category C] | library dupes</translation>
    </message>
    <message>
        <source>%1 files and snapshots (%2 read, %3 gone) in %4; %5 entries in the library
</source>
        <translation>%1 Dateien und Schnappschüsse (%2 gelesen, %3 verschwunden) in %4; %5 Einträge in der Bibliothek
</translation>
    </message>
    <message>
        <source>skipped %1
</source>
        <translation>%1 übersprungen
</translation>
    </message>
    <message>
        <source>nothing in the library matches &quot;%1&quot;</source>
        <translation>nichts in der Bibliothek passt zu &quot;%1&quot;</translation>
    </message>
    <message>
        <source>same content (%1 places, sha256 %2):
</source>
        <translation>gleicher Inhalt (%1 Orte, sha256 %2):
</translation>
    </message>
    <message>
        <source>same name, different content (&quot;%1&quot;, %2):
</source>
        <translation>gleicher Name, anderer Inhalt (&quot;%1&quot;, %2):
</translation>
    </message>
    <message>
        <source>no duplicates in the library</source>
        <translation>keine Duplikate in der Bibliothek</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::comm::AreaKeeper</name>
    <message>
        <source>Keeping a copy of %1</source>
        <translation>Kopie von %1 wird behalten</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::comm::PackageSender</name>
    <message>
        <source>%1 (empty in %2)</source>
        <translation>%1 (leer in %2)</translation>
    </message>
    <message>
        <source>Sending &quot;%1&quot; to %2 Area %3</source>
        <translation>Sende &quot;%1&quot; an %2 Bereich %3</translation>
    </message>
    <message>
        <source>the %1 has no %2 areas</source>
        <translation>das %1 hat keine %2-Bereiche</translation>
    </message>
    <message>
        <source>%1 area %2 is beyond the %3&apos;s %4 areas</source>
        <translation>%1-Bereich %2 liegt jenseits der %4 Bereiche des %3</translation>
    </message>
    <message>
        <source>cannot be written to a temporary file</source>
        <translation>kann nicht in eine temporäre Datei geschrieben werden</translation>
    </message>
    <message>
        <source>holds nothing to send</source>
        <translation>enthält nichts zum Senden</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::comm::SendSeries</name>
    <message>
        <source>Sending &quot;%1&quot;</source>
        <translation>Sende &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::comm::SnapshotTaker</name>
    <message>
        <source>the keyboard did not answer</source>
        <translation>das Keyboard hat nicht geantwortet</translation>
    </message>
    <message>
        <source>The snapshot was not taken: %1.</source>
        <translation>Der Schnappschuss wurde nicht erstellt: %1.</translation>
    </message>
    <message>
        <source>The snapshot stopped at %1 and was not kept: %2.</source>
        <translation>Der Schnappschuss brach bei %1 ab und wurde nicht behalten: %2.</translation>
    </message>
    <message>
        <source>Taking Snapshot</source>
        <translation>Schnappschuss wird erstellt</translation>
    </message>
    <message>
        <source>%1 area %2</source>
        <translation>%1 Bereich %2</translation>
    </message>
    <message>
        <source>Receiving from %1 Area %2</source>
        <translation>Empfange von %1 Bereich %2</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::file::LibraryIndex</name>
    <message>
        <source>the SQLite driver of Qt is missing (Debian package libqt5sql5-sqlite)</source>
        <translation>der SQLite-Treiber von Qt fehlt (Debian-Paket libqt5sql5-sqlite)</translation>
    </message>
    <message>
        <source>The library index was damaged (%1) and is rebuilt from the files.</source>
        <translation>Der Bibliotheksindex war beschädigt (%1) und wird aus den Dateien neu aufgebaut.</translation>
    </message>
    <message>
        <source>an index of another version</source>
        <translation>ein Index einer anderen Version</translation>
    </message>
    <message>
        <source>not a library index</source>
        <translation>kein Bibliotheksindex</translation>
    </message>
    <message>
        <source>cannot open the library index %1: %2</source>
        <translation>der Bibliotheksindex %1 lässt sich nicht öffnen: %2</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::file::LibraryScanner</name>
    <message>
        <source>not a user data file this program reads</source>
        <translation>keine Benutzerdatei, die dieses Programm liest</translation>
    </message>
    <message>
        <source>a category this program does not know (%1)</source>
        <translation>eine Kategorie, die dieses Programm nicht kennt (%1)</translation>
    </message>
    <message>
        <source>not a readable %1 file</source>
        <translation>keine lesbare %1-Datei</translation>
    </message>
    <message>
        <source>larger than any user data file</source>
        <translation>größer als jede Benutzerdatei</translation>
    </message>
    <message>
        <source>another program is scanning the library; try again when it has finished</source>
        <translation>ein anderes Programm liest gerade die Bibliothek ein; bitte erneut versuchen, wenn es fertig ist</translation>
    </message>
    <message>
        <source>no such file or folder</source>
        <translation>keine solche Datei und kein solcher Ordner</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::file::SnapshotRecord</name>
    <message>
        <source>too large for a snapshot record</source>
        <translation>zu groß für einen Schnappschuss-Eintrag</translation>
    </message>
    <message>
        <source>not readable (%1 at byte %2)</source>
        <translation>nicht lesbar (%1 bei Byte %2)</translation>
    </message>
    <message>
        <source>not a snapshot record</source>
        <translation>kein Schnappschuss-Eintrag</translation>
    </message>
    <message>
        <source>unknown record format</source>
        <translation>unbekanntes Eintragsformat</translation>
    </message>
    <message>
        <source>no model</source>
        <translation>kein Modell</translation>
    </message>
    <message>
        <source>no valid time</source>
        <translation>keine gültige Zeit</translation>
    </message>
    <message>
        <source>no list of areas</source>
        <translation>keine Liste der Bereiche</translation>
    </message>
    <message>
        <source>its list of areas is not readable (%1 at byte %2)</source>
        <translation>seine Liste der Bereiche ist nicht lesbar (%1 bei Byte %2)</translation>
    </message>
    <message>
        <source>area entry %1 is damaged</source>
        <translation>Bereichseintrag %1 ist beschädigt</translation>
    </message>
    <message>
        <source>area entry %1 repeats an area</source>
        <translation>Bereichseintrag %1 wiederholt einen Bereich</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::file::Vault</name>
    <message>
        <source>a receipt names exactly one area</source>
        <translation>ein Empfangsbeleg nennt genau einen Bereich</translation>
    </message>
    <message>
        <source>the area is not one of the keyboard&apos;s</source>
        <translation>der Bereich gehört nicht zum Keyboard</translation>
    </message>
    <message>
        <source>the received data is no valid file</source>
        <translation>die empfangenen Daten sind keine gültige Datei</translation>
    </message>
    <message>
        <source>%1 cannot be made</source>
        <translation>%1 lässt sich nicht anlegen</translation>
    </message>
    <message>
        <source>another program is writing the Vault</source>
        <translation>ein anderes Programm schreibt gerade in den Tresor</translation>
    </message>
    <message>
        <source>the Vault&apos;s lock in %1 cannot be written</source>
        <translation>die Sperre des Tresors in %1 lässt sich nicht schreiben</translation>
    </message>
    <message>
        <source>not a name the Vault gives</source>
        <translation>kein Name, den der Tresor vergibt</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>lässt sich nicht lesen</translation>
    </message>
    <message>
        <source>its list of areas: %1</source>
        <translation>seine Liste der Bereiche: %1</translation>
    </message>
    <message>
        <source>no snapshot &quot;%1&quot; in the Vault</source>
        <translation>kein Schnappschuss &quot;%1&quot; im Tresor</translation>
    </message>
    <message>
        <source>&quot;%1&quot; names %2 snapshots; give more of the name</source>
        <translation>&quot;%1&quot; passt zu %2 Schnappschüssen; bitte mehr vom Namen angeben</translation>
    </message>
    <message>
        <source>no free name for a snapshot of %1</source>
        <translation>kein freier Name für einen Schnappschuss von %1</translation>
    </message>
    <message>
        <source>%1 cannot be removed</source>
        <translation>%1 lässt sich nicht entfernen</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::AudioPage</name>
    <message>
        <source>No card chosen</source>
        <translation>Keine Karte gewählt</translation>
    </message>
    <message>
        <source>%1 free of %2 on the card</source>
        <translation>%1 von %2 auf der Karte frei</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::CardAudioTreeView</name>
    <message>
        <source>(unreadable name)</source>
        <translation>(unlesbarer Name)</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Importing &quot;%1&quot;</source>
        <translation>Importiere &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::DataCategoryComboBox</name>
    <message>
        <source>All Categories</source>
        <translation>Alle Kategorien</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::DataReplaceUserConfirmChecker</name>
    <message>
        <source>%1 &apos;%2&apos;</source>
        <comment>area, data name</comment>
        <translation>%1 „%2“</translation>
    </message>
    <message>
        <source>%1 with %2</source>
        <comment>replaced, file</comment>
        <translation>%1 durch %2</translation>
    </message>
    <message>
        <source>what it holds</source>
        <translation>seinem Inhalt</translation>
    </message>
    <message>
        <source>A copy of %1 is kept in History.</source>
        <translation>Eine Kopie von %1 wird im Verlauf behalten.</translation>
    </message>
    <message>
        <source>No copy of %1 is kept.</source>
        <translation>Von %1 wird keine Kopie behalten.</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::HistoryTreeView</name>
    <message>
        <source>Kept</source>
        <translation>Behalten</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Data Name</source>
        <translation>Datenname</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::KeyboardCopyMarks</name>
    <message>
        <source>The latest snapshot or receive saw this data here, and an identical copy is on this computer</source>
        <translation>Der letzte Schnappschuss oder Empfang hat diese Daten hier gesehen, und eine gleiche Kopie liegt auf diesem Computer</translation>
    </message>
    <message>
        <source>The latest snapshot or receive saw this data here; it is only in the Vault, with no identical copy on this computer</source>
        <translation>Der letzte Schnappschuss oder Empfang hat diese Daten hier gesehen; sie liegen nur im Tresor, ohne gleiche Kopie auf diesem Computer</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::KeyboardPaneNotice</name>
    <message>
        <source>Looking for the keyboard…</source>
        <translation>Suche das Keyboard …</translation>
    </message>
    <message>
        <source>No keyboard answered: connect it by USB, switch it on and press Reload.</source>
        <translation>Kein Keyboard hat geantwortet: bitte per USB anschließen, einschalten und „Neu laden“ drücken.</translation>
    </message>
    <message>
        <source>Choose a category above to see the keyboard&apos;s areas.</source>
        <translation>Oben eine Kategorie wählen, um die Bereiche des Keyboards zu sehen.</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::KeyboardTreeView</name>
    <message>
        <source>Area</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Data Name</source>
        <translation>Datenname</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>%1 (empty in %2)</source>
        <translation>%1 (leer in %2)</translation>
    </message>
    <message>
        <source>Area %1</source>
        <translation>Bereich %1</translation>
    </message>
    <message>
        <source>%1, empty</source>
        <translation>%1, leer</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1, %2, %3</source>
        <translation>%1, %2, %3</translation>
    </message>
    <message>
        <source>Deleting %1 Area %2</source>
        <translation>Lösche %1 Bereich %2</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::LibraryPanel</name>
    <message>
        <source>%1, %2, %3, in %4</source>
        <translation>%1, %2, %3, in %4</translation>
    </message>
    <message>
        <source>Search by name, category, model or place</source>
        <translation>Nach Name, Kategorie, Modell oder Ort suchen</translation>
    </message>
    <message>
        <source>Search the library</source>
        <translation>Bibliothek durchsuchen</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>All Categories</source>
        <translation>Alle Kategorien</translation>
    </message>
    <message>
        <source>Duplicates</source>
        <translation>Duplikate</translation>
    </message>
    <message>
        <source>Show only data held in several places, and names given to different data</source>
        <translation>Nur Daten zeigen, die an mehreren Orten liegen, und Namen, die verschiedene Daten tragen</translation>
    </message>
    <message>
        <source>Library status</source>
        <translation>Status der Bibliothek</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Bibliothek</translation>
    </message>
    <message>
        <source>The library cannot be opened: %1</source>
        <translation>Die Bibliothek lässt sich nicht öffnen: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n entries in the library</source>
        <translation>
            <numerusform>%n Eintrag in der Bibliothek</numerusform>
            <numerusform>%n Einträge in der Bibliothek</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; %n file(s) could not be read</source>
        <translation>
            <numerusform>; %n Datei war nicht lesbar</numerusform>
            <numerusform>; %n Dateien waren nicht lesbar</numerusform>
        </translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: the same data in %2 places</source>
        <translation>„%1“: dieselben Daten an %2 Orten</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: one name, different data in %2 places</source>
        <translation>„%1“: ein Name, verschiedene Daten an %2 Orten</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::LocalTreeView</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>%1, %2, %3</source>
        <translation>%1, %2, %3</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Receiving from %1 Area %2</source>
        <translation>Empfange von %1 Bereich %2</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::MainMenuBar</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Keyboard</source>
        <translation>&amp;Keyboard</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Open Data Folder</source>
        <translation>Datenordner öffnen</translation>
    </message>
    <message>
        <source>Show the folder of user data files in the file manager</source>
        <translation>Den Ordner der Benutzerdateien im Dateimanager zeigen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Handbuch</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>The manual is not installed; it is %1.</source>
        <translation>Das Handbuch ist nicht installiert; es gehört nach %1.</translation>
    </message>
    <message>
        <source>ORVEN Vault Keeper for Ferro %1
A librarian for the Ferro keyboards.
Licence: MIT.</source>
        <translation>ORVEN Vault Keeper for Ferro %1
Eine Datenverwaltung für die Ferro-Keyboards.
Lizenz: MIT.</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::MainWindow</name>
    <message>
        <source>ORVEN Vault Keeper for Ferro</source>
        <translation>ORVEN Vault Keeper for Ferro</translation>
    </message>
    <message>
        <source>%p% used</source>
        <translation>%p% belegt</translation>
    </message>
    <message>
        <source>&lt;Error&gt;</source>
        <translation>&lt;Fehler&gt;</translation>
    </message>
    <message>
        <source>Vault</source>
        <translation>Tresor</translation>
    </message>
    <message>
        <source>Revision : %1</source>
        <translation>Revision : %1</translation>
    </message>
    <message>
        <source>V&amp;ault</source>
        <translation>&amp;Tresor</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::MessageDialog</name>
    <message>
        <source>Communication Error</source>
        <translation>Kommunikationsfehler</translation>
    </message>
    <message>
        <source>File Read Error</source>
        <translation>Fehler beim Lesen der Datei</translation>
    </message>
    <message>
        <source>File Write Error</source>
        <translation>Fehler beim Schreiben der Datei</translation>
    </message>
    <message>
        <source>File Format Error</source>
        <translation>Ungültiges Dateiformat</translation>
    </message>
    <message>
        <source>Already Running</source>
        <translation>Läuft bereits</translation>
    </message>
    <message>
        <source>Memory Full</source>
        <translation>Speicher voll</translation>
    </message>
    <message>
        <source>File Too Large</source>
        <translation>Datei zu groß</translation>
    </message>
    <message>
        <source>Keyboard Data is Different</source>
        <translation>Die Keyboard-Daten weichen ab</translation>
    </message>
    <message>
        <source>Exit?</source>
        <translation>Beenden?</translation>
    </message>
    <message>
        <source>Package Data has Changed.
Save Changes?</source>
        <translation>Die Paketdaten wurden geändert.
Änderungen speichern?</translation>
    </message>
    <message>
        <source>Members Not Cleared</source>
        <translation>Mitglieder nicht geleert</translation>
    </message>
    <message>
        <source>Area is Empty</source>
        <translation>Der Bereich ist leer</translation>
    </message>
    <message>
        <source>Restore Incomplete</source>
        <translation>Wiederherstellung unvollständig</translation>
    </message>
    <message>
        <source>No Copy Kept: Nothing Replaced</source>
        <translation>Keine Kopie behalten: nichts ersetzt</translation>
    </message>
    <message>
        <source>Backup Damaged: Nothing Restored</source>
        <translation>Sicherung beschädigt: Nichts wiederhergestellt</translation>
    </message>
    <message>
        <source>Restore Failed</source>
        <translation>Wiederherstellung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Restore it without a check?</source>
        <translation>Ohne Prüfung wiederherstellen?</translation>
    </message>
    <message>
        <source>ORVEN Vault Keeper Error</source>
        <translation>ORVEN Vault Keeper – Fehler</translation>
    </message>
    <message>
        <source>ORVEN Vault Keeper Confirmation</source>
        <translation>ORVEN Vault Keeper – Bestätigung</translation>
    </message>
    <message>
        <source>Send Package &quot;%1&quot;,
Sure?</source>
        <translation>Paket &quot;%1&quot; senden,
sicher?</translation>
    </message>
    <message numerus="yes">
        <source>%n area(s) holding data will be replaced:</source>
        <translation>
            <numerusform>%n belegter Bereich wird ersetzt:</numerusform>
            <numerusform>%n belegte Bereiche werden ersetzt:</numerusform>
        </translation>
    </message>
    <message>
        <source>Delete snapshot %1?</source>
        <translation>Schnappschuss %1 löschen?</translation>
    </message>
    <message>
        <source>Restore from &quot;%1&quot;?</source>
        <translation>Aus „%1“ wiederherstellen?</translation>
    </message>
    <message>
        <source>Everything on the keyboard is replaced by this backup.</source>
        <translation>Alles auf dem Keyboard wird durch diese Sicherung ersetzt.</translation>
    </message>
    <message>
        <source>A backup of what the keyboard holds now is taken first.</source>
        <translation>Vorher wird eine Sicherung des jetzigen Keyboard-Inhalts erstellt.</translation>
    </message>
    <message>
        <source>No backup of what the keyboard holds now is taken first.</source>
        <translation>Vorher wird keine Sicherung des jetzigen Keyboard-Inhalts erstellt.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Delete from the keyboard?</source>
        <translation>Vom Keyboard löschen?</translation>
    </message>
    <message>
        <source>A copy of each is kept in History.</source>
        <translation>Von jedem wird eine Kopie im Verlauf behalten.</translation>
    </message>
    <message>
        <source>No copy is kept.</source>
        <translation>Es wird keine Kopie behalten.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Stop the transfer?</source>
        <translation>Übertragung abbrechen?</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Fortsetzen</translation>
    </message>
    <message numerus="yes">
        <source>Delete %n play-only file(s) from the SD card?</source>
        <translation>
            <numerusform>%n Nur-Wiedergabe-Datei von der SD-Karte löschen?</numerusform>
            <numerusform>%n Nur-Wiedergabe-Dateien von der SD-Karte löschen?</numerusform>
        </translation>
    </message>
    <message>
        <source>Replace %1,
Sure?</source>
        <translation>%1 ersetzen,
sicher?</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) of the package were not sent:</source>
        <translation>
            <numerusform>%n Datei des Pakets wurde nicht gesendet:</numerusform>
            <numerusform>%n Dateien des Pakets wurden nicht gesendet:</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::MidiLogModel</name>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Category / area</source>
        <translation>Kategorie / Bereich</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>Bytes</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::MidiLogPanel</name>
    <message>
        <source>Save Log</source>
        <translation>Protokoll speichern</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>MIDI Log</source>
        <translation>MIDI-Protokoll</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Save Log…</source>
        <translation>Protokoll speichern …</translation>
    </message>
    <message>
        <source>1 message</source>
        <translation>1 Nachricht</translation>
    </message>
    <message>
        <source>%L1 messages</source>
        <translation>%L1 Nachrichten</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::PackageContentsView</name>
    <message>
        <source>Area</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Data Name</source>
        <translation>Datenname</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::PackageEditPage</name>
    <message>
        <source>Package Files (*.PK7)</source>
        <translation>Paketdateien (*.PK7)</translation>
    </message>
    <message>
        <source>%v / %m areas</source>
        <translation>%v / %m Bereiche</translation>
    </message>
    <message>
        <source>Open Package File</source>
        <translation>Paketdatei öffnen</translation>
    </message>
    <message>
        <source>Save Package File</source>
        <translation>Paketdatei speichern</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::PcWaveTreeView</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>On Card</source>
        <translation>Auf der Karte</translation>
    </message>
    <message>
        <source>Stored on the card as &quot;%1&quot;; the card keeps names of up to 12 characters.</source>
        <translation>Auf der Karte als &quot;%1&quot; gespeichert; die Karte behält Namen mit bis zu 12 Zeichen.</translation>
    </message>
    <message>
        <source>Exporting &quot;%1&quot;</source>
        <translation>Exportiere &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::SdCardDirectorySelector</name>
    <message>
        <source>Other Folder...</source>
        <translation>Anderer Ordner...</translation>
    </message>
    <message>
        <source>SD Card Directory</source>
        <translation>SD-Karten-Ordner</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::SnapshotAreaView</name>
    <message>
        <source>Area</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>No temporary folder for the dragged areas.</source>
        <translation>Kein temporärer Ordner für die gezogenen Bereiche.</translation>
    </message>
    <message>
        <source>%1 cannot be written.</source>
        <translation>%1 lässt sich nicht schreiben.</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::StatusBar</name>
    <message>
        <source>No keyboard</source>
        <translation>Kein Keyboard</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <comment>model, identifier</comment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Keyboard: %1</source>
        <translation>Keyboard: %1</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::TransferActions</name>
    <message>
        <source>Send to Keyboard</source>
        <translation>Zum Keyboard senden</translation>
    </message>
    <message>
        <source>Send the selected files to the chosen keyboard area (Enter)</source>
        <translation>Die gewählten Dateien an den gewählten Keyboard-Bereich senden (Eingabe)</translation>
    </message>
    <message>
        <source>Receive to Computer</source>
        <translation>Zum Computer empfangen</translation>
    </message>
    <message>
        <source>Receive the selected keyboard areas into the data folder (Enter)</source>
        <translation>Die gewählten Keyboard-Bereiche in den Datenordner empfangen (Eingabe)</translation>
    </message>
    <message>
        <source>Delete from Keyboard…</source>
        <translation>Vom Keyboard löschen…</translation>
    </message>
    <message>
        <source>Erase the selected keyboard areas (Delete)</source>
        <translation>Die gewählten Keyboard-Bereiche leeren (Entf)</translation>
    </message>
    <message>
        <source>Back Up Keyboard</source>
        <translation>Keyboard sichern</translation>
    </message>
    <message>
        <source>Receive the whole keyboard memory into a new dated backup file</source>
        <translation>Den ganzen Speicher des Keyboards in eine neue, datierte Sicherungsdatei empfangen</translation>
    </message>
    <message>
        <source>Restore Keyboard…</source>
        <translation>Keyboard wiederherstellen…</translation>
    </message>
    <message>
        <source>Replace everything on the keyboard with a backup file</source>
        <translation>Alles auf dem Keyboard durch eine Sicherungsdatei ersetzen</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>Look for the keyboard again and refresh both lists</source>
        <translation>Erneut nach dem Keyboard suchen und beide Listen aktualisieren</translation>
    </message>
    <message>
        <source>Nothing sent: every area holds data; choose the area to replace in the keyboard list.</source>
        <translation>Nichts gesendet: Jeder Bereich enthält Daten; den zu ersetzenden Bereich in der Keyboard-Liste wählen.</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos;</source>
        <comment>area title, data name</comment>
        <translation>%1 „%2“</translation>
    </message>
    <message>
        <source>Restore Keyboard</source>
        <translation>Keyboard wiederherstellen</translation>
    </message>
    <message>
        <source>Backup files (*.AL7 *.al7)</source>
        <translation>Sicherungsdateien (*.AL7 *.al7)</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::VaultPage</name>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Write the selected snapshot out as files or as a package</source>
        <translation>Den gewählten Schnappschuss als Dateien oder als Paket hinausschreiben</translation>
    </message>
    <message>
        <source>Snapshots</source>
        <translation>Schnappschüsse</translation>
    </message>
    <message>
        <source>Snapshot areas</source>
        <translation>Bereiche des Schnappschusses</translation>
    </message>
    <message>
        <source>Changes between snapshots</source>
        <translation>Änderungen zwischen Schnappschüssen</translation>
    </message>
    <message>
        <source>Keyboard areas</source>
        <translation>Bereiche des Keyboards</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Areas</source>
        <translation>Bereiche</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Änderung</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Take Snapshot</source>
        <translation>Schnappschuss erstellen</translation>
    </message>
    <message>
        <source>Keep every occupied area of the keyboard in the Vault</source>
        <translation>Jeden belegten Bereich des Keyboards im Tresor behalten</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Vergleichen</translation>
    </message>
    <message>
        <source>Differences between two selected snapshots, or between one and the keyboard now</source>
        <translation>Unterschiede zwischen zwei gewählten Schnappschüssen oder zwischen einem und dem jetzigen Keyboard</translation>
    </message>
    <message>
        <source>Delete Snapshot</source>
        <translation>Schnappschuss löschen</translation>
    </message>
    <message>
        <source>Skipped the damaged snapshot record %1: %2.</source>
        <translation>Beschädigten Schnappschuss-Eintrag %1 übersprungen: %2.</translation>
    </message>
    <message>
        <source>From %1 to %2:</source>
        <translation>Von %1 nach %2:</translation>
    </message>
    <message>
        <source>added</source>
        <translation>hinzugefügt</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>entfernt</translation>
    </message>
    <message>
        <source>changed</source>
        <translation>geändert</translation>
    </message>
    <message>
        <source>no differences</source>
        <translation>keine Unterschiede</translation>
    </message>
</context>
<context>
    <name>vaultkeeper-cli</name>
    <message>
        <source>--sim and --rawmidi exclude each other</source>
        <translation>--sim und --rawmidi schließen einander aus</translation>
    </message>
    <message>
        <source>--sim-dir needs --sim</source>
        <translation>--sim-dir braucht --sim</translation>
    </message>
    <message>
        <source>--sim-fault needs --sim</source>
        <translation>--sim-fault braucht --sim</translation>
    </message>
    <message>
        <source>the simulated keyboard does not answer</source>
        <translation>das simulierte Keyboard antwortet nicht</translation>
    </message>
    <message>
        <source>%1 does not exist</source>
        <translation>%1 gibt es nicht</translation>
    </message>
    <message>
        <source>no keyboard answers on %1</source>
        <translation>auf %1 antwortet kein Keyboard</translation>
    </message>
    <message>
        <source>no keyboard found on the MIDI ports</source>
        <translation>an den MIDI-Ports wurde kein Keyboard gefunden</translation>
    </message>
    <message>
        <source>cannot use the MIDI backend</source>
        <translation>die MIDI-Schnittstelle ist nicht benutzbar</translation>
    </message>
    <message>
        <source> (--wait waits for it)</source>
        <translation> (--wait wartet darauf)</translation>
    </message>
    <message>
        <source>the keyboard did not answer the identification request</source>
        <translation>das Keyboard hat auf die Kennungsabfrage nicht geantwortet</translation>
    </message>
    <message>
        <source>keyboard &quot;%1&quot; with identifier &quot;%2&quot; is not supported</source>
        <translation>das Keyboard &quot;%1&quot; mit der Kennung &quot;%2&quot; wird nicht unterstützt</translation>
    </message>
    <message>
        <source>unknown category &quot;%1&quot; (one of: %2)</source>
        <translation>unbekannte Kategorie &quot;%1&quot; (eine von: %2)</translation>
    </message>
    <message>
        <source>the %1 has no %2 areas</source>
        <translation>das %1 hat keine %2-Bereiche</translation>
    </message>
    <message>
        <source>convert a Standard MIDI File or older song file into a Song file (no keyboard needed)</source>
        <translation>eine Standard-MIDI-Datei oder ältere Song-Datei in eine Song-Datei umwandeln (ohne Keyboard)</translation>
    </message>
    <message>
        <source>convert-song takes an input and an output file</source>
        <translation>convert-song braucht eine Eingabe- und eine Ausgabedatei</translation>
    </message>
    <message>
        <source>%1 is not a .mid, .smf, .cmf or .cm2 file</source>
        <translation>%1 ist keine .mid-, .smf-, .cmf- oder .cm2-Datei</translation>
    </message>
    <message>
        <source>%1 already exists; choose another output name</source>
        <translation>%1 gibt es schon; bitte einen anderen Ausgabenamen wählen</translation>
    </message>
    <message>
        <source>cannot convert %1: %2</source>
        <translation>%1 lässt sich nicht umwandeln: %2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 lässt sich nicht schreiben: %2</translation>
    </message>
    <message>
        <source>%1: song &quot;%2&quot;, %3 bytes%4</source>
        <translation>%1: Song &quot;%2&quot;, %3 Bytes%4</translation>
    </message>
    <message>
        <source> (the keyboard&apos;s song memory is nearly full)</source>
        <translation> (der Song-Speicher des Keyboards ist fast voll)</translation>
    </message>
    <message>
        <source>erase an area (sequencer and music preset areas)</source>
        <translation>einen Bereich löschen (Sequenzer- und Music-Preset-Bereiche)</translation>
    </message>
    <message>
        <source>delete takes a category and an area</source>
        <translation>delete braucht eine Kategorie und einen Bereich</translation>
    </message>
    <message>
        <source>%1 areas cannot be deleted</source>
        <translation>%1-Bereiche lassen sich nicht löschen</translation>
    </message>
    <message>
        <source>Deleting %1 Area %2</source>
        <translation>Lösche %1 Bereich %2</translation>
    </message>
    <message>
        <source>deleting %1 area %2 failed: %3</source>
        <translation>Löschen von %1 Bereich %2 fehlgeschlagen: %3</translation>
    </message>
    <message>
        <source>deleted %1 area %2</source>
        <translation>%1 Bereich %2 gelöscht</translation>
    </message>
    <message>
        <source>model name, identifier and profile of the keyboard</source>
        <translation>Modellname, Kennung und Profil des Keyboards</translation>
    </message>
    <message>
        <source>identify takes no arguments</source>
        <translation>identify nimmt keine Argumente</translation>
    </message>
    <message>
        <source>model: %1
identifier: %2
profile: %3</source>
        <translation>Modell: %1
Kennung: %2
Profil: %3</translation>
    </message>
    <message>
        <source>areas of a category: occupied, name, size</source>
        <translation>Bereiche einer Kategorie: belegt, Name, Größe</translation>
    </message>
    <message>
        <source>list takes one category</source>
        <translation>list braucht eine Kategorie</translation>
    </message>
    <message>
        <source>Usage: vaultkeeper-cli [options] SUBCOMMAND [ARGUMENTS]

Subcommands:
</source>
        <translation>Aufruf: vaultkeeper-cli [Optionen] UNTERBEFEHL [ARGUMENTE]

Unterbefehle:
</translation>
    </message>
    <message>
        <source>
Categories (in any case): %1.
</source>
        <translation>
Kategorien (Groß- oder Kleinschreibung): %1.
</translation>
    </message>
    <message>
        <source>Models for --sim: %1.
</source>
        <translation>Modelle für --sim: %1.
</translation>
    </message>
    <message>
        <source>Without --sim or --rawmidi the keyboard is found among the ALSA MIDI ports.

</source>
        <translation>Ohne --sim oder --rawmidi wird das Keyboard unter den ALSA-MIDI-Ports gesucht.

</translation>
    </message>
    <message>
        <source>
Exit status:
  0  success
  1  the keyboard or the data failed; one line on stderr says why
  2  usage mistake
</source>
        <translation>
Rückgabewert:
  0  Erfolg
  1  Keyboard oder Daten fehlgeschlagen; eine Zeile auf stderr nennt den Grund
  2  falscher Aufruf
</translation>
    </message>
    <message>
        <source>ORVEN Vault Keeper for Ferro, command line</source>
        <translation>ORVEN Vault Keeper for Ferro, Befehlszeile</translation>
    </message>
    <message>
        <source>Use the raw MIDI device file PATH (it must answer the keyboard&apos;s question).</source>
        <translation>Die Raw-MIDI-Gerätedatei PATH benutzen (sie muss die Frage an das Keyboard beantworten).</translation>
    </message>
    <message>
        <source>Use a simulated keyboard of model MODEL on an in-process MIDI bus.</source>
        <translation>Ein simuliertes Keyboard des Modells MODEL auf einem programminternen MIDI-Bus benutzen.</translation>
    </message>
    <message>
        <source>Keep the simulated keyboard&apos;s memory in DIR between runs.</source>
        <translation>Den Speicher des simulierten Keyboards zwischen den Aufrufen in DIR aufbewahren.</translation>
    </message>
    <message>
        <source>Make the simulated keyboard inject a fault (repeatable), e.g. drop:out:ACK:2, corrupt:in:HBS:1.</source>
        <translation>Das simulierte Keyboard einen Fehler einstreuen lassen (wiederholbar), z. B. drop:out:ACK:2, corrupt:in:HBS:1.</translation>
    </message>
    <message>
        <source>Print results as JSON.</source>
        <translation>Ergebnisse als JSON ausgeben.</translation>
    </message>
    <message>
        <source>While another program talks to the keyboard, wait for it instead of failing.</source>
        <translation>Wenn ein anderes Programm mit dem Keyboard spricht, darauf warten statt abzubrechen.</translation>
    </message>
    <message>
        <source>Show this help.</source>
        <translation>Diese Hilfe zeigen.</translation>
    </message>
    <message>
        <source>Show the version.</source>
        <translation>Die Version zeigen.</translation>
    </message>
    <message>
        <source>no subcommand given (see --help)</source>
        <translation>kein Unterbefehl angegeben (siehe --help)</translation>
    </message>
    <message>
        <source>unknown subcommand &quot;%1&quot; (see --help)</source>
        <translation>unbekannter Unterbefehl &quot;%1&quot; (siehe --help)</translation>
    </message>
    <message>
        <source>used and total memory of a category</source>
        <translation>belegter und gesamter Speicher einer Kategorie</translation>
    </message>
    <message>
        <source>memory takes one category</source>
        <translation>memory braucht eine Kategorie</translation>
    </message>
    <message>
        <source>%1 areas keep no memory account of their own</source>
        <translation>%1-Bereiche führen keine eigene Speicherbilanz</translation>
    </message>
    <message>
        <source>reading the memory of %1 failed: %2</source>
        <translation>Lesen des Speichers von %1 fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>used %1 of %2 bytes</source>
        <translation>%1 von %2 Bytes belegt</translation>
    </message>
    <message>
        <source>make a package for --model from files (never over a file)</source>
        <translation>ein Paket für --model aus Dateien erstellen (nie über eine vorhandene Datei)</translation>
    </message>
    <message>
        <source>package-create: the keyboard model the package is for.</source>
        <translation>package-create: das Keyboard-Modell, für das das Paket ist.</translation>
    </message>
    <message>
        <source>package-create takes a package file and at least one CATEGORY:AREA=FILE</source>
        <translation>package-create braucht eine Paketdatei und mindestens ein KATEGORIE:BEREICH=DATEI</translation>
    </message>
    <message>
        <source>package-create needs --model with a keyboard model (e.g. Ferro-B1)</source>
        <translation>package-create braucht --model mit einem Keyboard-Modell (z. B. Ferro-B1)</translation>
    </message>
    <message>
        <source>%1 exists; nothing written</source>
        <translation>%1 existiert; nichts geschrieben</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not CATEGORY:AREA=FILE</source>
        <translation>&quot;%1&quot; ist nicht KATEGORIE:BEREICH=DATEI</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>wrote %1 (%2 files for %3)</source>
        <translation>%1 geschrieben (%2 Dateien für %3)</translation>
    </message>
    <message>
        <source>what a package holds, area by area</source>
        <translation>was ein Paket enthält, Bereich für Bereich</translation>
    </message>
    <message>
        <source>package-list takes one package file</source>
        <translation>package-list braucht eine Paketdatei</translation>
    </message>
    <message>
        <source>send every file of a package (asks unless --yes)</source>
        <translation>jede Datei eines Pakets senden (fragt ohne --yes nach)</translation>
    </message>
    <message>
        <source>package-send takes one package file</source>
        <translation>package-send braucht eine Paketdatei</translation>
    </message>
    <message>
        <source>Send package &quot;%1&quot; (%2 files) to the %3, replacing %4 areas that hold data? [y/N] </source>
        <translation>Paket &quot;%1&quot; (%2 Dateien) an das %3 senden und dabei %4 belegte Bereiche ersetzen? [y/N] </translation>
    </message>
    <message>
        <source>nothing sent</source>
        <translation>nichts gesendet</translation>
    </message>
    <message>
        <source>sent %1
</source>
        <translation>%1 gesendet
</translation>
    </message>
    <message>
        <source>write an area to a new file (default name as the window gives it)</source>
        <translation>einen Bereich in eine neue Datei schreiben (Name wie im Fenster, wenn keiner angegeben ist)</translation>
    </message>
    <message>
        <source>receive takes a category, an area and optionally a file</source>
        <translation>receive braucht eine Kategorie, einen Bereich und wahlweise eine Datei</translation>
    </message>
    <message>
        <source>%1 exists; not overwritten</source>
        <translation>%1 existiert; nicht überschrieben</translation>
    </message>
    <message>
        <source>the Vault did not keep what was received: %1</source>
        <translation>der Tresor hat das Empfangene nicht aufbewahrt: %1</translation>
    </message>
    <message>
        <source>%1 is not known on this keyboard</source>
        <translation>%1 gibt es auf diesem Keyboard nicht</translation>
    </message>
    <message>
        <source>Receiving from %1 Area %2</source>
        <translation>Empfange von %1 Bereich %2</translation>
    </message>
    <message>
        <source>receiving %1 area %2 failed: %3</source>
        <translation>Empfangen von %1 Bereich %2 fehlgeschlagen: %3</translation>
    </message>
    <message>
        <source>the received data is no valid file</source>
        <translation>die empfangenen Daten sind keine gültige Datei</translation>
    </message>
    <message>
        <source>cannot be written</source>
        <translation>lässt sich nicht schreiben</translation>
    </message>
    <message>
        <source>received %1 area %2 into %3 (%4 bytes)</source>
        <translation>%1 Bereich %2 in %3 empfangen (%4 Bytes)</translation>
    </message>
    <message>
        <source>send a file to an area (an occupied area only with --yes)</source>
        <translation>eine Datei in einen Bereich senden (einen belegten nur mit --yes)</translation>
    </message>
    <message>
        <source>send: replace the data of an occupied area.</source>
        <translation>send: die Daten eines belegten Bereichs ersetzen.</translation>
    </message>
    <message>
        <source>send: leave an occupied area alone (the default).</source>
        <translation>send: einen belegten Bereich unverändert lassen (Voreinstellung).</translation>
    </message>
    <message>
        <source>send takes a category, an area and a file</source>
        <translation>send braucht eine Kategorie, einen Bereich und eine Datei</translation>
    </message>
    <message>
        <source>--yes and --no exclude each other</source>
        <translation>--yes und --no schließen einander aus</translation>
    </message>
    <message>
        <source>Sending &quot;%1&quot;</source>
        <translation>Sende &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 area %2 holds data; nothing sent (--yes replaces it)</source>
        <translation>%1 Bereich %2 enthält Daten; nichts gesendet (--yes ersetzt sie)</translation>
    </message>
    <message>
        <source>sent %1 to %2 area %3 (%4 bytes)</source>
        <translation>%1 an %2 Bereich %3 gesendet (%4 Bytes)</translation>
    </message>
    <message>
        <source>cannot simulate &quot;%1&quot;: %2</source>
        <translation>&quot;%1&quot; lässt sich nicht simulieren: %2</translation>
    </message>
    <message>
        <source>cannot load the simulated keyboard&apos;s memory: %1</source>
        <translation>der Speicher des simulierten Keyboards lässt sich nicht laden: %1</translation>
    </message>
    <message>
        <source>cannot create %1</source>
        <translation>%1 lässt sich nicht anlegen</translation>
    </message>
    <message>
        <source>--sim-fault %1: %2</source>
        <translation>--sim-fault %1: %2</translation>
    </message>
    <message>
        <source>%1: refused</source>
        <translation>%1: abgelehnt</translation>
    </message>
    <message>
        <source>%1 has areas %2 to %3, not &quot;%4&quot;</source>
        <translation>%1 hat die Bereiche %2 bis %3, nicht &quot;%4&quot;</translation>
    </message>
    <message>
        <source>%1: %2 of %3 bytes (%4%)</source>
        <translation>%1: %2 von %3 Bytes (%4 %)</translation>
    </message>
    <message>
        <source>backing up %1 failed, no file written: %2</source>
        <translation>Sichern von %1 fehlgeschlagen, keine Datei geschrieben: %2</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>backup takes at most a file</source>
        <translation>backup nimmt höchstens eine Datei</translation>
    </message>
    <message>
        <source>backed up %1 into %2 (%3 bytes)</source>
        <translation>%1 in %2 gesichert (%3 Bytes)</translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>%1 lässt sich nicht lesen</translation>
    </message>
    <message>
        <source>the card has entries 1 to %1, not &quot;%2&quot;</source>
        <translation>die Karte hat die Einträge 1 bis %1, nicht &quot;%2&quot;</translation>
    </message>
    <message>
        <source>--quality is standard or high, not &quot;%1&quot;</source>
        <translation>--quality ist standard oder high, nicht &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 holds no %2/%3: not the keyboard&apos;s SD card</source>
        <translation>%1 enthält kein %2/%3: keine SD-Karte des Keyboards</translation>
    </message>
    <message>
        <source>delete play-only entry N (as card-list numbers it) from the SD card</source>
        <translation>Nur-Wiedergabe-Eintrag N (nummeriert wie bei card-list) von der SD-Karte löschen</translation>
    </message>
    <message>
        <source>card-delete takes the SD card&apos;s directory and an entry number</source>
        <translation>card-delete nimmt den Ordner der SD-Karte und eine Eintragsnummer</translation>
    </message>
    <message>
        <source>entry %1 is a recording; recordings are deleted on the keyboard</source>
        <translation>Eintrag %1 ist eine Aufnahme; Aufnahmen werden am Keyboard gelöscht</translation>
    </message>
    <message>
        <source>entry %1 names no plain file of the card; it is left alone</source>
        <translation>Eintrag %1 nennt keine gewöhnliche Datei der Karte; er bleibt unberührt</translation>
    </message>
    <message>
        <source>cannot read %1; nothing deleted</source>
        <translation>%1 lässt sich nicht lesen; nichts gelöscht</translation>
    </message>
    <message>
        <source>cannot write %1; nothing deleted</source>
        <translation>%1 lässt sich nicht schreiben; nichts gelöscht</translation>
    </message>
    <message>
        <source>cannot move %1 to the trash, nor list it again in %2; the file stays on the card</source>
        <translation>%1 lässt sich weder in den Papierkorb verschieben noch wieder in %2 eintragen; die Datei bleibt auf der Karte</translation>
    </message>
    <message>
        <source>cannot move %1 to the trash; it stays on the card and in its list</source>
        <translation>%1 lässt sich nicht in den Papierkorb verschieben; die Datei bleibt auf der Karte und in ihrer Liste</translation>
    </message>
    <message>
        <source>; imported before it: %1</source>
        <translation>; zuvor importiert: %1</translation>
    </message>
    <message>
        <source>(unreadable name)</source>
        <translation>(unlesbarer Name)</translation>
    </message>
    <message>
        <source>deleted %1 (%2)</source>
        <translation>%1 gelöscht (%2)</translation>
    </message>
    <message>
        <source>copy card entry N (as card-list numbers it) to OUT_DIR</source>
        <translation>Karteneintrag N (nummeriert wie bei card-list) nach OUT_DIR kopieren</translation>
    </message>
    <message>
        <source>card-export takes the SD card&apos;s directory, an entry number and a folder</source>
        <translation>card-export nimmt den Ordner der SD-Karte, eine Eintragsnummer und einen Ordner</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 ist kein Ordner</translation>
    </message>
    <message>
        <source>Exporting &quot;%1&quot;</source>
        <translation>Exportiere &quot;%1&quot;</translation>
    </message>
    <message>
        <source>cannot export entry %1: %2</source>
        <translation>Eintrag %1 lässt sich nicht exportieren: %2</translation>
    </message>
    <message>
        <source>convert WAV files onto the SD card (--quality)</source>
        <translation>WAV-Dateien umgewandelt auf die SD-Karte bringen (--quality)</translation>
    </message>
    <message>
        <source>card-import takes the SD card&apos;s directory and WAV files</source>
        <translation>card-import nimmt den Ordner der SD-Karte und WAV-Dateien</translation>
    </message>
    <message>
        <source>Importing &quot;%1&quot;</source>
        <translation>Importiere &quot;%1&quot;</translation>
    </message>
    <message>
        <source>cannot import %1: %2</source>
        <translation>%1 lässt sich nicht importieren: %2</translation>
    </message>
    <message>
        <source>list the SD card&apos;s Rec/Play and Play-Only audio (CARD_DIR holds MUSICDAT)</source>
        <translation>Aufnahme-/Wiedergabe- und Nur-Wiedergabe-Audio der SD-Karte auflisten (CARD_DIR enthält MUSICDAT)</translation>
    </message>
    <message>
        <source>card-list takes the SD card&apos;s directory</source>
        <translation>card-list nimmt den Ordner der SD-Karte</translation>
    </message>
    <message>
        <source>Play-Only Files
</source>
        <translation>Nur-Wiedergabe-Dateien
</translation>
    </message>
    <message>
        <source>Rec/Play Files
</source>
        <translation>Aufnahme-/Wiedergabedateien
</translation>
    </message>
    <message>
        <source>Blanks, &quot;-&quot; and &quot;_&quot; in a category name are ignored.
</source>
        <translation>Leerzeichen, &quot;-&quot; und &quot;_&quot; in einem Kategorienamen werden ignoriert.
</translation>
    </message>
    <message>
        <source>replace the whole keyboard memory with a backup (needs --yes; --backup-first)</source>
        <translation>den ganzen Keyboard-Speicher durch eine Sicherung ersetzen (braucht --yes; --backup-first)</translation>
    </message>
    <message>
        <source>restore: back the keyboard up into a new file here first; restore only if it was saved.</source>
        <translation>restore: das Keyboard zuerst hier in eine neue Datei sichern; nur wiederherstellen, wenn sie gespeichert wurde.</translation>
    </message>
    <message>
        <source>restore takes a backup file</source>
        <translation>restore nimmt eine Sicherungsdatei</translation>
    </message>
    <message>
        <source>restore replaces everything on the keyboard; nothing done (--yes restores, --backup-first keeps a backup of it first)</source>
        <translation>restore ersetzt alles auf dem Keyboard; nichts getan (--yes stellt wieder her, --backup-first sichert es vorher)</translation>
    </message>
    <message>
        <source>nothing restored: %1</source>
        <translation>nichts wiederhergestellt: %1</translation>
    </message>
    <message>
        <source>restoring %1 failed: %2</source>
        <translation>Wiederherstellen von %1 fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>restored %1 from %2</source>
        <translation>%1 aus %2 wiederhergestellt</translation>
    </message>
    <message>
        <source>backed up into %1, then restored %2 from %3</source>
        <translation>in %1 gesichert, dann %2 aus %3 wiederhergestellt</translation>
    </message>
    <message>
        <source> (%1)</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>sending to %1 area %2 failed%3: %4</source>
        <translation>Senden an %1 Bereich %2 fehlgeschlagen%3: %4</translation>
    </message>
    <message>
        <source>sent %1 to %2 area %3 (%4 bytes), but the keyboard still holds %5, which the file leaves empty and which cannot be cleared from here</source>
        <translation>%1 an %2 Bereich %3 gesendet (%4 Bytes), aber das Keyboard enthält noch %5, das die Datei leer lässt und das sich von hier aus nicht leeren lässt</translation>
    </message>
    <message>
        <source>convert a WAV file into the SD card&apos;s format (no keyboard needed)</source>
        <translation>eine WAV-Datei in das Format der SD-Karte umwandeln (ohne Keyboard)</translation>
    </message>
    <message>
        <source>wav-convert, card-import: resampling quality, standard (the default) or high.</source>
        <translation>wav-convert, card-import: Qualität der Abtastratenwandlung, standard (Vorgabe) oder high.</translation>
    </message>
    <message>
        <source>wav-convert takes an input and an output file</source>
        <translation>wav-convert nimmt eine Eingabe- und eine Ausgabedatei</translation>
    </message>
    <message>
        <source>%1: 44100 Hz, 16-bit stereo</source>
        <translation>%1: 44100 Hz, 16 Bit Stereo</translation>
    </message>
    <message>
        <source>Write every SysEx message sent (&gt;) and received (&lt;) to stderr, one line each as the window&apos;s MIDI Log shows it.</source>
        <translation>Jede gesendete (&gt;) und empfangene (&lt;) SysEx-Nachricht auf stderr schreiben, eine Zeile je Nachricht wie im MIDI-Protokoll des Fensters.</translation>
    </message>
    <message>
        <source>sent, but the keyboard still holds %1, which cannot be cleared from here</source>
        <translation>gesendet, aber das Keyboard enthält noch %1, das sich von hier aus nicht leeren lässt</translation>
    </message>
    <message>
        <source>keeping a copy of %1 area %2 failed: %3; nothing deleted (--no-keep deletes without one)</source>
        <translation>die Kopie von %1 Bereich %2 ist misslungen: %3; nichts gelöscht (--no-keep löscht ohne Kopie)</translation>
    </message>
    <message>
        <source>kept what it held in %1</source>
        <translation>der bisherige Inhalt liegt in %1</translation>
    </message>
    <message>
        <source>the copies kept of what sends replaced and deletes erased, newest first</source>
        <translation>die behaltenen Kopien dessen, was Sendungen ersetzt und Löschungen entfernt haben, die neuesten zuerst</translation>
    </message>
    <message>
        <source>history takes at most a category</source>
        <translation>history nimmt höchstens eine Kategorie</translation>
    </message>
    <message>
        <source>KEPT                CATEGORY           AREA NAME          FILE</source>
        <translation>BEHALTEN            KATEGORIE          BER. NAME          DATEI</translation>
    </message>
    <message>
        <source>nothing kept in %1</source>
        <translation>nichts behalten in %1</translation>
    </message>
    <message>
        <source>Keep a copy of what a send replaces or a delete erases in the History folder (this run).</source>
        <translation>Eine Kopie dessen, was eine Sendung ersetzt oder eine Löschung entfernt, im Ordner History behalten (dieser Aufruf).</translation>
    </message>
    <message>
        <source>Keep no copy of what the keyboard replaces (this run).</source>
        <translation>Keine Kopie dessen behalten, was das Keyboard ersetzt (dieser Aufruf).</translation>
    </message>
    <message>
        <source>keeping a copy of %1 area %2 failed: %3; nothing sent (--no-keep sends without one)</source>
        <translation>die Kopie von %1 Bereich %2 ist misslungen: %3; nichts gesendet (--no-keep sendet ohne Kopie)</translation>
    </message>
    <message>
        <source>kept what it replaced in %1</source>
        <translation>der ersetzte Inhalt liegt in %1</translation>
    </message>
    <message>
        <source>restore: also restore a backup that has no checksum file (FILE.sha256), which cannot be checked.</source>
        <translation>restore: auch eine Sicherung ohne Prüfsummendatei (DATEI.sha256) wiederherstellen, die sich nicht prüfen lässt.</translation>
    </message>
    <message>
        <source>restore: do not read the memory back afterwards to compare it with the backup.</source>
        <translation>restore: den Speicher danach nicht zurücklesen und mit der Sicherung vergleichen.</translation>
    </message>
    <message>
        <source>nothing restored: %1 (--unverified restores it unchecked)</source>
        <translation>nichts wiederhergestellt: %1 (--unverified stellt sie ungeprüft wieder her)</translation>
    </message>
    <message>
        <source>write the whole keyboard memory to a new file (default: MODEL_yyMMdd_HHmm.AL7 here)</source>
        <translation>den ganzen Speicher des Keyboards in eine neue Datei schreiben (Vorgabe: MODEL_yyMMdd_HHmm.AL7 hier)</translation>
    </message>
    <message>
        <source>remove a snapshot and the data no other snapshot holds</source>
        <translation>einen Schnappschuss entfernen und die Daten, die kein anderer Schnappschuss enthält</translation>
    </message>
    <message>
        <source>snapshot-delete takes one snapshot</source>
        <translation>snapshot-delete braucht einen Schnappschuss</translation>
    </message>
    <message>
        <source>deleted snapshot %1 (%2 pieces of data no other snapshot held)</source>
        <translation>Schnappschuss %1 gelöscht (%2 Datenstücke, die kein anderer Schnappschuss enthielt)</translation>
    </message>
    <message>
        <source>areas added, removed or changed from snapshot A to snapshot B</source>
        <translation>Bereiche, die von Schnappschuss A zu Schnappschuss B hinzugefügt, entfernt oder geändert wurden</translation>
    </message>
    <message>
        <source>snapshot-diff takes two snapshots</source>
        <translation>snapshot-diff braucht zwei Schnappschüsse</translation>
    </message>
    <message>
        <source>no differences between %1 and %2</source>
        <translation>keine Unterschiede zwischen %1 und %2</translation>
    </message>
    <message>
        <source>write every area of a snapshot as a user data file into DIR (never over a file)</source>
        <translation>jeden Bereich eines Schnappschusses als Benutzerdatei nach DIR schreiben (nie über eine vorhandene Datei)</translation>
    </message>
    <message>
        <source>snapshot-export takes a snapshot and a folder</source>
        <translation>snapshot-export braucht einen Schnappschuss und einen Ordner</translation>
    </message>
    <message>
        <source>exporting snapshot %1 stopped after %2 files: %3</source>
        <translation>Export von Schnappschuss %1 brach nach %2 Dateien ab: %3</translation>
    </message>
    <message>
        <source>exported snapshot %1 into %2 (%3 files)</source>
        <translation>Schnappschuss %1 nach %2 exportiert (%3 Dateien)</translation>
    </message>
    <message>
        <source>write a snapshot as a package for its model (never over a file)</source>
        <translation>einen Schnappschuss als Paket für sein Modell schreiben (nie über eine vorhandene Datei)</translation>
    </message>
    <message>
        <source>snapshot-package takes a snapshot and a package file</source>
        <translation>snapshot-package braucht einen Schnappschuss und eine Paketdatei</translation>
    </message>
    <message>
        <source>send an area of a snapshot back (to its own area or TARGET_AREA; occupied only with --yes)</source>
        <translation>einen Bereich eines Schnappschusses zurücksenden (in seinen eigenen Bereich oder TARGET_AREA; in einen belegten nur mit --yes)</translation>
    </message>
    <message>
        <source>snapshot-send takes a snapshot, a category, an area and optionally a target area</source>
        <translation>snapshot-send braucht einen Schnappschuss, eine Kategorie, einen Bereich und wahlweise einen Zielbereich</translation>
    </message>
    <message>
        <source>no temporary folder for the area</source>
        <translation>kein temporärer Ordner für den Bereich</translation>
    </message>
    <message>
        <source>snapshot %1: %2</source>
        <translation>Schnappschuss %1: %2</translation>
    </message>
    <message>
        <source>snapshot %1 %2 area %3</source>
        <translation>Schnappschuss %1 %2 Bereich %3</translation>
    </message>
    <message>
        <source>list the snapshots in the Vault, newest first</source>
        <translation>die Schnappschüsse im Tresor auflisten, den neuesten zuerst</translation>
    </message>
    <message>
        <source>snapshots takes no arguments</source>
        <translation>snapshots nimmt keine Argumente</translation>
    </message>
    <message>
        <source>skipped damaged snapshot record %1: %2</source>
        <translation>beschädigten Schnappschuss-Eintrag %1 übersprungen: %2</translation>
    </message>
    <message>
        <source>keep every occupied area in the Vault as a new snapshot</source>
        <translation>jeden belegten Bereich als neuen Schnappschuss im Tresor behalten</translation>
    </message>
    <message>
        <source>snapshot takes no arguments</source>
        <translation>snapshot nimmt keine Argumente</translation>
    </message>
    <message>
        <source>snapshot cancelled; nothing kept</source>
        <translation>Schnappschuss abgebrochen; nichts behalten</translation>
    </message>
    <message>
        <source>snapshot %1 of the %2: %3 areas, %4 bytes (%5 bytes new in the Vault)</source>
        <translation>Schnappschuss %1 des %2: %3 Bereiche, %4 Bytes (%5 Bytes neu im Tresor)</translation>
    </message>
    <message>
        <source>snapshot %1 is of the unknown model %2</source>
        <translation>Schnappschuss %1 stammt vom unbekannten Modell %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no area number</source>
        <translation>&quot;%1&quot; ist keine Bereichsnummer</translation>
    </message>
    <message>
        <source>snapshot %1 holds no %2 area %3</source>
        <translation>Schnappschuss %1 enthält keinen %2 Bereich %3</translation>
    </message>
    <message>
        <source>%1 is damaged, nothing sent: %2</source>
        <translation>%1 ist beschädigt, nichts gesendet: %2</translation>
    </message>
    <message>
        <source>%1 failed: %2; %3</source>
        <translation>%1 fehlgeschlagen: %2; %3</translation>
    </message>
    <message>
        <source>nothing of the package was sent</source>
        <translation>nichts aus dem Paket wurde gesendet</translation>
    </message>
    <message>
        <source>sent before it: %1</source>
        <translation>davor gesendet: %1</translation>
    </message>
    <message>
        <source>nothing sent: %1</source>
        <translation>nichts gesendet: %1</translation>
    </message>
    <message>
        <source>skipped %1
</source>
        <translation>übersprungen: %1
</translation>
    </message>
    <message>
        <source>the package holds nothing to send</source>
        <translation>das Paket enthält nichts zum Senden</translation>
    </message>
</context>
</TS>
