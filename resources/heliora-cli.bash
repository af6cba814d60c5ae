# bash completion for heliora-cli: its commands, their options and the files they take.
_heliora_cli() {
    local cur prev command
    cur="${COMP_WORDS[COMP_CWORD]}"
    prev="${COMP_WORDS[COMP_CWORD-1]}"
    command="${COMP_WORDS[1]}"
    if [[ $COMP_CWORD -eq 1 ]]; then
        COMPREPLY=($(compgen -W "spa project sunrise site sunpath horizon render optics yield arc tracker shading access weather --help --version" -- "$cur"))
        return
    fi
    case "$prev" in
        --date) COMPREPLY=($(compgen -W "$(date +%F)" -- "$cur")); return ;;
        --dst) COMPREPLY=($(compgen -W "0 1" -- "$cur")); return ;;
        --chart) COMPREPLY=($(compgen -W "sun refraction yield" -- "$cur")); return ;;
        --out) COMPREPLY=($(compgen -f -X '!*.@(png|svg|pdf)' -- "$cur")); return ;;
        --sites) COMPREPLY=($(compgen -f -X '!*.csv' -- "$cur")); return ;;
        --weather) COMPREPLY=($(compgen -f -X '!*.@(csv|epw|json|tm2)' -- "$cur")); return ;;
        --sky) COMPREPLY=($(compgen -W "perez haydavies isotropic" -- "$cur")); return ;;
        --optics) COMPREPLY=($(compgen -W "physical part" -- "$cur")); return ;;
        --tracker) COMPREPLY=($(compgen -W "single dual" -- "$cur")); return ;;
        --module) COMPREPLY=($(compgen -W "simple huld" -- "$cur")); return ;;
        --cell-type) COMPREPLY=($(compgen -W "csi cis cdte" -- "$cur")); return ;;
        --backtrack) COMPREPLY=($(compgen -W "0 1" -- "$cur")); return ;;
        --height|--shard|--shard-count|--cache-files|--max-distance|--bifaciality|--height-above-ground|--rear-loss|--dc-loss|--dc-ac|--collector|--fluid-temperature|--albedo|--loss|--gamma|--u0|--u1|--axis-tilt|--axis-azimuth|--max-angle|--cross-axis-tilt) return ;;
    esac
    local options="" tracker="--tracker --axis-tilt --axis-azimuth --max-angle --backtrack --cross-axis-tilt"
    case "$command" in
        project) [[ $COMP_CWORD -eq 2 ]] && { COMPREPLY=($(compgen -W "new show resave" -- "$cur")); return; }
                 options="--date" ;;
        sunrise|site) options="--date --dst" ;;
        sunpath) options="--date --dst --csv --shading-lines --no-settings $tracker" ;;
        render) options="--chart --day --month --year --polar --shading-lines --out --date --dst --no-settings $tracker" ;;
        shading) options="--csv --no-settings $tracker" ;;
        access) options="--date --weather --sky --albedo --json --no-settings $tracker" ;;
        optics) options="--from-texts --csv" ;;
        weather) options="--json --csv" ;;
        yield) options="--day --month --year --date --dst --height --csv --sites --shard --shard-count --out --quiet --weather --weather-dir --cache-files --max-distance --allow-distant-weather --sky
                        --albedo --loss --gamma --optics --u0 --u1 --hourly --bifacial --bifaciality
                        --height-above-ground --rear-loss --module --cell-type --dc-loss --dc-ac --collector
                        --fluid-temperature --losses --no-settings $tracker" ;;
    esac
    if [[ "$cur" == -* ]]; then
        COMPREPLY=($(compgen -W "$options --help" -- "$cur"))
    elif [[ "$command" == horizon ]]; then
        COMPREPLY=($(compgen -f -X '!*.@(hor|json|txt|csv)' -- "$cur"))
    else
        COMPREPLY=($(compgen -f -X '!*.heliora' -- "$cur"))
    fi
}
shopt -s extglob
complete -o filenames -o bashdefault -F _heliora_cli heliora-cli
