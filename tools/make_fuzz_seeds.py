#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (fuzz/corpus/<target>/), the decoders' from zlib's raw deflate
streams of small inputs: run from the source root as `python3 tools/make_fuzz_seeds.py`.

inflate:    one option byte (how the target streams the input), then a raw deflate stream.
huff_table: litCount & 255, (litCount >> 8) | (distCount << 1), one byte per code length, then block body
            bytes; the lengths are those of zlib's dynamic block headers, plus the fixed code's.
deflate:    two option bytes (encoder, level, pieces, room, window), then the data to encode.
bz2_decode: one option byte (the room of a decoding call), then a libbz2 stream at block size 1.
bwt_stages: one option byte (room, index), then the bytes the single inverse stages read.
regex_compile: one option byte (option letters and guard side), then a pattern covering the constructs of
            the regular-expression dialect; after its zero a limit byte, a template length, the template and
            the subject.
zfp_decode: ten parameter bytes (flags, minBits, maxBits, maxPrec, minExp), then a float block stream:
            the 73-bit block of 64 values 1.0 (all 32 planes, exact transform), whole and cut, and noise
            under each coding mode.
lz_decode:  one option byte (decoder in bits 0-1, room and pieces above), then an LZ4 block, an LZO1X stream
            or container, or an LZSS stream, written by the small greedy encoders below.
