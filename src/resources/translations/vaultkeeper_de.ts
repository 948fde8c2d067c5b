<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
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
        <source>not connected</source>
        <translation>nicht verbunden</translation>
    </message>
    <message>
        <source>Package Edit</source>
        <translation>Paket bearbeiten</translation>
    </message>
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
        <source>Current Category</source>
        <translation>Aktuelle Kategorie</translation>
    </message>
    <message>
        <source>All Category</source>
        <translation>Alle Kategorien</translation>
    </message>
    <message>
        <source>Package Transfer</source>
        <translation>Paketübertragung</translation>
    </message>
    <message>
        <source>PC Package Files</source>
        <translation>Paketdateien auf dem PC</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>SD Card Directory Selector</source>
        <translation>Ordnerauswahl der SD-Karte</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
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
    <name>qel::vkpr::gui::DataReplaceUserConfirmChecker</name>
    <message>
        <source>Data %1</source>
        <translation>Daten %1</translation>
    </message>
    <message>
        <source>Bank</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>%1 %2 in %3 %4</source>
        <translation>%1 %2 in %3 %4</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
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
        <source>Sending</source>
        <translation>Sende</translation>
    </message>
    <message>
        <source>Deleting </source>
        <translation>Lösche </translation>
    </message>
    <message>
        <source> Area </source>
        <translation> Bereich </translation>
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
</context>
</TS>
