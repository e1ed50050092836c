#!/bin/sh
# Writes a manual page from a page source and tovenka-cli's own help, and its gzip copy for
# installing:
#
#   sh cmake/manpage.sh TOVENKA_CLI SOURCE DATE OUT
#
# In SOURCE (roff), @VERSION@ becomes the version `tovenka-cli --version` prints and @DATE@
# becomes DATE; a line @OPTIONS@ becomes the tool's own options and a line @COMMANDS@ one
# subsection per command (every command of a command group too), each with its arguments and
# options, all read from the tool's --help texts. So the page always lists what the tool accepts.
set -eu
cli=$1 source=$2 date=$3 out=$4

version=$("$cli" --version)
version=${version##* }
[ -n "$version" ] || { echo "manpage.sh: $cli --version printed no version" >&2; exit 1; }

# The roff of one --help text (CLI11's layout: the description, "Usage: ...", then sections
# "Positionals:", "Options:" and "Subcommands:" of items "  NAME   description", long names
# with the description on the next line). MODE "options" gives the option items only,
# MODE "command" a .SS subsection for a command.
render() {
  awk -v mode="$1" '
    function esc(t) {
      gsub(/\\/, "\\e", t)
      sub(/^[.\047]/, "\\\\\\&&", t)
      return t
    }
    # "--order TEXT:{reading,sunset}" -> bold name, italic value
    function item(name,    n, w, i, text, extra, values) {
      n = split(name, w, " ")
      text = (w[1] ~ /^-/) ? "\\fB" w[1] "\\fR" : "\\fI" w[1] "\\fR"
      gsub(/-/, "\\-", text)
      gsub(/,/, "\\fR, \\fB", text)
      extra = ""
      for (i = 2; i <= n; i++) {
        if (w[i] == "REQUIRED") { if (w[1] ~ /^-/) extra = extra " (required)"; continue }
        if (w[1] !~ /^-/) continue      # a positional: its description gives the unit
        if (w[i] ~ /:\{/) {
          values = w[i]; sub(/^[^{]*\{/, "", values); sub(/\}$/, "", values)
          gsub(/,/, "\\fR|\\fI", values)
          text = text " \\fI" values "\\fR"
        } else if (w[i] ~ /^\[/) {
          extra = extra " (default " substr(w[i], 2, length(w[i]) - 2) ")"
        } else {
          text = text " \\fI" tolower(w[i] == "FLOAT" ? "number" : w[i] == "UINT" || w[i] == "INT" ? "n" : w[i]) "\\fR"
        }
      }
      return text extra
    }
    function flush() {
      if (name == "") return
      if (name !~ /^-h,--help/ || mode == "options") {
        body = body ".TP\n" item(name) "\n" esc(desc) "\n"
        if (name ~ /^-/ && name !~ /^-h,--help/) hasOptions = 1
      }
      name = ""; desc = ""
    }
    NR == 1 { description = $0; next }
    /^Usage:/ {
      usage = $0
      sub(/^Usage: [^ ]+ /, "", usage)
      next
    }
    /^[^ ].*:$/ { flush(); section = $0; next }
    /^$/ { flush(); next }
    /^  [^ ]/ && section != "Subcommands:" {
      flush()
      line = substr($0, 3)
      split_at = match(line, /  +/)
      if (split_at) { name = substr(line, 1, split_at - 1); desc = substr(line, split_at); sub(/^ +/, "", desc) }
      else { name = line; desc = "" }
      next
    }
    /^   +[^ ]/ && name != "" { t = $0; sub(/^ +/, "", t); desc = (desc == "" ? t : desc " " t); next }
    END {
      flush()
      if (mode == "options") { printf "%s", body; exit }
      n = split(usage, w, " ")
      title = ""
      for (i = 1; i <= n; i++) {
        if (w[i] == "[OPTIONS]") continue
        title = title (title == "" ? "" : " ") (w[i] ~ /^[A-Z]/ ? "\\fI" w[i] "\\fR" : "\\fB" w[i] "\\fR")
      }
      if (hasOptions) title = title " [\\fIoptions\\fR]"
      print ".SS " title
      print esc(description)
      if (body != "") printf ".RS\n%s.RE\n", body
    }'
}

# Every leaf command under the command path given, in the order the tool lists them.
commands() {
  help=$("$cli" "$@" --help)
  subs=$(printf '%s\n' "$help" | awk '/^Subcommands:/ { on = 1; next } /^[^ ]/ { on = 0 } on && /^  [^ ]/ { print $1 }')
  if [ -z "$subs" ]; then
    printf '%s\n' "$help" | render command
    return
  fi
  for sub in $subs; do commands "$@" "$sub"; done
}

tmp="$out.tmp"
{
  while IFS= read -r line || [ -n "$line" ]; do
    case $line in
      @OPTIONS@) "$cli" --help | render options ;;
      @COMMANDS@)
        for sub in $("$cli" --help | awk '/^Subcommands:/ { on = 1; next } /^[^ ]/ { on = 0 } on && /^  [^ ]/ { print $1 }'); do
          commands "$sub"
        done ;;
      *) printf '%s\n' "$line" | sed -e "s/@VERSION@/$version/g" -e "s/@DATE@/$date/g" ;;
    esac
  done < "$source"
} > "$tmp"
mv "$tmp" "$out"
gzip -9n -c "$out" > "$tmp"
mv "$tmp" "$out.gz"
