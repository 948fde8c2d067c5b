#!/usr/bin/env python3
"""Every program answers --version without a display, and the manual page of each names every
subcommand and option its --help lists. Usage: programs.py BIN_DIR MAN_DIR"""
import gzip, os, re, subprocess, sys

PROGRAMS = ('vaultkeeper', 'vaultkeeper-demo', 'vaultkeeper-cli', 'ferro-sim')
bin_dir, man_dir = sys.argv[1], sys.argv[2]
failures = []
# No display and no platform: a program that opened its window for --version would fail here.
env = {k: v for k, v in os.environ.items() if k not in ('DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM')}
env.update(LC_ALL='C', LANGUAGE='')


def run(program, *args):
    return subprocess.run([os.path.join(bin_dir, program), *args], capture_output=True, text=True,
                          env=env, timeout=30)


def page_text(program):
    with gzip.open(os.path.join(man_dir, program + '.1.gz'), 'rt') as f:
        roff = f.read()
    return re.sub(r'\\f[BIRP]', '', roff).replace('\\-', '-')


for program in PROGRAMS:
    version = run(program, '--version')
    if version.returncode != 0 or not re.fullmatch(re.escape(program) + r' \d+\.\d+\.\d+\n', version.stdout):
        failures.append('%s --version: exit %d, "%s%s"' % (program, version.returncode, version.stdout, version.stderr))
    help_text = run(program, '--help').stdout
    page = page_text(program)
    if 'manual page for' in page.split('.SH DESCRIPTION')[0]:
        failures.append('%s: the manual page has no NAME of its own' % program)
    wanted = set(re.findall(r'(?<![\w-])--[a-z][\w-]*', help_text))
    if program == 'vaultkeeper-cli':
        block = help_text.split('Subcommands:\n')[1].split('\n\n')[0]
        wanted |= {line.split()[0] for line in block.splitlines() if line.strip()}
        wanted |= {'Exit status', 'JSON OUTPUT'}
    if not wanted:
        failures.append('%s --help lists nothing' % program)
    for word in sorted(wanted):
        if not re.search(r'(?<![\w-])%s(?![\w-])' % re.escape(word), page):
            failures.append('%s: the manual page lacks "%s"' % (program, word))

for f in failures:
    print('FAIL:', f)
sys.exit(1 if failures else 0)
