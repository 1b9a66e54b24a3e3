#!/usr/bin/env python3
"""Makes bench/data/real_text_words.tsv: words as they stand in real Japanese text.

The text is Debian's Japanese manual pages (manpages-ja), analysed by mecab with the ipadic
dictionary (mecab-ipadic-utf8); these are needed only to make the set, which is committed.
Verbs and adjectives are kept with the auxiliaries that follow them as the surface and the
analyser's base form as the wanted word (a noun + する keeps the noun), nouns as they are.
Lines: SURFACE<TAB>BASE<TAB>READING (hiragana, of the surface)<TAB>KIND. The most frequent
distinct surfaces of each kind are kept, ties by the surface, so the set is the same each run.

usage: make_real_text_words.py [--out FILE] [--man-dir DIR]
"""
import argparse
import collections
import gzip
import os
import re
import subprocess
import sys

QUOTAS = [("verb", 180), ("suru-verb", 60), ("adjective", 50), ("noun", 110)]

# What follows a verb or adjective and belongs to its form: auxiliaries, the te/ba particles
# before another verb part or at the end, the non-independent verbs (いる, しまう, おく ...),
# and the suffix verbs (れる, せる).
def continues(pos, pos1, surface):
    if pos == "助動詞":
        return True
    if pos == "動詞" and pos1 in ("非自立", "接尾"):
        return True
    if pos == "形容詞" and pos1 in ("非自立", "接尾"):
        return True
    if pos == "助詞" and pos1 == "接続助詞" and surface in ("て", "で", "ば", "ちゃ", "じゃ"):
        return True
    return False


def manual_text(man_dir):
    """The text lines of every page, roff requests and escapes removed, pages in name order."""
    pages = []
    for root, _, files in os.walk(man_dir):
        for name in files:
            if name.endswith(".gz"):
                pages.append(os.path.join(root, name))
    lines = []
    for page in sorted(pages):
        try:
            with gzip.open(page, "rt", encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError:
            continue
        for line in text.splitlines():
            if line.startswith((".", "'")):
                continue
            line = re.sub(r"\\f[BIRP]|\\f\(..|\\[&/,~|^]|\\-|\\\(..|\\\*.|\\e", "", line)
            if re.search(r"[\u3040-\u30ff\u4e00-\u9fff]", line):
                lines.append(line)
    return lines


def katakana_to_hiragana(text):
    return "".join(chr(ord(c) - 0x60) if "\u30a1" <= c <= "\u30f6" else c for c in text)


def is_japanese(text):
    return bool(text) and all("\u3040" <= c <= "\u30ff" or "\u4e00" <= c <= "\u9fff" or c == "々"
                              for c in text)


def analyse(lines):
    out = subprocess.run(["mecab"], input="\n".join(lines) + "\n", capture_output=True,
                         text=True, check=True).stdout
    sentence = []
    for row in out.splitlines():
        if row == "EOS":
            yield sentence
            sentence = []
            continue
        surface, _, features = row.partition("\t")
        f = features.split(",")
        while len(f) < 9:
            f.append("*")
        sentence.append((surface, f))


def words_of(sentence):
    i = 0
    while i < len(sentence):
        surface, f = sentence[i]
        pos, pos1 = f[0], f[1]
        if pos in ("動詞", "形容詞") and pos1 == "自立":
            j = i + 1
            while j < len(sentence) and continues(sentence[j][1][0], sentence[j][1][1], sentence[j][0]):
                j += 1
            part = sentence[i:j]
            text = "".join(s for s, _ in part)
            reading = "".join(g[7] if g[7] != "*" else s for s, g in part)
            base, kind = f[6], "verb" if pos == "動詞" else "adjective"
            if f[4].startswith("サ変") and i > 0 and sentence[i - 1][1][1] == "サ変接続":
                noun, g = sentence[i - 1]
                text, reading, base, kind = noun + text, g[7] + reading, noun, "suru-verb"
            if is_japanese(text) and is_japanese(base):
                yield text, base, katakana_to_hiragana(reading), kind
            i = j
            continue
        if pos == "名詞" and pos1 in ("一般", "サ変接続", "形容動詞語幹") and len(surface) >= 2:
            if is_japanese(surface) and f[7] != "*":
                yield surface, surface, katakana_to_hiragana(f[7]), "noun"
        i += 1


def main():
    parser = argparse.ArgumentParser()
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "data", "real_text_words.tsv"))
    parser.add_argument("--man-dir", default="/usr/share/man/ja")
    args = parser.parse_args()
    lines = manual_text(args.man_dir)
    if not lines:
        sys.exit("no Japanese manual pages under " + args.man_dir + " (apt-get install manpages-ja)")
    counts = collections.Counter()
    first = {}
    for sentence in analyse(lines):
        for word in words_of(sentence):
            counts[word[0]] += 1
            first.setdefault(word[0], word)
    chosen = []
    for kind, quota in QUOTAS:
        ranked = sorted((w for w in first.values() if w[3] == kind),
                        key=lambda w: (-counts[w[0]], w[0]))
        chosen.extend(ranked[:quota])
    with open(args.out, "w", encoding="utf-8") as f:
        for word in chosen:
            f.write("\t".join(word) + "\n")
    print(f"{len(chosen)} words from {len(lines)} lines of {args.man_dir} -> {args.out}")


if __name__ == "__main__":
    main()
