#!/usr/bin/env bash
# Makes the manual page of vkt410 or vkt410-cli from the program's own help:
#   make-man.sh vkt410|vkt410-cli PROGRAM VERSION DATE OUT
# vkt410's page is its --help (Qt's option list); vkt410-cli's page is its
# command list and then the whole help of every verb it lists. The page is
# written to OUT.tmp first and renamed, so a failed run leaves no page.
set -euo pipefail
name=$1 program=$2 version=$3 date=$4 out=$5

# Plain text as troff: backslashes and hyphens kept as typed, and a line
# that would start with a control character made a text line.
escape() {
  sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^\([.']\)/\\\\\&\1/"
}

# Qt's "  -x, --long <ARG>  text" lines, with their continuation lines, as
# tagged paragraphs (the command list of vkt410-cli has the same form).
options_as_tp() {
  escape | awk '
    /^  [^ ]/ {
      line = substr($0, 3)
      split_at = match(line, /   */)
      if (split_at) { tag = substr(line, 1, split_at - 1); text = substr(line, split_at + RLENGTH) }
      else { tag = line; text = "" }
      print ".TP"; print "\\fB" tag "\\fR"; if (text != "") print text
      next
    }
    /^    / { sub(/^ +/, ""); print; next }
  '
}

tmp="$out.tmp"
{
  upper=$(printf '%s' "$name" | tr '[:lower:]' '[:upper:]')
  printf '.TH %s 1 "%s" "vkt410 %s" "User Commands"\n' "$(printf '%s' "$upper" | escape)" "$date" "$version"

  if [ "$name" = vkt410 ]; then
    # Qt's start-up notes on standard error are shown only if the run fails.
    help=$("$program" --help 2>"$out.log") || { cat "$out.log" >&2; exit 1; }
    rm -f "$out.log"
    usage=$(printf '%s\n' "$help" | sed -n '1s/^Usage: [^ ]* //p')
    summary=$(printf '%s\n' "$help" | sed -n '2p')
    [ -n "$usage" ] && [ -n "$summary" ] || { echo "make-man.sh: unexpected --help of $program" >&2; exit 1; }
    echo '.SH NAME'
    printf 'vkt410 \\- %s\n' "$(printf '%s' "$summary" | escape)"
    echo '.SH SYNOPSIS'
    echo '.B vkt410'
    printf '%s\n' "$usage" | escape
    echo '.SH DESCRIPTION'
    echo 'The window program of vkt410: it reads, edits, saves and writes the configuration'
    echo 'of the radio. Started with a project file it opens that project.'
    echo 'The command\-line tool'
    echo '.BR vkt410\-cli (1)'
    echo 'does the same work in scripts and without a display.'
    echo '.SH OPTIONS'
    printf '%s\n' "$help" | sed -n '/^Options:$/,/^$/p' | sed '1d' | options_as_tp
    echo '.SH ARGUMENTS'
    printf '%s\n' "$help" | sed -n '/^Arguments:$/,/^$/p' | sed '1d' | options_as_tp
    echo '.SH SEE ALSO'
    echo '.BR vkt410\-cli (1)'
  else
    usage=$("$program" --help)
    verbs=$("$program" help --verbs)
    [ -n "$verbs" ] || { echo "make-man.sh: $program lists no verbs" >&2; exit 1; }
    echo '.SH NAME'
    echo 'vkt410\-cli \- the command\-line tool of vkt410, programming software for the Brelmoran VKT410 radio'
    echo '.SH SYNOPSIS'
    echo '.B vkt410\-cli'
    echo '.I command'
    echo '.RI [ options ]'
    echo '.br'
    echo '.B vkt410\-cli'
    echo '.BR \-\-help " | " \-\-version'
    echo '.SH DESCRIPTION'
    echo 'Works on project files (.Dvf), adjustment files (.Dvfa), radio memory images'
    echo 'and radios, as the window program'
    echo '.BR vkt410 (1)'
    echo 'does, without a display. Every command has'
    echo '.BR \-\-help .'
    echo '.SH COMMANDS'
    printf '%s\n' "$usage" | sed -n '/^Commands:$/,/^$/p' | sed '1d' | options_as_tp
    for verb in $verbs; do
      printf '.SS %s\n' "$(printf '%s' "$verb" | escape)"
      echo '.nf'
      "$program" help "$verb" | escape
      echo '.fi'
    done
    echo '.SH SEE ALSO'
    echo '.BR vkt410 (1)'
  fi
} >"$tmp"
mv -f "$tmp" "$out"
