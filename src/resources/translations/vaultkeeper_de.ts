<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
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
        <source>SD Card Directory Selector</source>
        <translation>Auswahl des SD-Karten-Ordners</translation>
    </message>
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
</context>
<context>
    <name>BackupPage</name>
    <message>
        <source>PC Backup Files</source>
        <translation>Sicherungsdateien auf dem PC</translation>
    </message>
    <message>
        <source>Receive from Keyboard</source>
        <translation>Vom Keyboard empfangen</translation>
    </message>
    <message>
        <source>Send to Keyboard</source>
        <translation>Zum Keyboard senden</translation>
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
        <translation>Übertragung</translation>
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
        <translation>Paket bearbeiten</translation>
    </message>
    <message>
        <source>Package Transfer</source>
        <translation>Paketübertragung</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Preference</source>
        <translation>Einstellungen</translation>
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
        <source>Copyright (C) ORVEN. All rights reserved.</source>
        <translation>Copyright (C) ORVEN. Alle Rechte vorbehalten.</translation>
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
        <source>All Category</source>
        <translation>Alle Kategorien</translation>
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
        <source>the folder %1 cannot be written</source>
        <translation>in den Ordner %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the new package cannot be written</source>
        <translation>das neue Paket lässt sich nicht schreiben</translation>
    </message>
    <message>
        <source>%1 cannot be replaced</source>
        <translation>%1 lässt sich nicht ersetzen</translation>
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
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Already Running</source>
        <translation>Läuft bereits</translation>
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
    <name>qel::vkpr::comm::AreaKeeper</name>
    <message>
        <source>Keeping a copy of %1</source>
        <translation>Kopie von %1 wird behalten</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::comm::PackageSender</name>
    <message>
        <source>Sending</source>
        <translation>Sende</translation>
    </message>
    <message>
        <source>to</source>
        <translation>bis</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>%1 (empty in %2)</source>
        <translation>%1 (leer in %2)</translation>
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
        <translation>enthält nichts zu senden</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::comm::SendSeries</name>
    <message>
        <source>Sending</source>
        <translation>Sende</translation>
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
        <source>Importing &quot;</source>
        <translation>Importiere &quot;</translation>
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
        <source>Deleting </source>
        <translation>Lösche </translation>
    </message>
    <message>
        <source> Area </source>
        <translation> Bereich </translation>
    </message>
    <message>
        <source>%1 (empty in %2)</source>
        <translation>%1 (leer in %2)</translation>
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
        <source>Receiving from </source>
        <translation>Empfange von </translation>
    </message>
    <message>
        <source> Area </source>
        <translation> Bereich </translation>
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
        <source>Revision : </source>
        <translation>Revision : </translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::MessageDialog</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Bestätigung</translation>
    </message>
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
        <source>Send Package &quot;</source>
        <translation>Paket senden: &quot;</translation>
    </message>
    <message>
        <source>&quot;,
Sure?</source>
        <translation>&quot;,
Sicher?</translation>
    </message>
    <message>
        <source>Restore from &quot;</source>
        <translation>Wiederherstellen aus &quot;</translation>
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
        <source>Replace </source>
        <translation>Ersetzen: </translation>
    </message>
    <message>
        <source>,
Sure?</source>
        <translation>,
Sicher?</translation>
    </message>
    <message>
        <source>Cancel?</source>
        <translation>Abbrechen?</translation>
    </message>
    <message numerus="yes">
        <source>%n area(s) holding data will be replaced.</source>
        <translation>
            <numerusform>%n belegter Bereich wird ersetzt.</numerusform>
            <numerusform>%n belegte Bereiche werden ersetzt.</numerusform>
        </translation>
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
        <source>These files of the package were not sent:</source>
        <translation>Diese Dateien des Pakets wurden nicht gesendet:</translation>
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
        <source>Exporting &quot;</source>
        <translation>Exportiere &quot;</translation>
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
        <source>cannot be read</source>
        <translation>lässt sich nicht lesen</translation>
    </message>
    <message>
        <source>was made for a keyboard that does not take it</source>
        <translation>wurde für ein Keyboard erstellt, das sie nicht annimmt</translation>
    </message>
    <message>
        <source>is larger than one area holds</source>
        <translation>ist größer als ein Bereich fasst</translation>
    </message>
    <message>
        <source>is not a valid %1 file</source>
        <translation>ist keine gültige %1-Datei</translation>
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
        <translation>es gibt kein Keyboard, an das gesendet werden kann</translation>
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
        <source>write the whole keyboard memory to a new file (default: MODEL_yyMMdd.AL7 here)</source>
        <translation>den ganzen Keyboard-Speicher in eine neue Datei schreiben (Vorgabe: MODEL_yyMMdd.AL7 hier)</translation>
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
        <source>cannot delete %1 from the card</source>
        <translation>%1 lässt sich nicht von der Karte löschen</translation>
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
        <translation>das Paket enthält nichts zu senden</translation>
    </message>
</context>
</TS>
