#!/usr/bin/env python3
"""Scores English searches on a list of everyday words: the share whose expected Japanese word is
among the first rows. Runs qvdict-search --batch once over the whole list.

usage: score_everyday_words.py QVDICT_SEARCH [--full] [--list FILE] [--rows N] [--misses]
"""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def read_list(path):
    words = []
    with open(path, encoding="utf-8") as listing:
        for line in listing:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            english, expected = line.split("\t")
            words.append((english, expected.split("|")))
    return words


def run_batch(search, words, full):
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".batch", delete=False) as batch:
        for english, _ in words:
            batch.write("-\t" + english + "\n")
    try:
        command = [search, "--batch", batch.name] + (["--full"] if full else [])
        output = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    finally:
        os.unlink(batch.name)
    rows = {}
    current = None
    for line in output.splitlines():
        if line.startswith("### "):
            current = line[4:].split("\t", 1)[1]
            rows[current] = []
        elif current is not None:
            rows[current].append(line.split("\t")[2].strip())
    return rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("search")
    parser.add_argument("--full", action="store_true")
    parser.add_argument("--list", default=os.path.join(HERE, "data", "everyday_words.tsv"))
    parser.add_argument("--rows", type=int, default=3)
    parser.add_argument("--misses", action="store_true", help="list the words not found in time")
    args = parser.parse_args()
    words = read_list(args.list)
    rows = run_batch(args.search, words, args.full)
    found = 0
    for english, expected in words:
        headwords = rows.get(english, [])
        place = next((i for i, h in enumerate(headwords) if h in expected), None)
        if place is not None and place < args.rows:
            found += 1
        elif args.misses:
            shown = ", ".join(headwords[: args.rows])
            where = "not found" if place is None else "row %d" % (place + 1)
            print("%-12s %s (%s); first: %s" % (english, "|".join(expected), where, shown))
    print("%d of %d everyday words (%.1f %%) have the expected word in the first %d rows"
          % (found, len(words), 100.0 * found / len(words), args.rows))


if __name__ == "__main__":
    sys.exit(main())
