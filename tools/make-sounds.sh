#!/usr/bin/env bash
# Makes the game's sound effects and music (data/media/sounds/) and the sound
# test fixtures (tests/data/sounds/) with sox, from generated tones and noise.
# Effects are short Ogg Vorbis files (the game decodes each once into a .WAV
# beside it); music is a short loop per world plus the menu theme.
# Pitches are in semitones from A 440 Hz (sox's %n).
# Usage: tools/make-sounds.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
command -v sox >/dev/null || { echo "sox is needed: bash tools/install-deps.sh" >&2; exit 1; }
source tools/datafiles.sh

OUT=$MADE/data/media/sounds
FIXTURES=$MADE/tests/data/sounds
mkdir -p "$OUT" "$FIXTURES"

RATE=22050
# Repeatable noise; mono 22050 Hz keeps the files small.
SOX=(sox -R -n -r "$RATE" -c 1)

# effect NAME SOX-EFFECTS... : one Ogg effect made from a single synth chain.
effect() {
    local name=$1; shift
    "${SOX[@]}" -C 3 "$OUT/$name.ogg" "$@"
}

# notes NAME SECONDS-PER-NOTE VOICE PITCH... : a run of notes, each fading out.
notes() {
    local name=$1 length=$2 voice=$3; shift 3
    local parts=() i=0
    for pitch in "$@"; do
        "${SOX[@]}" "$WORK/n$i.wav" synth "$length" "$voice" "%$pitch" fade 0 "$length" "$(awk "BEGIN { print $length / 2 }")"
        parts+=("$WORK/n$i.wav")
        i=$((i + 1))
    done
    sox -R "${parts[@]}" -C 3 "$OUT/$name.ogg" gain -n -3
}

# Combos climb with the chain: each adds a note a step higher.
for n in 0 1 2 3 4 5 6 7; do
    notes "combo$n" 0.09 pluck $((3 + n)) $((7 + n)) $((10 + n))
done

effect danger0 synth 0.5 square 220 tremolo 8 90 fade 0 0.5 0.15 gain -n -8
effect danger1 synth 0.5 square 196 tremolo 6 90 fade 0 0.5 0.15 gain -n -8
notes perfect0 0.12 sine 15 19 22 27
notes perfect1 0.12 sine 17 21 24 29
effect cube_bounce synth 0.08 sine 140 fade 0 0.08 0.07 gain -n -4
effect invalid_click synth 0.1 square 150 fade 0 0.1 0.05 gain -n -10
effect inter synth 0.04 sine 1200 fade 0 0.04 0.03 gain -n -6
effect type_click synth 0.03 pinknoise fade 0 0.03 0.025 gain -n -6
effect grow synth 0.25 sine 200:400 fade 0.02 0.25 0.08 gain -n -4
effect panic synth 0.6 pinknoise fade 0.1 0.6 0.3 gain -n -6
notes award 0.15 pluck 3 7 10 15 19
effect summ_fly synth 0.3 sine 300:1500 fade 0.05 0.3 0.1 gain -n -6
effect fill0 synth 0.12 sine 880 fade 0 0.12 0.08 gain -n -8
notes task_comp0 0.14 pluck 3 7 10 15
notes task_comp1 0.14 pluck 5 9 12 17
notes task_failed 0.18 pluck 3 0 -4 -9
notes loading_complete 0.16 sine 10 15
effect wait_click synth 0.1 sine 660 fade 0 0.1 0.08 gain -n -6
effect intro_light synth 0.3 sine 2200 fade 0 0.3 0.25 gain -n -10
effect intro_light2 synth 0.5 sine 1760:2640 fade 0 0.5 0.4 gain -n -8
effect intro_cubes synth 1.0 brownnoise lowpass 300 fade 0.2 1.0 0.5 gain -n -4
# Removed groups: a short wooden tap, a little higher or lower at random.
for n in 0 1 2 3 4 5; do
    effect "click$n" synth 0.07 pluck "%$((n - 2))" fade 0 0.07 0.05 gain -n -4
done
notes big_group0 0.1 pluck 10 14 17
notes big_group1 0.1 pluck 10 14 17 22
effect rotation synth 0.35 pinknoise lowpass 900 fade 0.05 0.35 0.2 gain -n -10
notes start 0.14 sine 3 10 15

# loop NAME ROOT : a four-second loop of a plucked arpeggio over a soft chord.
loop() {
    local name=$1 root=$2 parts=() i=0
    for step in 0 4 7 12 7 4 0 -5; do
        "${SOX[@]}" "$WORK/a$i.wav" synth 0.5 pluck "%$((root + step))" fade 0 0.5 0.2
        parts+=("$WORK/a$i.wav")
        i=$((i + 1))
    done
    sox -R "${parts[@]}" "$WORK/arp.wav"
    "${SOX[@]}" "$WORK/pad.wav" synth 4 sine "%$((root - 12))" sine "%$((root - 5))" fade 0.3 4 0.3 vol 0.25
    sox -R -m "$WORK/arp.wav" "$WORK/pad.wav" -C 0 "$OUT/$name.ogg" gain -n -4
}
loop menu -9
for w in 1 2 3 4 5 6 7 8; do
    loop "mus_w$w" $((w - 7))
done

# Test fixtures: a plain tone of known length, and the same cut short.
sox -R -n -r "$RATE" -c 1 -C 3 "$FIXTURES/tone.ogg" synth 0.5 sine 440 vol 0.5
head -c 200 "$FIXTURES/tone.ogg" > "$FIXTURES/cut_header.ogg"
head -c "$(( $(stat -c %s "$FIXTURES/tone.ogg") / 2 ))" "$FIXTURES/tone.ogg" > "$FIXTURES/cut_half.ogg"
# Two minutes of silence: a small file that decodes past what an effect may hold.
sox -R -n -r 44100 -c 2 -C -1 "$FIXTURES/long_silence.ogg" synth 120 sine 440 vol 0

hand_over
