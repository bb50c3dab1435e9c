# fish completion for norvohelper-mini
complete -c norvohelper-mini -f
complete -c norvohelper-mini -s h -l help -d 'Print the help and exit'
complete -c norvohelper-mini -s V -l version -d 'Print the version and exit'
complete -c norvohelper-mini -s v -l verbose -n 'not __fish_seen_argument -s v -l verbose -s q -l quiet' -d 'Tell how each request went'
complete -c norvohelper-mini -s q -l quiet -n 'not __fish_seen_argument -s v -l verbose -s q -l quiet' -d 'Print no message for a link that failed'
complete -c norvohelper-mini -s g -l get -n 'not __fish_seen_argument -s g -l get' -d 'Print the download addresses'
# A file, or - for standard input; batch files may be many. An option with a value is offered again:
# a condition on it would hide its values too.
complete -c norvohelper-mini -s a -l batch-file -r -F -a - -d 'Look up the links in FILE too'
complete -c norvohelper-mini -l json -n 'not __fish_seen_argument -l json -l labels -l aria2 -l send' -d 'Print one JSON object per link'
complete -c norvohelper-mini -l labels -n 'not __fish_seen_argument -l json -l labels -l aria2 -l send' -d 'Print the text the window would show'
complete -c norvohelper-mini -l aria2 -n 'not __fish_seen_argument -l json -l labels -l aria2 -l send' -d "Print aria2c's input file"
complete -c norvohelper-mini -l send -n 'not __fish_seen_argument -l json -l labels -l aria2 -l send' -d 'Send the addresses to aria2'
complete -c norvohelper-mini -s j -l jobs -x -a '1 2 3 4' -d 'Look up to N links at a time'
complete -c norvohelper-mini -l retries -x -a '0 1 2 3 4 5' -d 'Try a link N more times'
complete -c norvohelper-mini -l timeout -x -d 'Wait up to SECONDS for the service'
complete -c norvohelper-mini -l config -r -F -n 'not __fish_seen_argument -l no-config' -d 'Read the settings from FILE'
complete -c norvohelper-mini -l no-config -n 'not __fish_seen_argument -l config -l no-config' -d 'Read no settings file'
