#!/usr/bin/env python3
"""Attacks tovenka-cli's library commands the way an unlucky user or a hostile file would.

    python3 scripts/library_torture.py --cli build/src/cli/tovenka-cli [--files N] [--kills N]
                                       [--rounds N] [--replacements N] [--window-rounds N]
                                       [--writer build/tests/library/tovenka_library_writer]
                                       [--seed N] [--keep DIR]

corrupt: N corrupted library files (NUL, byte-order marks, UTF-8, NEC and IBM characters,
    mixed line ends, 1 MB lines, long double-byte fields, flipped, cut and random bytes) go
    through every library command. Each command must end with status 0 or 2 (2 with one line on
    standard error), never by a signal. A refresh must give every entry back byte for byte or
    rewritten from the whole bytes of its first six fields and new dates, and a second refresh
    must change nothing.
kill: N refreshes killed with SIGKILL at random moments. The file must always be either the old
    one or the whole new one; temporary files the kills leave behind must be gone after the next
    save.
concurrent: N rounds of two refreshes at once while one process appends a line taking the
    library's lock, as a cooperating program does, and another appends one without it: both lines
    and every entry must survive, once.
replace: N refreshes of 30,000 entries during which another file is moved into the library's
    place (mv other.csv location.csv): the refresh must end with status 0 and the file must hold
    the other file's lines, none of the old file's.
window: N rounds of a writer that reads the library, holds that copy as the window does and then
    edits one description (--writer, tovenka_library_writer), while tovenka-cli refreshes the
    library and a program appends a line without the lock: the edit, the appended line and the
    refresh's dates must all be in the file (a second refresh finds nothing due), every entry once.

Prints what was tried and the counts; exits 1 on any failure.
"""
import argparse
import fcntl
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

TODAY = "2030/06/15"
DATES = re.compile(rb"(,OB,OB|(,\d{4}/\d{2}/\d{2})+)\Z")


def cp932(text):
    return text.encode("cp932")


# Entries that are not due on TODAY (their first date lies later), and entries that are.
QUIET = [
    cp932("鵠沼海岸,クゲヌマカイガン,神奈川県藤沢市鵠沼海岸４丁目４-１,35.315790,139.465682,4,2099/04/03,2099/09/09"),
    cp932("田貫湖キャンプ場,タヌキコキャンプジョウ,静岡県富士宮市猪之頭２９２９,35.345873,138.558366,669,OB,OB"),
    b"\xed\x40\x8c\xa9\x91\xe4,\x82\xb1\x82\xa4,NEC\x87\x90,35.1,139.1,10,2099/01/01,2099/02/02",  # NEC codes
    b"\xfa\x40\xfa\x55IBM,\xb1\xb2\xb3,IBM ext,35.2,139.2,20,2099/03/03",                        # IBM codes
    b"Broken\x80name\xfd,x\x81,desc,35.2,138.2,5,2099/05/05,2099/06/06",                         # undecodable
]
DUE = [
    cp932("稲村ガ崎,イナムラガサキ,〒248-0024 神奈川県鎌倉市稲村ガ崎１丁目,35.301912,139.525324,10,2013/04/03"),
    cp932("蛭ヶ岳(丹沢山),ヒルガダケ,神奈川県  (百名山),35.48628,139.1388,1673,"),
    cp932("長い説明,ながい," + "富" * 2490 + ",35.1,139.0,10,"),
    cp932("切れる標高,きれる," + "x" * 4982 + ",35.1,139.0,1234,"),
    cp932("長い読み," + "よ" * 1200 + "," + "士" * 1300 + ",35.1,139.0,10,2020/01/01"),
]


def corruptions(rng):
    """(name, bytes) pairs, endlessly, each from a fresh pick of the base lines."""
    def base(due):
        lines = QUIET + (DUE if due else [])
        return list(rng.sample(lines, k=rng.randint(1, len(lines))))

    def crlf(lines):
        return b"".join(line + b"\r\n" for line in lines)

    makers = {
        "NUL bytes": lambda: bytes(b if rng.random() > 0.02 else 0 for b in crlf(base(False))),
        "UTF-8 byte-order mark": lambda: b"\xef\xbb\xbf" + crlf(base(False)),
        "UTF-8 text": lambda: crlf(base(False)).decode("cp932", "replace").encode("utf-8"),
        "mixed line ends": lambda: b"".join(line + rng.choice([b"\n", b"\r\n", b"\r\r\n", b"\r"]) for line in base(False)),
        "1 MB line": lambda: crlf(base(False)) + b"x," * 500000 + b"\r\n",
        "long double-byte fields": lambda: crlf(base(True)),
        "flipped bytes": lambda: flip(crlf(base(True))),
        "cut short": lambda: crlf(base(True))[: rng.randint(0, 400)],
        "random bytes": lambda: bytes(rng.randrange(256) for _ in range(rng.randint(0, 3000))),
        "many fields": lambda: crlf([line + b",2099/01/01" * 12 for line in base(False)]),
        "blank and short lines": lambda: b"\r\n   \r\n0123456789\r\n\t\r\n",
    }

    def flip(data):
        data = bytearray(data)
        for _ in range(rng.randint(1, 12)):
            if data:
                data[rng.randrange(len(data))] = rng.randrange(256)
        return bytes(data)

    names = sorted(makers)
    while True:
        name = rng.choice(names)
        yield name, makers[name]()


