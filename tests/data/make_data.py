#!/usr/bin/env python3
"""Writes the reader's small transfer files into this folder.

Run it from anywhere; the files it writes are committed as bytes. Each file
is CR LF and code page 932 unless its name says otherwise.
"""
from pathlib import Path

HERE = Path(__file__).resolve().parent

# The same content in the four encodings the reader recognises.
ENCODED = [
    "hq",
    "lg1",
    'cn"$<ＭＳ 明朝>',
    'ch 0 0 10 0 "日本語  テキスト',
    "ci 0 0 5",
]

ENCODINGS = {
    "encoding-cp932.txt": lambda text: text.encode("cp932"),
    "encoding-utf8-bom.txt": lambda text: b"\xef\xbb\xbf" + text.encode("utf-8"),
    "encoding-utf16le-bom.txt": lambda text: b"\xff\xfe" + text.encode("utf-16-le"),
    "encoding-utf16be-bom.txt": lambda text: b"\xfe\xff" + text.encode("utf-16-be"),
}


def crlf(lines):
    return "".join(line + "\r\n" for line in lines)


def main():
    for name, encode in ENCODINGS.items():
        (HERE / name).write_bytes(encode(crlf(ENCODED)))

    # Line ends of every kind; the last line has none. A NUL ends the text,
    # so the circle after it is never read.
    (HERE / "line-ends.txt").write_bytes(
        b"1 1 2 2\r\n2 2 3 3\r3 3 4 4\n\n4 4 5 5\r\n\r\n5 5 6 6"
        + b"\x00\r\nci 0 0 1\r\n"
    )

    # A small file as the host writes it: header, current attributes, then
    # one entity of every kind, each after the attribute lines that change.
    (HERE / "every-line-kind.txt").write_bytes(crlf([
        "hq",
        "file=C:\\jww\\図面 1.jww",
        "hk 0",
        "hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 50",
        "hzs 420 297",
        "hcw 2 2.5 3 4 5 6 7 8 9 10",
        "hch 2 2.5 3 4 5 6 7 8 9 10",
        "hcd 0 0 0.5 0.5 0.5 0.5 1 1 1 1",
        "hcc      1      1      2      2      3      3      4      4      5      5",
        "hn -100 -50 100 50",
        "hp1 0 0",
        "hp2ln 10 0",
        "lg0",
        "ly8",
        "lc2",
        "lt1",
        "lw17",
        "cn2",
        'cn"$<ＭＳ ゴシック>',
        "#",
        " -5000 0 5000 0",
        "ci 0 0 500",
        "ci 0 0 500 0 90 1 0",
        "pn3",
        "pt 10 10",
        "pt 20 20 1.5 45 3",
        "cc4",
        'ch 0 0 10 0 "文字  列',
        "msg",
        " 0 -100 1000 -100",
        'cs 500 -90 1 0 "1000',
        "BL 0 0 部品",
        "lc10 255",
        "sl 0 0 10 0 10 10",
        "sl 0 0 10 0 10 10 0 10",
        "sc 0 0 5 1 0 0 3.14159265358979 0",
        "se 0 0 5 1 0 0 6.28318530717959 100",
        "so 0 0 5 1 0 0 3.14159265358979 2",
        "sg 0 0 5 1 0 0 3.14159265358979 2",
        "lc3",
        "pl",
        " 0 0 10 0",
        " 10 0 10 10",
        "#",
    ]).encode("cp932"))


if __name__ == "__main__":
    main()
