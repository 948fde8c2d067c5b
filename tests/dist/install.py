#!/usr/bin/env python3
"""cmake --install into a fresh prefix: the four programs in bin, everything else in its place
under share, and every name one installed file gives another (Exec, Icon, launchable, man page)
is there. Usage: install.py BUILD_DIR"""
import configparser, glob, os, re, struct, subprocess, sys, tempfile

build = sys.argv[1]
PROGRAMS = {'vaultkeeper', 'vaultkeeper-demo', 'vaultkeeper-cli', 'ferro-sim'}
failures = []

with tempfile.TemporaryDirectory() as prefix:
    subprocess.run(['cmake', '--install', build, '--prefix', prefix], check=True, stdout=subprocess.DEVNULL)
    files = {os.path.relpath(os.path.join(d, f), prefix) for d, _, fs in os.walk(prefix) for f in fs}
    programs = {f[4:] for f in files if f.startswith('bin/')}
    if programs != PROGRAMS:
        failures.append('bin holds %s' % sorted(programs))
    failures += ['%s is outside bin/ and share/' % f for f in files if not f.startswith(('bin/', 'share/'))]
    for p in programs:
        if not os.access(os.path.join(prefix, 'bin', p), os.X_OK):
            failures.append('bin/%s is not executable' % p)
        if 'share/man/man1/%s.1.gz' % p not in files:
            failures.append('%s has no manual page' % p)
    if 'share/bash-completion/completions/vaultkeeper-cli' not in files:
        failures.append('no bash completion')

    entries = sorted(f for f in files if f.startswith('share/applications/'))
    if len(entries) != 2:
        failures.append('desktop entries: %s' % entries)
    for entry in entries:
        desktop = configparser.ConfigParser(interpolation=None)
        desktop.optionxform = str
        desktop.read(os.path.join(prefix, entry))
        section = desktop['Desktop Entry']
        if section['Exec'].split()[0] not in programs:
            failures.append('%s starts %s, which is not installed' % (entry, section['Exec']))
        icon = section['Icon']
        for size in (16, 32, 48, 64, 128, 256):
            png = 'share/icons/hicolor/%dx%d/apps/%s.png' % (size, size, icon)
            if png not in files:
                failures.append('no %s' % png)
                continue
            with open(os.path.join(prefix, png), 'rb') as f:
                head = f.read(24)
            if head[:8] != b'\x89PNG\r\n\x1a\n' or struct.unpack('>II', head[16:24]) != (size, size):
                failures.append('%s is not a %d-pixel PNG' % (png, size))
        if 'share/icons/hicolor/scalable/apps/%s.svg' % icon not in files:
            failures.append('no scalable icon %s' % icon)

    metainfo = [f for f in files if f.startswith('share/metainfo/')]
    for m in metainfo:
        with open(os.path.join(prefix, m)) as f:
            text = f.read()
        for launchable in re.findall(r'<launchable type="desktop-id">(.*?)</launchable>', text):
            if 'share/applications/' + launchable not in files:
                failures.append('%s launches %s, which is not installed' % (m, launchable))
        for binary in re.findall(r'<binary>(.*?)</binary>', text):
            if binary not in programs:
                failures.append('%s provides %s, which is not installed' % (m, binary))
    if len(metainfo) != 1:
        failures.append('metainfo files: %s' % metainfo)

for f in failures:
    print('FAIL:', f)
sys.exit(1 if failures else 0)
