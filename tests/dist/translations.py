#!/usr/bin/env python3
"""Lists every text of the program that a translation leaves untranslated, from the sources as
they are now (lupdate into a copy of each .ts), and every translation that loses a %N placeholder.
Usage: translations.py LUPDATE SOURCE_DIR TS_FILE..."""
import os, re, shutil, subprocess, sys, tempfile
import xml.etree.ElementTree as ET

lupdate, sources, ts_files = sys.argv[1], sys.argv[2], sys.argv[3:]
failures = []
if not ts_files:
    failures.append('no translation files')
with tempfile.TemporaryDirectory() as work:
    for ts in ts_files:
        copy = os.path.join(work, os.path.basename(ts))
        shutil.copy(ts, copy)
        # English is the source language: its file holds the plural forms only.
        only_plurals = ['-pluralonly'] if os.path.basename(ts).endswith('_en.ts') else []
        subprocess.run([lupdate, '-silent', '-locations', 'none', '-no-obsolete'] + only_plurals + [sources, '-ts', copy],
                       check=True)
        for context in ET.parse(copy).getroot().iter('context'):
            where = context.findtext('name')
            for message in context.iter('message'):
                source = message.findtext('source') or ''
                translation = message.find('translation')
                numerus = message.get('numerus') == 'yes'
                forms = [f.text or '' for f in translation.iter('numerusform')] if numerus else [translation.text or '']
                name = '%s: %s [%s]' % (os.path.basename(ts), repr(source), where)
                if translation.get('type') == 'unfinished' or not all(forms):
                    failures.append('untranslated ' + name)
                    continue
                wanted = sorted(set(re.findall(r'%L?\d', source)))
                for form in forms:
                    if sorted(set(re.findall(r'%L?\d', form))) != wanted and not numerus:
                        failures.append('placeholders differ in ' + name)
for f in failures:
    print(f)
sys.exit(1 if failures else 0)
