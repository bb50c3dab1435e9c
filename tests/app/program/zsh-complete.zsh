# zsh -f zsh-complete.zsh FOLDER LINE: the matches zsh's own completion offers for LINE, one a line,
# with FOLDER's completion functions, as an interactive zsh on a terminal of its own offers them.
zmodload zsh/zpty
zpty shell ZDOTDIR=/nonexistent zsh -f -i
zpty -w shell "fpath=(${(q)1} \$fpath); autoload -U compinit; compinit -u -D"
zpty -w shell 'bindkey "^I" complete-word'
# Each match as it is added, and a mark once all are: quoted apart, so that the echo of these lines
# never reads as either.
zpty -w shell 'compadd () { local -a m; builtin compadd -A m "$@"; local h; for h in $m; do print -r -- "MAT""CH:$h"; done; }'
zpty -w shell '__end () { print -r -- "END""MARK" }; comppostfuncs=( __end )'
zpty -n -w shell "$2"$'\t'
zpty -r shell out '*ENDMARK*'
# The first match shares its line with what the terminal showed before it.
for line in ${(f)out//$'\r'/}; do
    [[ $line == *MATCH:* ]] && print -r -- ${line##*MATCH:}
done
zpty -d shell