def run(cli, args, timeout=600):
    return subprocess.run([cli] + args, capture_output=True, timeout=timeout)


def whole_fields(line):
    """The splitter's fields of a line's bytes, without its cut of long texts."""
    parts = line.split(b",")
    if len(parts) == 1:
        return [line if line else b"0"]
    trim = lambda piece: piece.strip(bytes(range(33)))
    fields = [b"0" if parts[0] == b"" else trim(parts[0])]
    fields += [trim(p) or b"0" for p in parts[1:]]
    return fields


def entry_lines(data):
    return [raw.replace(b"\r", b"") for raw in data.split(b"\n")]


class Checks:
    def __init__(self):
        self.failures = []
        self.counts = {}

    def count(self, key, n=1):
        self.counts[key] = self.counts.get(key, 0) + n

    def fail(self, what):
        self.failures.append(what)
        print("FAIL:", what, file=sys.stderr)


def check_status(checks, what, result):
    if result.returncode < 0:
        checks.fail(f"{what}: killed by signal {-result.returncode}")
    elif result.returncode not in (0, 2):
        checks.fail(f"{what}: status {result.returncode}")
    elif result.returncode == 2 and result.stderr.count(b"\n") != 1:
        lines = result.stderr.count(b"\n")
        checks.fail(f"{what}: status 2 with {lines} lines on standard error")
    checks.count(f"status {result.returncode}")


def check_refreshed(checks, what, before, after, entries):
    """Every line of `after` is an entry of `before`, in order: the same bytes, or its first six
    whole fields and dates."""
    old = [line for line in entry_lines(before)]
    new = entry_lines(after)
    if after and not after.endswith(b"\r\n"):
        checks.fail(f"{what}: the file does not end with CR LF")
    new = new[:-1] if new and new[-1] == b"" else new
    if len(new) != entries:
        checks.fail(f"{what}: {len(new)} lines written for {entries} entries")
    i = 0
    for line in new:
        while i < len(old):
            candidate = old[i]
            i += 1
            kept = b",".join((whole_fields(candidate) + [b""] * 6)[:6])
            if line == candidate:
                checks.count("entries kept byte for byte")
                break
            if line.startswith(kept) and DATES.match(line[len(kept):]):
                checks.count("entries rewritten with their whole fields")
                break
            if len(candidate) > 20:  # at most 10 characters, double-byte ones included, are skipped
                checks.fail(f"{what}: the line {candidate[:60]!r}... went missing or was changed")
                return
        else:
            checks.fail(f"{what}: a written line matches no entry: {line[:60]!r}")
            return


def corrupt(cli, folder, rng, files, checks):
    gen = corruptions(rng)
    for n in range(files):
        name, data = next(gen)
        checks.count(f"file: {name}")
        path = os.path.join(folder, "location.csv")
        with open(path, "wb") as f:
            f.write(data)
        for args in (["list", path], ["list", path, "--order", "sunset"], ["list", path, "--order", "sunrise"],
                     ["calendar", path, "--today", TODAY]):
            result = run(cli, ["library"] + args)
            check_status(checks, f"{name} #{n}: library {args[0]}", result)
            with open(path, "rb") as f:
                if f.read() != data:
                    checks.fail(f"{name} #{n}: library {args[0]} changed the file")
        result = run(cli, ["library", "refresh", path, "--today", TODAY])
        check_status(checks, f"{name} #{n}: library refresh", result)
        with open(path, "rb") as f:
            after = f.read()
        if result.returncode != 0:
            if after != data:
                checks.fail(f"{name} #{n}: a refused refresh changed the file")
            continue
        report = json.loads(result.stdout)
        if not report["builtInRowsWritten"]:
            check_refreshed(checks, f"{name} #{n}", data, after, report["entries"])
        again = run(cli, ["library", "refresh", path, "--today", TODAY])
        with open(path, "rb") as f:
            if again.returncode != 0 or f.read() != after:
                checks.fail(f"{name} #{n}: a second refresh changed the file")


def temporaries(folder):
    return [n for n in os.listdir(folder) if ".tmp-" in n]


