#!/usr/bin/env python3
"""Scores the search on the real-text word set (bench/data/real_text_words.tsv).

Runs `qvdict-search [--full] --batch FILE` once over three queries per word and reports how
often the wanted word (the base form) is among the first rows:
  typed as in the text   (SURFACE, flags -)          -> base in the first 3 rows
  romaji of the reading  (kanaToRomaji of it, flag r) -> base in the first 10 rows
  dictionary form        (BASE, flags -)             -> base in the first 3 rows
A row is the wanted word when its headword or its reading is the base. --full is passed when the
tool accepts it (--no-full to leave it off); the entry lines are read from the dictionary file
the tool searched (edict-full.qvd beside the tool with --full, else edict.qvd, or --dict).

usage: score_real_text.py [--tool PATH] [--dict FILE] [--words FILE] [--no-full] [--misses N]
"""
import argparse
import collections
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def accepts_full(tool):
    with tempfile.NamedTemporaryFile("w", suffix=".batch") as empty:
        result = subprocess.run([tool, "--full", "--batch", empty.name], capture_output=True)
    return result.returncode == 0


def read_entries(path):
    with open(path, "rb") as f:
        text = f.read().decode("utf-16-le")
    if text.startswith("\ufeff"):
        text = text[1:]
    return text.split("\r\n")


def headword_and_reading(line):
    headword = line.split(" ", 1)[0]
    reading = headword
    if " [" in line:
        reading = line[line.index(" [") + 2:line.index("]")]
    return headword, reading


def to_romaji(tool, readings):
    return [subprocess.run([tool, "--to-romaji", r], capture_output=True, text=True,
                           check=True).stdout.strip() for r in readings]


def run_batch(tool, queries, full, dictionary):
    with tempfile.NamedTemporaryFile("w", suffix=".batch", encoding="utf-8", delete=False) as f:
        for flags, query in queries:
            f.write(f"{flags}\t{query}\n")
        name = f.name
    try:
        command = [tool] + (["--full"] if full else []) + ["--batch", name]
        if dictionary:
            command += ["--dict", dictionary]
        out = subprocess.run(command, capture_output=True, text=True, check=True).stdout
    finally:
        os.unlink(name)
    blocks = []
    for line in out.splitlines():
        if line.startswith("### "):
            blocks.append([])
        elif blocks and line:
            blocks[-1].append(int(line.split("\t", 1)[0]))
    return blocks


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", default=os.path.join(HERE, "..", "build", "install", "qvdict-search"))
    parser.add_argument("--dict", default="")
    parser.add_argument("--words", default=os.path.join(HERE, "data", "real_text_words.tsv"))
    parser.add_argument("--no-full", action="store_true")
    parser.add_argument("--misses", type=int, default=0, help="list up to N misses of each test")
    args = parser.parse_args()

    full = not args.no_full and accepts_full(args.tool)
    dictionary = args.dict or os.path.join(os.path.dirname(args.tool),
                                           "edict-full.qvd" if full else "edict.qvd")
    entries = read_entries(dictionary)
    with open(args.words, encoding="utf-8") as f:
        words = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    romaji = to_romaji(args.tool, [w[2] for w in words])

    tests = [("typed as in the text", "-", lambda i: words[i][0], 3),
             ("romaji of the reading", "r", lambda i: romaji[i], 10),
             ("dictionary form", "-", lambda i: words[i][1], 3)]
    queries = [(flags, query(i)) for _, flags, query, _ in tests for i in range(len(words))]
    blocks = run_batch(args.tool, queries, full, args.dict)
    if len(blocks) != len(queries):
        sys.exit(f"expected {len(queries)} result blocks, got {len(blocks)}")

    print(f"{len(words)} words, {os.path.basename(dictionary)} ({len(entries) - 1} lines), "
          f"{'--full' if full else 'without --full'}")
    for t, (name, _, query, limit) in enumerate(tests):
        hits = collections.Counter()
        totals = collections.Counter()
        misses = []
        for i, (surface, base, reading, kind) in enumerate(words):
            rows = blocks[t * len(words) + i][:limit]
            found = any(base in headword_and_reading(entries[e]) for e in rows if e < len(entries))
            totals[kind] += 1
            hits[kind] += found
            if not found:
                misses.append(f"{query(i)} -> {base}")
        total = sum(totals.values())
        by_kind = ", ".join(f"{k} {100 * hits[k] / totals[k]:.0f} % of {totals[k]}"
                            for k in sorted(totals))
        print(f"{name:24} in the first {limit:2}: {100 * sum(hits.values()) / total:5.1f} %  ({by_kind})")
        for miss in misses[:args.misses]:
            print("    missed:", miss)


if __name__ == "__main__":
    main()
