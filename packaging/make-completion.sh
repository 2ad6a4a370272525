#!/usr/bin/env bash
# Makes the bash completion of vkt410-cli from the program's own listing of
# its verbs and their options ("help --verbs", "help --options VERB"):
#   make-completion.sh PROGRAM OUT
# What an option's value completes to is read from the placeholder that
# follows it in the verb's help: file names for FILE, PATH, IMAGE.bin and
# the like, folders for DIR, the listed words for 0|1|2, nothing for a
# number or a password.
set -euo pipefail
program=$1 out=$2

name_ok() {
  [[ $1 =~ ^-{0,2}[A-Za-z0-9][A-Za-z0-9-]*$ ]] || { echo "make-completion.sh: odd name '$1'" >&2; exit 1; }
}

verbs=$("$program" help --verbs)
[ -n "$verbs" ] || { echo "make-completion.sh: $program lists no verbs" >&2; exit 1; }

options_table=""
values_table=""
for verb in $verbs; do
  name_ok "$verb"
  help=$("$program" help "$verb")
  all=() values=()
  while read -r option value; do
    [ -n "$option" ] || continue
    name_ok "$option"
    all+=("$option")
    [ -n "$value" ] || continue
    values+=("$option")
    # The placeholder after the option in the help ("--port N",
    # "--device PATH", "--language 0|1|2").
    placeholder=$(printf '%s\n' "$help" | grep -oE -- "(^|[][ (|])$option [^] )]+" | head -n1 | sed "s/.*$option //")
    case "$placeholder" in
      DIR) action=_vkt410_cli_dirs ;;
      *FILE* | *PATH* | *.bin | *.Dvf | *.Dvfa | *.csv) action=_vkt410_cli_files ;;
      *\|*) action="_vkt410_cli_words '${placeholder//|/ }'" ;;
      *) action=: ;;
    esac
    values_table+="        '$verb $option') $action ;;"$'\n'
  done < <("$program" help --options "$verb")
  options_table+="        $verb) options='${all[*]}' values='${values[*]}' ;;"$'\n'
done

tmp="$out.tmp"
mkdir -p "$(dirname "$out")"
cat >"$tmp" <<EOF
# bash completion for vkt410-cli                           -*- shell-script -*-
# Made at build time from vkt410-cli's own listing of its verbs and options.

_vkt410_cli_verbs='$(printf '%s ' $verbs | sed 's/ $//')'

# Sets \`options\` (every option of verb \$1) and \`values\` (those that take
# a value); fails for a word that is no verb.
_vkt410_cli_verb_options()
{
    case \$1 in
${options_table}        *) return 1 ;;
    esac
}

# Completes the value of option \$2 of verb \$1.
_vkt410_cli_value()
{
    case "\$1 \$2" in
${values_table}    esac
}
EOF
cat >>"$tmp" <<'EOF'

_vkt410_cli_files()
{
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}

_vkt410_cli_dirs()
{
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -d -- "$cur")
}

_vkt410_cli_words()
{
    mapfile -t COMPREPLY < <(compgen -W "$1" -- "$cur")
}

_vkt410_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev="" verb options values
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()
    if ((COMP_CWORD == 1)); then
        if [[ $cur == -* ]]; then
            _vkt410_cli_words '--help --version'
        else
            _vkt410_cli_words "help $_vkt410_cli_verbs"
        fi
        return 0
    fi
    verb=${COMP_WORDS[1]}
    if [[ $verb == help ]]; then
        ((COMP_CWORD == 2)) && _vkt410_cli_words "$_vkt410_cli_verbs"
        return 0
    fi
    _vkt410_cli_verb_options "$verb" || return 0
    if [[ " $values " == *" $prev "* ]]; then
        _vkt410_cli_value "$verb" "$prev"
    elif [[ $cur == -* ]]; then
        _vkt410_cli_words "$options"
    else
        _vkt410_cli_files
    fi
    return 0
}

complete -F _vkt410_cli vkt410-cli
EOF
mv -f "$tmp" "$out"