def kill_loop(cli, folder, rng, kills, checks):
    path = os.path.join(folder, "location.csv")
    # Due entries to search, and many that are not, so that writing the file takes a good part
    # of the refresh and kills land in the middle of the save too.
    old = many_entries(40, 30000)
    with open(path, "wb") as f:
        f.write(old)
    started = time.monotonic()
    if run(cli, ["library", "refresh", path, "--today", TODAY]).returncode != 0:
        checks.fail("kill: the uninterrupted refresh failed")
        return
    duration = time.monotonic() - started
    with open(path, "rb") as f:
        new = f.read()
    for n in range(kills):
        with open(path, "wb") as f:
            f.write(old)
        before = set(temporaries(folder))
        process = subprocess.Popen([cli, "library", "refresh", path, "--today", TODAY],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(0, duration * 1.1))
        process.send_signal(signal.SIGKILL)
        process.wait()
        checks.count("kills")
        with open(path, "rb") as f:
            now = f.read()
        if now == old:
            checks.count("kills: the old file")
        elif now == new:
            checks.count("kills: the whole new file")
        else:
            checks.fail(f"kill #{n}: a torn file of {len(now)} bytes")
        if set(temporaries(folder)) - before:
            checks.count("kills that left a temporary file")
    checks.count("temporary files before the next save", len(temporaries(folder)))
    run(cli, ["library", "refresh", path, "--today", TODAY])
    left = temporaries(folder)
    checks.count("temporary files after the next save", len(left))
    if left:
        checks.fail(f"kill: {len(left)} temporary files stay after the next save")


def concurrent(cli, folder, rng, rounds, checks):
    path = os.path.join(folder, "location.csv")
    entries = [cp932(f"同時{i},どうじ,x,{35 + i / 100:.2f},139.5,{i},") for i in range(40)]
    for n in range(rounds):
        write_lines(path, entries)
        appended = cp932(f"追記された行{n},ついき,x,35.3,139.4,10,2099/01/01")
        unlocked = cp932(f"鍵なしの追記{n},かぎなし,x,35.3,139.4,10,2099/01/01")

        def append():
            time.sleep(rng.uniform(0, 0.3))
            folder_fd = os.open(folder, os.O_RDONLY)
            try:
                fcntl.flock(folder_fd, fcntl.LOCK_EX)
                with open(path, "ab") as f:
                    f.write(appended + b"\r\n")
            finally:
                os.close(folder_fd)

        delay = rng.uniform(0, 0.3)
        appenders = [threading.Thread(target=append), threading.Thread(target=append_unlocked, args=(path, unlocked, delay))]
        refreshes = [subprocess.Popen([cli, "library", "refresh", path, "--today", TODAY],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.PIPE) for _ in range(2)]
        for appender in appenders:
            appender.start()
        statuses = [p.wait() for p in refreshes]
        for appender in appenders:
            appender.join()
        checks.count("concurrent rounds")
        if statuses != [0, 0]:
            checks.fail(f"concurrent #{n}: statuses {statuses}")
        with open(path, "rb") as f:
            lines = entry_lines(f.read())
        for line, who in ((appended, "with the lock"), (unlocked, "without the lock")):
            if sum(1 for got in lines if got == line) != 1:
                checks.fail(f"concurrent #{n}: the line appended {who} was lost or doubled")
        for e in entries:
            if sum(1 for line in lines if line.startswith(e)) != 1:
                checks.fail(f"concurrent #{n}: entry {e[:20]!r} lost or doubled")
                break


def write_lines(path, lines):
    with open(path, "wb") as f:
        f.write(b"".join(line + b"\r\n" for line in lines))


def append_unlocked(path, line, delay):
    """Appends a line as a program that knows nothing of the lock does."""
    time.sleep(delay)
    with open(path, "ab") as f:
        f.write(line + b"\r\n")


def many_entries(due, quiet):
    """`due` entries to search and `quiet` ones that are not due, as a large library holds them."""
    return (b"".join(cp932(f"地点{i},ちてん,x,{35 + (i % 90) / 100:.2f},{139.2 + (i % 50) / 100:.2f},{i % 300},\r\n")
                     for i in range(due)) +
            b"".join(cp932(f"静かな地点{i},しずか,説明の長い地点 {i},35.{i % 1000:03d},139.5,10,2099/01/01,2099/02/02\r\n")
                     for i in range(quiet)))