"""
import os
import bz2
import random
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz", "corpus")


def inputs():
    rng = random.Random(51)
    text = b"the stream of every block is a code of length and distance; " * 12
    runs = b"".join(bytes([rng.randrange(256)]) * rng.randrange(1, 60) for _ in range(40))
    pattern = bytes(rng.randrange(256) for _ in range(5)) * 90
    noise = bytes(rng.randrange(256) for _ in range(300))
    return {"empty": b"", "byte": b"Z", "text": text, "runs": runs, "pattern": pattern, "noise": noise,
            "mix": text[:200] + noise[:100] + runs[:200] + text[100:300]}


def raw(data, level, strategy=zlib.Z_DEFAULT_STRATEGY, wbits=15):
    c = zlib.compressobj(level, zlib.DEFLATED, -wbits, 8, strategy)
    return c.compress(data) + c.flush()


class Bits:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def get(self, k):
        v = 0
        for i in range(k):
            v |= ((self.data[self.pos >> 3] >> (self.pos & 7)) & 1) << i
            self.pos += 1
        return v


def dynamic_lengths(stream):
    """The literal/length and distance code lengths of the first block, when it is a dynamic one."""
    b = Bits(stream)
    b.get(1)
    if b.get(2) != 2:
        return None
    nlit, ndist, ncl = b.get(5) + 257, b.get(5) + 1, b.get(4) + 4
    order = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15]
    cl = [0] * 19
    for i in range(ncl):
        cl[order[i]] = b.get(3)
    # Canonical code of the code lengths, decoded bit by bit.
    codes, code = {}, 0
    for length in range(1, 8):
        for sym in range(19):
            if cl[sym] == length:
                codes[(length, code)] = sym
                code += 1
        code <<= 1
    lens = []
    while len(lens) < nlit + ndist:
        c, n = 0, 0
        while (n, c) not in codes:
            c = (c << 1) | b.get(1)
            n += 1
        sym = codes[(n, c)]
        if sym < 16:
            lens.append(sym)
        elif sym == 16:
            lens += [lens[-1]] * (3 + b.get(2))
        elif sym == 17:
            lens += [0] * (3 + b.get(3))
        else:
            lens += [0] * (11 + b.get(7))
    return lens[:nlit], lens[nlit:nlit + ndist], stream[(b.pos + 7) >> 3:]


def table_seed(lit, dist, body):
    return bytes([len(lit) & 255, (len(lit) >> 8) | (len(dist) << 1)]) + bytes(lit) + bytes(dist) + body[:64]


REGEX_PATTERNS = [
    b"abc+", b"ab|cd", b"\\d\\d\\d.*?x", b"(?:abc)*(?=a)+(?!b)*", b"(?i)a(?x) b # c\n d", b".*abc",
    b"[a\\d\\]-z[:alpha:][:^punct:]\xc3\xa9\\x{263A}]+", b"[^]a-][\\Qx-\\E]", b"(a)(b)?\\2\\1\\12(?(1)x|y)",
    b"(?<=ab|cd)(?<!a{2}(b))(?>a|ab)c", b"\\p{Lu}\\P{L&}\\pN\\p{^Latin}\\p{InGreek}\\p{Any}", b"\\x41\\101\\cA\\e\\X\\C",
    b"^\\A\\b\\B\\G\\Z\\z$", b"a{2,5}?b{,3}c{x}d{65535}", b"(((a)|b)*|c)+?", b"(?(?=a)ab|cd)(?#comment)e",
]


REGEX_SEARCHES = [
    (b"(a+)+b", b"", b"$1", b"a" * 30 + b"!"), (b"(\\w+)@(\\w+)", b"g", b"$2 at $1", b"mail bob@home eve@work"),
    (b"x*", b"g", b"-", b"ab\xc3\xa9"), (b"(?<=\xc3\xa9)\\X+", b"", b"\\$&", b"\xc3\xa9e\xcc\x81\xc3"),
    (b"[a-z]*!|\\p{L}+?$", b"m", b"<$&>", b"abc\nde!f"), (b"(a)?(?(1)b|c)\\1*", b"i", b"$1$2", b"ABcab"),
]


def regex_seeds():
    os.makedirs(os.path.join(ROOT, "regex_compile"), exist_ok=True)
    for i, p in enumerate(REGEX_PATTERNS):
        with open(os.path.join(ROOT, "regex_compile", f"pattern{i:02d}"), "wb") as f:
            f.write(bytes([(i * 53) & 0x9F]) + p)
    letters = {b"": 0, b"g": 1, b"i": 2, b"m": 4}
    for i, (p, opts, tmpl, subject) in enumerate(REGEX_SEARCHES):
        with open(os.path.join(ROOT, "regex_compile", f"search{i:02d}"), "wb") as f:
            f.write(bytes([letters[opts] | (0x80 if i & 1 else 0)]) + p + b"\0" + bytes([40 + i * 31, len(tmpl)]) +
                    tmpl + subject)


def zfp_seeds():
    os.makedirs(os.path.join(ROOT, "zfp_decode"), exist_ok=True)
    # 1, the biased exponent 127, plane 31: 0, plane 30: 1 1 0, planes 29 to 0: 0 0; bit i of the stream
    # is bit i % 8 of byte i // 8.
    bits = [1] + [(127 >> i) & 1 for i in range(8)] + [0, 1, 1, 0] + [0] * 60
    ones = bytes(sum(bits[8 * k + i] << i for i in range(8) if 8 * k + i < len(bits)) for k in range(10))
    noise = bytes(random.Random(43).randrange(256) for _ in range(600))

    def params(flags, min_bits, max_bits, max_prec, min_exp=0):
        return bytes([flags, min_bits & 255, min_bits >> 8, max_bits & 255, max_bits >> 8, max_prec & 255,
                      min_exp & 255, (min_exp >> 8) & 255, 0, 0])
    seeds = {"ones": params(0x20, 0, 4171, 64) + ones + bytes(6),
             "ones-tail": params(0x20, 0, 4171, 64) + ones,
             "ones-reversed": params(0x21, 0, 4171, 64) + ones * 3,
             "rate8": params(0x20, 512, 512, 64) + ones + bytes(54) + noise[:192],
             "precision12": params(0x20, 0, 4171, 12) + noise,
             "accuracy": params(0, 0, 4171, 64, -10) + noise,
             "header-only": params(0x20, 0, 9, 64) + noise[:40],
             "pad-max": params(0xA0, 0, 4171, 64) + noise[:64]}
    for name, data in seeds.items():
        with open(os.path.join(ROOT, "zfp_decode", name), "wb") as f:
            f.write(data)


def greedy_matches(data, min_len, max_dist, max_len, stop):
    """(literal start, match start, distance, length) of a greedy search over 4-byte keys, then the tail."""
    seen, out, anchor, i = {}, [], 0, 0
    while i + 4 <= len(data) - stop:
        key = data[i:i + 4]
        j = seen.get(key)
        seen[key] = i
        if j is not None and i - j <= max_dist:
            n = 4
            while i + n < len(data) - stop and n < max_len and data[j + n] == data[i + n]:
                n += 1
            if n >= min_len:
                out.append((anchor, i, i - j, n))
                i += n
                anchor = i
                continue
        i += 1
    return out, anchor


def run255(v):
    return b"\xff" * (v // 255) + bytes([v % 255])


def lz4_block(data):
    seqs, anchor = greedy_matches(data, 4, 65535, 1 << 20, 12)
    out = bytearray()
    for a, i, d, n in seqs:
        lit, m = i - a, n - 4
        out.append((min(lit, 15) << 4) | min(m, 15))
        if lit >= 15:
            out += run255(lit - 15)
        out += data[a:i] + bytes([d & 255, d >> 8])
        if m >= 15:
            out += run255(m - 15)
    lit = len(data) - anchor
    out.append(min(lit, 15) << 4)
    if lit >= 15:
        out += run255(lit - 15)
    return bytes(out + data[anchor:])


def lzo_ext(v):
    return b"\0" * ((v - 1) // 255) + bytes([v - 255 * ((v - 1) // 255)])


def lzo_stream(data):
    """Literal runs of 4 or more (the first as t + 17 when short), then M3 matches of 3 or more."""
    seqs, anchor = greedy_matches(data, 4, 16384, 1 << 16, 0)
    out = bytearray()

    def literals(t):
        if not out and t <= 238:
            out.append(t + 17)
        elif t <= 3:
            out[-2] |= t
        elif t <= 18:
            out.append(t - 3)
        else:
            out.append(0)
            out.extend(lzo_ext(t - 18))

    for a, i, d, n in seqs:
        if i > a:
            literals(i - a)
            out.extend(data[a:i])
        out.append(0x20 | (n - 2) if n <= 33 else 0x20)
        if n > 33:
            out.extend(lzo_ext(n - 33))
        out.extend(bytes([((d - 1) << 2) & 255, (d - 1) >> 6]))
    if len(data) > anchor:
        literals(len(data) - anchor)
        out.extend(data[anchor:])
    return bytes(out) + b"\x11\0\0"


def lzss_stream(data):
    bits = []
    seqs, anchor = greedy_matches(data, 4, 32767, 258, 0)
    pos = 0
    for a, i, d, n in seqs + [(anchor, len(data), 0, 0)]:
        for b in data[a:i]:
            bits.append("1" + format(b, "08b"))
        if n:
            bits.append("0" + format(d, "015b") + format(n - 3, "08b"))
    s = "".join(bits)
    s += "0" * (-len(s) % 8)
    return bytes(int(s[k:k + 8], 2) for k in range(0, len(s), 8))


def lz_seeds():
    os.makedirs(os.path.join(ROOT, "lz_decode"), exist_ok=True)
    for k, (name, data) in enumerate(inputs().items()):
        streams = {"lz4": (0, lz4_block(data)), "lz4dict": (1, lz4_block(data)), "lzo": (2, lzo_stream(data)),
                   "lzss": (3, lzss_stream(data))}
        half = len(data) // 2
        one, two = lzo_stream(data[:half]), lzo_stream(data[half:])
        streams["lzobox"] = (2, bytes([0x55, 2, 0x57]) + len(data).to_bytes(4, "little")
                             + len(one).to_bytes(4, "little") + one + two)
        for label, (kind, stream) in streams.items():
            with open(os.path.join(ROOT, "lz_decode", f"{name}-{label}"), "wb") as f:
                f.write(bytes([kind | (((k * 11 + kind * 5) & 63) << 2)]) + stream)


def main():
    regex_seeds()
    zfp_seeds()
    lz_seeds()
    for sub in ("inflate", "huff_table", "deflate"):
        os.makedirs(os.path.join(ROOT, sub), exist_ok=True)
    settings = [("l0", 0, zlib.Z_DEFAULT_STRATEGY, 15), ("l1", 1, zlib.Z_DEFAULT_STRATEGY, 15),
                ("l6", 6, zlib.Z_DEFAULT_STRATEGY, 15), ("l9", 9, zlib.Z_DEFAULT_STRATEGY, 15),
                ("fixed", 6, zlib.Z_FIXED, 15), ("rle", 6, zlib.Z_RLE, 15),
                ("huffman", 6, zlib.Z_HUFFMAN_ONLY, 15), ("w512", 9, zlib.Z_DEFAULT_STRATEGY, 9)]
    option = 0
    for name, data in inputs().items():
        for label, level, strategy, wbits in settings:
            stream = raw(data, level, strategy, wbits)
            option = (option * 37 + 11) & 255
            with open(os.path.join(ROOT, "inflate", f"{name}-{label}"), "wb") as f:
                f.write(bytes([option]) + stream)
            found = dynamic_lengths(stream)
            if found:
                with open(os.path.join(ROOT, "huff_table", f"{name}-{label}"), "wb") as f:
                    f.write(table_seed(*found))
    for sub in ("bz2_decode", "bwt_stages"):
        os.makedirs(os.path.join(ROOT, sub), exist_ok=True)
    for i, (name, data) in enumerate(inputs().items()):
        with open(os.path.join(ROOT, "bz2_decode", name), "wb") as f:
            f.write(bytes([(i * 53) & 255]) + bz2.compress(data, 1))
        with open(os.path.join(ROOT, "bwt_stages", name), "wb") as f:
            f.write(bytes([(i * 29 + 3) & 255]) + (data[:400] or b"\0\1"))
    for k, (name, data) in enumerate(inputs().items()):
        for a, b in ((1, 0xE5), (6, 0xE3), (29, 0x21), (45, 0xC0), (70, 0x9A), (240, 0xE0), (241, 0x47),
                     (242, 0xE2)):
            with open(os.path.join(ROOT, "deflate", f"{name}-{a}-{b:02x}"), "wb") as f:
                f.write(bytes([a, (b + k) & 255]) + data)
    fixed_lit = [8] * 144 + [9] * 112 + [7] * 24 + [8] * 8
    with open(os.path.join(ROOT, "huff_table", "fixed"), "wb") as f:
        f.write(table_seed(fixed_lit, [5] * 30, raw(b"fixed", 6, zlib.Z_FIXED)))


if __name__ == "__main__":
    main()
