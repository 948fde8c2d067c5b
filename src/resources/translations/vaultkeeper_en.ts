<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>qel::vkpr::gui::SnapshotExporter</name>
    <message numerus="yes">
        <source>Exporting the snapshot stopped after %n file(s): %1</source>
        <translation>
            <numerusform>Exporting the snapshot stopped after %n file: %1</numerusform>
            <numerusform>Exporting the snapshot stopped after %n files: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Exported the snapshot of %1 into %2 (%n file(s)).</source>
        <translation>
            <numerusform>Exported the snapshot of %1 into %2 (%n file).</numerusform>
            <numerusform>Exported the snapshot of %1 into %2 (%n files).</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::LibraryPanel</name>
    <message numerus="yes">
        <source>%n entries in the library</source>
        <translation>
            <numerusform>%n entry in the library</numerusform>
            <numerusform>%n entries in the library</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; %n file(s) could not be read</source>
        <translation>
            <numerusform>; %n file could not be read</numerusform>
            <numerusform>; %n files could not be read</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qel::vkpr::gui::MessageDialog</name>
    <message numerus="yes">
        <source>Delete %n play-only file(s) from the SD card?</source>
        <translation>
            <numerusform>Delete %n play-only file from the SD card?</numerusform>
            <numerusform>Delete %n play-only files from the SD card?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n area(s) holding data will be replaced:</source>
        <translation>
            <numerusform>%n area holding data will be replaced:</numerusform>
            <numerusform>%n areas holding data will be replaced:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) of the package were not sent:</source>
        <translation>
            <numerusform>%n file of the package was not sent:</numerusform>
            <numerusform>%n files of the package were not sent:</numerusform>
        </translation>
    </message>
</context>
</TS>
