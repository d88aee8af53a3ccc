#!/usr/bin/env python3
"""Finds the functions of the browser build that can be on the stack when the game waits, the
list web/waits.txt gives ASYNCIFY (see cmake/web.cmake), and tells how it differs from that list:
a function missing from it fails (exit status 1), one listed that no longer waits is only named.

    python3 scripts/web-waits.py build-web

It links the game of that build once more without ASYNCIFY and with the functions' names, and
follows the calls back from the waits: emscripten_sleep, the store of a saved file and fsync.
Direct calls count, and of the game's own calls through a pointer those to functions of the same
type; the pointers the pacing clock and the save hook are reached through are named below, as
their callers are many. SDL's own calls through pointers never reach the game's waits."""
import os
import re
import shlex
import subprocess
import sys
import tempfile

UNWINDING = {'emscripten_sleep', 'glump_store_file', '__wasi_fd_sync'}
# the pacing clock's waits and the save hook, called through pointers set in src/platform/web.cpp
POINTERS = {
    'controlFPS()': ['yieldUntil(unsigned int, unsigned int)', 'sleepInPage(unsigned int)'],
    'replaceFile(char const*, void (*)(_IO_FILE*, void const*, long), void const*, long)':
        ['glump_store_file'],
}
# SDL functions that call SDL_Delay only where the browser build never goes: on a contended lock
# (there is one thread), in the disk and dummy audio drivers, in the audio thread; and presents
# that yield only when SDL_HINT_EMSCRIPTEN_ASYNCIFY is on (src/platform/web.cpp turns it off)
NEVER = {'SDL_AtomicLock', 'DISKAUDIO_WaitDevice', 'DISKAUDIO_CaptureFromDevice',
         'DUMMYAUDIO_CaptureFromDevice', 'SDL_RunAudio', 'SDL_CaptureAudio',
         'Emscripten_GLES_SwapWindow', 'Emscripten_UpdateWindowFramebuffer', 'drawTexture()'}
ASYNCIFY_FLAGS = ('-sASYNCIFY', '-sBINARYEN_EXTRA_PASSES')


def unescape(name):
    return re.sub(r'\\([0-9a-f]{2})', lambda m: chr(int(m.group(1), 16)), name)


def signature(text):
    params = ' '.join(p.split()[-1] if '$' in p else p for p in re.findall(r'\(param ([^)]*)\)', text))
    return (tuple(params.split()), tuple(' '.join(re.findall(r'\(result ([^)]*)\)', text)).split()))


def linkWithNames(build, out):
    folder = os.path.join(build, 'CMakeFiles', 'glump4.dir')
    command = shlex.split(open(os.path.join(folder, 'link.txt')).read())
    command = [a for i, a in enumerate(command) if not (i and command[i - 1] in ('-o', '--preload-file'))
               and a not in ('-o', '--preload-file')]
    command = [a for a in command if not a.startswith(ASYNCIFY_FLAGS)]
    subprocess.run(command + ['--profiling-funcs', '-o', out], cwd=build, check=True)


def gameFunctions(build):
    objects = []
    for root, _, files in os.walk(os.path.join(build, 'CMakeFiles', 'glump4.dir')):
        objects += [os.path.join(root, f) for f in files if f.endswith('.o')]
    nm = subprocess.run(['llvm-nm-14', '--defined-only', '-C'] + objects, capture_output=True,
                        text=True, check=True).stdout
    return {line.split(' ', 2)[2] for line in nm.splitlines() if re.match(r'\S+ [tT] ', line)}


def waits(wat, game):
    types, sigs, calls, pointers, table, current = {}, {}, {}, {}, [], None
    for line in wat.splitlines():
        m = re.match(r' \(type \$(\S+) \(func(.*)\)\)$', line)
        if m:
            types[m.group(1)] = signature(m.group(2))
            continue
        m = re.match(r' \(import "[^"]*" "[^"]*" \(func \$(\S+)(.*)$', line)
        if m:
            name = unescape(m.group(1))
            sigs[name], calls[name], pointers[name] = signature(m.group(2)), set(), set()
            continue
        m = re.match(r' \(func \$(\S+)(.*)$', line)
        if m:
            current = unescape(m.group(1))
            sigs[current], pointers[current] = signature(m.group(2)), set()
            calls[current] = set(POINTERS.get(current, []))
            continue
        m = re.match(r' \(elem \(i32.const \d+\)(.*)\)$', line)
        if m:
            table = [unescape(n) for n in re.findall(r'\$([^\s)]+)', m.group(1))]
            continue
        if current:
            calls[current].update(unescape(n) for n in re.findall(r'\(call \$([^\s)]+)', line))
            if current in game:
                pointers[current].update(types[t] for t in re.findall(r'\(call_indirect \(type \$(\S+)\)', line))
    for caller, callees in POINTERS.items():
        for name in [caller] + callees:
            if name not in calls:
                sys.exit(f'web-waits: {name} is not in the program (inlined or renamed): update POINTERS')
    targets = {t for ts in POINTERS.values() for t in ts}
    found = {u for u in UNWINDING if u in calls}
    grown = True
    while grown:
        grown = False
        hot = {sigs[t] for t in table if t in found and t not in targets}
        for f in calls:
            if f not in found and f not in NEVER and (calls[f] & found or pointers[f] & hot):
                found.add(f)
                grown = True
    return found - UNWINDING


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else 'build-web'
    with tempfile.TemporaryDirectory() as scratch:
        wasm = os.path.join(scratch, 'glump4.js')
        linkWithNames(build, wasm)
        wat = subprocess.run(['wasm-dis', wasm[:-3] + '.wasm'], capture_output=True, text=True,
                             check=True).stdout
    found = waits(wat, gameFunctions(build))
    listed = set(open(os.path.join(os.path.dirname(__file__), '..', 'web', 'waits.txt')).read().splitlines())
    for name in sorted(found):
        print(name)
    for name in sorted(found - listed):
        print('web-waits: missing from web/waits.txt:', name, file=sys.stderr)
    for name in sorted(listed - found):
        print('web-waits: listed in web/waits.txt but never waits:', name, file=sys.stderr)
    return 1 if found - listed else 0


if __name__ == '__main__':
    sys.exit(main())