def replace(cli, folder, rng, rounds, checks):
    path = os.path.join(folder, "location.csv")
    other_path = os.path.join(folder, "other.csv")
    old = many_entries(300, 30000)
    other = b"".join(cp932(f"他の地点{i},ほか,x,35.{i:03d},139.1,10,2099/01/01\r\n") for i in range(50))
    with open(path, "wb") as f:
        f.write(old)
    started = time.monotonic()
    run(cli, ["library", "refresh", path, "--today", TODAY])
    duration = time.monotonic() - started
    for n in range(rounds):
        with open(path, "wb") as f:
            f.write(old)
        with open(other_path, "wb") as f:
            f.write(other)
        process = subprocess.Popen([cli, "library", "refresh", path, "--today", TODAY],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        time.sleep(rng.uniform(0.05, duration * 0.9))
        os.replace(other_path, path)  # mv other.csv location.csv, without the lock
        status = process.wait()
        checks.count("replacements")
        if status != 0:
            checks.fail(f"replace #{n}: status {status}: {process.stderr.read()!r}")
        with open(path, "rb") as f:
            now = f.read()
        if entry_lines(now)[:-1] != entry_lines(other)[:-1]:
            checks.fail(f"replace #{n}: the file moved in was overwritten ({len(now)} bytes)")
        else:
            checks.count("replacements: the file moved in kept")


def window(cli, writer, folder, rng, rounds, checks):
    if not writer:
        print("window: no --writer given, skipped", file=sys.stderr)
        return
    path = os.path.join(folder, "location.csv")
    entries = [cp932(f"窓{i},まど,x,35.{i:03d},139.5,{i},2013/01/01,2013/02/02,メモ{i}") for i in range(40)]
    for n in range(rounds):
        write_lines(path, entries)
        unlocked = cp932(f"窓の外の追記{n},そと,x,35.3,139.4,10,2099/01/01")
        edited = rng.randrange(1, len(entries) + 1)
        description = f"編集{n}"
        hold = rng.randrange(0, 600)
        editor = subprocess.Popen([writer, path, str(hold), "edit", str(edited), description],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        time.sleep(rng.uniform(0, 0.3))
        appender = threading.Thread(target=append_unlocked, args=(path, unlocked, rng.uniform(0, 0.5)))
        appender.start()
        refresh = run(cli, ["library", "refresh", path, "--today", TODAY])
        appender.join()
        out, _ = editor.communicate()
        checks.count("window rounds")
        if refresh.returncode != 0 or editor.returncode != 0:
            checks.fail(f"window #{n}: refresh status {refresh.returncode}, writer status {editor.returncode}: {out!r}")
            continue
        with open(path, "rb") as f:
            lines = entry_lines(f.read())
        if sum(1 for line in lines if line == unlocked) != 1:
            checks.fail(f"window #{n}: the line appended without the lock was lost or doubled")
        for i, e in enumerate(entries):
            name = e.split(b",")[0] + b","
            mine = [line for line in lines if line.startswith(name)]
            if len(mine) != 1:
                checks.fail(f"window #{n}: entry {name!r} lost or doubled")
                break
            fields = mine[0].split(b",")
            if i + 1 == edited and fields[2] != cp932(description):
                checks.fail(f"window #{n}: the window's edit was lost: {mine[0]!r}")
            if not mine[0].endswith(b"," + cp932(f"メモ{i}")):
                checks.fail(f"window #{n}: the note after the dates was lost: {mine[0]!r}")
        again = run(cli, ["library", "refresh", path, "--today", TODAY])
        if again.returncode != 0 or json.loads(again.stdout)["changed"]:
            checks.fail(f"window #{n}: the refresh's dates were written over with old ones")
        else:
            checks.count("window rounds: every change kept")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cli", required=True, help="the tovenka-cli to attack")
    parser.add_argument("--files", type=int, default=49)
    parser.add_argument("--kills", type=int, default=250)
    parser.add_argument("--rounds", type=int, default=30)
    parser.add_argument("--replacements", type=int, default=10)
    parser.add_argument("--window-rounds", type=int, default=30)
    parser.add_argument("--writer", help="tovenka_library_writer, the window-like writer (build/tests/library/)")
    parser.add_argument("--seed", type=int, default=15)
    parser.add_argument("--keep", help="work in this folder and leave it (default: a temporary one)")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    checks = Checks()
    folder = args.keep or tempfile.mkdtemp(prefix="tovenka_torture_")
    os.makedirs(folder, exist_ok=True)
    try:
        writer = os.path.abspath(args.writer) if args.writer else None
        for part, work, n in (("corrupt", corrupt, args.files), ("kill", kill_loop, args.kills),
                              ("concurrent", concurrent, args.rounds), ("replace", replace, args.replacements),
                              ("window", lambda cli, sub, r, k, c: window(cli, writer, sub, r, k, c), args.window_rounds)):
            sub = os.path.join(folder, part)
            os.makedirs(sub, exist_ok=True)
            if n > 0:
                work(os.path.abspath(args.cli), sub, rng, n, checks)
    finally:
        if not args.keep:
            shutil.rmtree(folder, ignore_errors=True)
    for key in sorted(checks.counts):
        print(f"{key}: {checks.counts[key]}")
    print(f"failures: {len(checks.failures)}")
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
