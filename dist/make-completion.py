#!/usr/bin/env python3
"""Writes the bash completion of vaultkeeper-cli from the program's own --help, so that every
subcommand, option, category and simulated model it knows is completed without a second list.
Usage: make-completion.py PATH/TO/vaultkeeper-cli OUTPUT"""
import os, re, subprocess, sys


def kind(placeholder):
    """What a placeholder of the help text completes to: category, model, dir, file or nothing."""
    p = placeholder.strip('[]').rstrip('.')
    more = '...' if placeholder.strip('[]').endswith('...') else ''
    if p == 'CATEGORY':
        return 'category' + more
    if p == 'MODEL':
        return 'model' + more
    if p == 'DIR' or p.endswith('_DIR'):
        return 'dir' + more
    if 'FILE' in p or p in ('PATH', 'IN', 'OUT') or '.' in p:
        return 'file' + more
    return 'none' + more


def sections(text):
    """Heading line ("Subcommands:") -> the lines under it up to the next heading."""
    out, current = {}, None
    for line in text.splitlines():
        if line and not line[0].isspace() and line.endswith(':'):
            current = line[:-1]
            out[current] = []
        elif current is not None:
            out[current].append(line)
    return out


def listed(text, label):
    """The comma-separated names after "LABEL: ", without the closing full stop."""
    m = re.search(r'^%s: (.*?)\.?$' % re.escape(label), text, re.M)
    if not m:
        sys.exit('make-completion: no "%s:" line in --help' % label)
    return [w.strip() for w in m.group(1).split(',') if w.strip()]


def parse(text):
    parts = sections(text)
    subcommands = {}
    for line in parts.get('Subcommands', []):
        m = re.match(r'^  (\S+)(.*?)(?:  |$)', line)
        if m:
            subcommands[m.group(1)] = [kind(a) for a in m.group(2).split()]
    options, values = [], {}
    for line in parts.get('Options', []):
        m = re.match(r'^  (-.*?)(?:  |$)', line)
        if not m:
            continue  # a wrapped description
        names = re.findall(r'(--?[\w-]+)', m.group(1).split('<')[0])
        options += [n for n in names if n.startswith('--')]
        placeholder = re.search(r'<(\w+)>', m.group(1))
        for n in names:
            if placeholder:
                values[n] = kind(placeholder.group(1))
    if not subcommands or not options:
        sys.exit('make-completion: no subcommands or options found in --help')
    return subcommands, options, values


def word_list(words):
    return ' '.join(sorted(set(words)))


def script(subcommands, options, values, categories, models):
    def completion_of(what):
        what = what.rstrip('.')
        if what == 'category':
            return 'COMPREPLY=($(compgen -W "$categories" -- "${cur^^}"))'
        if what == 'model':
            return 'COMPREPLY=($(compgen -W "$models" -- "$cur"))'
        if what == 'file':
            return 'compopt -o filenames; COMPREPLY=($(compgen -f -- "$cur"))'
        if what == 'dir':
            return 'compopt -o filenames; COMPREPLY=($(compgen -d -- "$cur"))'
        return 'COMPREPLY=()'

    value_cases = ''.join('        %s) %s; return ;;\n' % (o, completion_of(p)) for o, p in sorted(values.items()))
    arg_cases = ''.join('        %s) args=(%s) ;;\n' % (s, ' '.join(a)) for s, a in sorted(subcommands.items()) if a)
    return f'''# bash completion for vaultkeeper-cli (written from its --help at build time)
_vaultkeeper_cli()
{{
    local cur=${{COMP_WORDS[COMP_CWORD]}} prev=${{COMP_WORDS[COMP_CWORD-1]}}
    local subcommands="{word_list(subcommands)}"
    local options="{word_list(options)}"
    local categories="{word_list(categories)}"
    local models="{word_list(models)}"
    local valued=" {word_list(values)} "

    case $prev in
{value_cases}    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi

    # The subcommand and how many of its arguments come before the word being completed.
    local i word sub="" position=0
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${{COMP_WORDS[i]}}
        if [[ $word == -* ]]; then
            [[ $valued == *" $word "* ]] && ((i++))
        elif [[ -z $sub ]]; then
            sub=$word
        else
            ((position++))
        fi
    done
    if [[ -z $sub ]]; then
        COMPREPLY=($(compgen -W "$subcommands" -- "$cur"))
        return
    fi

    local args=()
    case $sub in
{arg_cases}    esac
    local placeholder=${{args[position]-}}
    # A last argument ending in "..." takes every further one.
    if [[ -z $placeholder && ${{#args[@]}} -gt 0 && ${{args[${{#args[@]}}-1]}} == *... ]]; then
        placeholder=${{args[${{#args[@]}}-1]}}
    fi
    case ${{placeholder%...}} in
        category) {completion_of('category')} ;;
        model) {completion_of('model')} ;;
        file) {completion_of('file')} ;;
        dir) {completion_of('dir')} ;;
        *) COMPREPLY=() ;;
    esac
}}
complete -F _vaultkeeper_cli vaultkeeper-cli
'''


def main():
    program, output = sys.argv[1], sys.argv[2]
    env = dict(os.environ, LC_ALL='C', LANGUAGE='')
    text = subprocess.run([program, '--help'], check=True, capture_output=True, text=True, env=env).stdout
    subcommands, options, values = parse(text)
    out = script(subcommands, options, values, listed(text, 'Categories (in any case)'),
                 listed(text, 'Models for --sim'))
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    with open(output, 'w') as f:
        f.write(out)


if __name__ == '__main__':
    main()
